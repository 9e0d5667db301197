#!/usr/bin/env bash
# Puzzles a second: masumekuri-gen against qqwing's generator, side by side, each asked for
# puzzles of a like kind:
#
#   --needs box-line --symmetry none   qqwing --difficulty intermediate --symmetry none
#   --needs singles (half turn)        qqwing --difficulty easy --symmetry rotate180
#   --needs any --symmetry none        qqwing --symmetry none (any difficulty)
#
#   bench/gen_vs_qqwing.sh [GEN]        GEN defaults to build/masumekuri-gen
#
# qqwing's "easy" is the class that --needs singles matches: hidden and naked singles. Its
# "simple" allows naked singles alone and accepts few of the puzzles it makes.
#
# COUNT puzzles from masumekuri-gen (default 1000) and QQWING_COUNT from qqwing (default
# 100: qqwing is the slower by far) per timing. The time is CPU time, user plus
# system, the best of three runs (masumekuri-gen with seeds 1, 2 and 3): on a shared
# machine it varies far less than the time on the clock.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need qqwing command -v qqwing
need time test -x /usr/bin/time
install_needed

gen=${1:-build/masumekuri-gen}
count=${COUNT:-1000}
qqwing_count=${QQWING_COUNT:-100}
if [ ! -x "$gen" ]; then
    echo "no generator at $gen; build it first: cmake --build build --target masumekuri-gen" >&2
    exit 2
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Best CPU seconds of three runs of a command; the run's number (1..3) replaces RUN in its
# arguments. Each run must write `lines` lines.
cpu_seconds() {
    local lines=$1 best="" run seconds
    shift
    for run in 1 2 3; do
        seconds=$(/usr/bin/time -f '%U %S' "${@//RUN/$run}" 2>&1 >"$out" | tail -n 1 |
            awk '{ print $1 + $2 }')
        if [ "$(wc -l <"$out")" -ne "$lines" ]; then
            echo "$*: $(wc -l <"$out") lines, $lines expected" >&2
            exit 1
        fi
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
    done
    echo "$best"
}

printf '%-34s %9s %-46s %9s %7s\n' masumekuri-gen puzzles/s qqwing puzzles/s ratio
compare() {
    local gen_options=$1 qqwing_options=$2 gen_seconds qqwing_seconds
    # shellcheck disable=SC2086
    gen_seconds=$(cpu_seconds "$count" "$gen" --count "$count" $gen_options --seed RUN)
    # shellcheck disable=SC2086
    qqwing_seconds=$(cpu_seconds "$qqwing_count" qqwing --generate "$qqwing_count" \
        $qqwing_options --one-line)
    awk -v g="$gen_options" -v q="$qqwing_options" -v n="$count" -v m="$qqwing_count" \
        -v a="$gen_seconds" -v b="$qqwing_seconds" 'BEGIN {
        rate = n / (a > 0 ? a : 0.001); qrate = m / (b > 0 ? b : 0.001)
        printf "%-34s %9.0f %-46s %9.1f %7.1f\n", g, rate, q, qrate, rate / qrate }'
}
compare "--needs box-line --symmetry none" "--difficulty intermediate --symmetry none"
compare "--needs singles" "--difficulty easy --symmetry rotate180"
compare "--needs any --symmetry none" "--symmetry none"
