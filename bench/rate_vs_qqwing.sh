#!/usr/bin/env bash
# Puzzles a second: masumekuri-rate against qqwing's own solver, on the same puzzles, for
# each of qqwing's difficulties and for the hard sets in bench/data (17 givens, and the
# hardest known).
#
#   bench/rate_vs_qqwing.sh [RATER]        RATER defaults to build/masumekuri-rate
#
# COUNT puzzles of each difficulty are generated with qqwing (default 200) and the file
# is repeated REPEAT times (default 100), so that each timing lasts long enough to mean
# something; the hard sets, thousands of puzzles each, are timed once through. Set PUZZLE_DIR to keep the generated puzzles and reuse them next time:
# qqwing finds simple puzzles rarely, and 200 of them take minutes.
#
# The time is CPU time, user plus system, the best of three runs: on a shared machine it
# varies far less than the time on the clock.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need qqwing command -v qqwing
need time test -x /usr/bin/time
install_needed

rater=${1:-build/masumekuri-rate}
count=${COUNT:-200}
repeat=${REPEAT:-100}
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

# Best CPU seconds of three runs of a command, its standard input from $1.
cpu_seconds() {
    local input=$1 best="" run seconds
    shift
    for run in 1 2 3; do
        seconds=$(/usr/bin/time -f '%U %S' "$@" <"$input" 2>&1 >/dev/null | tail -n 1 |
            awk '{ print $1 + $2 }')
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
    done
    echo "$best"
}

printf '%-13s %8s %12s %12s %7s\n' puzzles count rater/s qqwing/s ratio
# One row: the name, the file of puzzles, and how many times to go through it.
compare() {
    local name=$1 puzzles=$2 times=$3 timed total rows rater_seconds qqwing_seconds
    timed=$dir/$name-timed.txt
    for _ in $(seq "$times"); do cat "$puzzles"; done >"$timed"
    total=$(wc -l <"$timed")

    rows=$("$rater" <"$timed" 2>/dev/null | tail -n +2 | wc -l)
    if [ "$rows" -ne "$total" ]; then
        echo "$name: the rater wrote $rows rows for $total puzzles" >&2
        exit 1
    fi
    rater_seconds=$(cpu_seconds "$timed" "$rater")
    qqwing_seconds=$(cpu_seconds "$timed" qqwing --solve --stats --nosolution --csv)
    awk -v d="$name" -v n="$total" -v r="$rater_seconds" -v q="$qqwing_seconds" 'BEGIN {
        rate = n / (r > 0 ? r : 0.001); qrate = n / (q > 0 ? q : 0.001)
        printf "%-13s %8d %12.0f %12.0f %7.1f\n", d, n, rate, qrate, rate / qrate }'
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
