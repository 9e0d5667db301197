#!/usr/bin/env python3
"""The CPU time of one run of a command, user plus system, as the kernel accounts it for
the finished child (wait4), to the microsecond: the benchmarks' only clock.

    bench/cpu_seconds.py INPUT OUTPUT COMMAND [ARGUMENT]...

Standard input comes from INPUT, standard output goes to OUTPUT (/dev/null to drop it),
standard error is dropped (the rater's summary). Prints the seconds with six decimals. Fails when the command ends
by a signal or with a status above 1 (1 is the rater's status for input it noted).
"""
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    input_path, output_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(input_path, "rb") as source, open(output_path, "wb") as sink:
        pid = os.fork()
        if pid == 0:
            os.dup2(source.fileno(), 0)
            os.dup2(sink.fileno(), 1)
            os.dup2(os.open(os.devnull, os.O_WRONLY), 2)
            try:
                os.execvp(command[0], command)
            finally:
                os._exit(127)
        _, status, usage = os.wait4(pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code < 0 or code > 1:
        sys.exit(f"{' '.join(command)}: status {code}")
    print(f"{usage.ru_utime + usage.ru_stime:.6f}")


if __name__ == "__main__":
    main()
