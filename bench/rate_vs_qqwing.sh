#!/usr/bin/env bash
# Puzzles a second: masumekuri-rate against qqwing's own solver, on the same puzzles, for
# each of qqwing's difficulties and for the hard sets in bench/data (17 givens, and the
# hardest known).
#
#   bench/rate_vs_qqwing.sh [RATER]        RATER defaults to build/masumekuri-rate
#
# Two columns for qqwing: `--solve --stats`, which solves and grades each puzzle, and the
# like-for-like `--solve --count-solutions --stats`, which also proves that the solution
# is the only one, as the rater's solutions column does.
#
# COUNT puzzles of each difficulty are generated with qqwing (default 200) and the file
# is repeated REPEAT times (default 100), so that each timing lasts long enough to mean
# something; the hard sets, thousands of puzzles each, are timed once through. Set
# PUZZLE_DIR to keep the generated puzzles and reuse them next time: qqwing finds simple
# puzzles rarely, and 200 of them take minutes.
#
# The time is CPU time, user plus system, read from the kernel for each finished run
# (bench/cpu_seconds.py): the median of ROUNDS rounds (default 5), each round running
# the three in turn, with the spread beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need qqwing command -v qqwing
need python3 command -v python3
install_needed
. bench/cpu_rounds.sh

rater=${1:-build/masumekuri-rate}
count=${COUNT:-200}
repeat=${REPEAT:-100}
rounds=${ROUNDS:-5}
if [ ! -x "$rater" ]; then
    echo "no rater at $rater; build it first: cmake --build build --target masumekuri-rate" >&2
    exit 2
fi
if [ -n "${PUZZLE_DIR:-}" ]; then
    dir=$PUZZLE_DIR
    mkdir -p "$dir"
else
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
fi

describe_run "$rounds"
printf '%-13s %7s %10s %5s %10s %5s %6s %10s %5s %6s\n' puzzles count rater/s ± \
    qqwing/s ± ratio counting/s ± ratio
# One row: the name, the file of puzzles, and how many times to go through it.
compare() {
    local name=$1 puzzles=$2 times=$3 timed total rows round program
    local rater_times=() qqwing_times=() counting_times=()
    timed=$dir/$name-timed.txt
    for _ in $(seq "$times"); do cat "$puzzles"; done >"$timed"
    total=$(wc -l <"$timed")

    rows=$("$rater" <"$timed" 2>/dev/null | tail -n +2 | wc -l)
    if [ "$rows" -ne "$total" ]; then
        echo "$name: the rater wrote $rows rows for $total puzzles" >&2
        exit 1
    fi
    for round in $(seq "$rounds"); do
        for program in $(in_turn "$round" rater qqwing counting); do
            case $program in
                rater) rater_times+=("$(cpu "$timed" /dev/null "$rater")") ;;
                qqwing)
                    qqwing_times+=("$(cpu "$timed" /dev/null qqwing --solve --stats \
                        --nosolution --csv)")
                    ;;
                counting)
                    counting_times+=("$(cpu "$timed" /dev/null qqwing --solve \
                        --count-solutions --stats --nosolution --csv)")
                    ;;
            esac
        done
    done
    local r q c
    r=$(median_spread "${rater_times[@]}")
    q=$(median_spread "${qqwing_times[@]}")
    c=$(median_spread "${counting_times[@]}")
    awk -v d="$name" -v n="$total" -v r="$r" -v q="$q" -v c="$c" 'BEGIN {
        split(r, rs, " "); split(q, qs, " "); split(c, cs, " ")
        rate = n / rs[1]; qrate = n / qs[1]; crate = n / cs[1]
        printf "%-13s %7d %10.0f %4.1f%% %10.0f %4.1f%% %6.1f %10.0f %4.1f%% %6.1f\n",
            d, n, rate, rs[2], qrate, qs[2], rate / qrate, crate, cs[2], rate / crate }'
}
for difficulty in simple easy intermediate expert; do
    puzzles=$dir/$difficulty.txt
    if [ ! -f "$puzzles" ] || [ "$(wc -l <"$puzzles")" -lt "$count" ]; then
        qqwing --generate "$count" --difficulty "$difficulty" --one-line >"$puzzles"
    fi
    head -n "$count" "$puzzles" >"$dir/$difficulty-first.txt"
    compare "$difficulty" "$dir/$difficulty-first.txt" "$repeat"
done
compare clue17 bench/data/clue17.txt 1
compare hardest_1905 bench/data/hardest_1905.txt 1
