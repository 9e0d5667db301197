#!/usr/bin/env python3
"""The CPU time of one run of a command, user plus system, as the kernel accounts it for
the finished child (wait4), to the microsecond: the benchmarks' only clock.

    bench/cpu_seconds.py INPUT OUTPUT COMMAND [ARGUMENT]...

Standard input comes from INPUT, standard output goes to OUTPUT (/dev/null to drop it),
standard error is dropped (the rater's summary). Prints the seconds with six decimals. Fails
when the command ends by a signal or with a status above 1 (1 is the rater's status for
input it noted).

The child is spawned (posix_spawn, a vfork) rather than forked: a forked Python child runs,
on the child's account, until its exec, copying the interpreter's memory map on the way,
which added a few milliseconds to every figure (2.3-5.5 ms on /bin/true, against 0.9-1.6 ms
spawned; other machines have seen 13-17 ms), enough to flatter a fast rater by a third.
"""
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    input_path, output_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(input_path, "rb") as source, open(output_path, "wb") as sink, open(
        os.devnull, "wb"
    ) as dropped:
        try:
            pid = os.posix_spawnp(
                command[0],
                command,
                os.environ,
                file_actions=[
                    (os.POSIX_SPAWN_DUP2, source.fileno(), 0),
                    (os.POSIX_SPAWN_DUP2, sink.fileno(), 1),
                    (os.POSIX_SPAWN_DUP2, dropped.fileno(), 2),
                ],
            )
        except OSError as error:
            sys.exit(f"{command[0]}: {error.strerror}")
        _, status, usage = os.wait4(pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code < 0 or code > 1:
        sys.exit(f"{' '.join(command)}: status {code}")
    print(f"{usage.ru_utime + usage.ru_stime:.6f}")


if __name__ == "__main__":
    main()
