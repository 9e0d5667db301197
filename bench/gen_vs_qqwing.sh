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
# 100: qqwing is the slower by far) per run. The time is CPU time, user plus system, read
# from the kernel for each finished run (bench/cpu_seconds.py): the median of ROUNDS
# rounds (default 5), each round running the two in turn, with the spread beside it.
# masumekuri-gen takes the round's number as its seed; qqwing has no seed and takes its
# own from the clock, so its spread is that of its puzzles too.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need qqwing command -v qqwing
need python3 command -v python3
install_needed
. bench/cpu_rounds.sh

gen=${1:-build/masumekuri-gen}
count=${COUNT:-1000}
qqwing_count=${QQWING_COUNT:-100}
rounds=${ROUNDS:-5}
if [ ! -x "$gen" ]; then
    echo "no generator at $gen; build it first: cmake --build build --target masumekuri-gen" >&2
    exit 2
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The CPU seconds of one run, which must write `lines` lines.
counted_cpu() {
    local lines=$1 seconds
    shift
    seconds=$(cpu /dev/null "$out" "$@")
    if [ "$(wc -l <"$out")" -ne "$lines" ]; then
        echo "$*: $(wc -l <"$out") lines, $lines expected" >&2
        exit 1
    fi
    echo "$seconds"
}

describe_run "$rounds"
printf '%-34s %9s %5s %-40s %9s %5s %6s\n' masumekuri-gen puzzles/s ± qqwing puzzles/s ± ratio
compare() {
    local gen_options=$1 qqwing_options=$2 round program g q
    local gen_times=() qqwing_times=()
    for round in $(seq "$rounds"); do
        for program in $(in_turn "$round" gen qqwing); do
            # shellcheck disable=SC2086
            case $program in
                gen) gen_times+=("$(counted_cpu "$count" "$gen" --count "$count" \
                    $gen_options --seed "$round")") ;;
                qqwing) qqwing_times+=("$(counted_cpu "$qqwing_count" qqwing --generate \
                    "$qqwing_count" $qqwing_options --one-line)") ;;
            esac
        done
    done
    g=$(median_spread "${gen_times[@]}")
    q=$(median_spread "${qqwing_times[@]}")
    awk -v go="$gen_options" -v qo="$qqwing_options" -v n="$count" -v m="$qqwing_count" \
        -v g="$g" -v q="$q" 'BEGIN {
        split(g, gs, " "); split(q, qs, " ")
        rate = n / gs[1]; qrate = m / qs[1]
        printf "%-34s %9.0f %4.1f%% %-40s %9.1f %4.1f%% %6.1f\n",
            go, rate, gs[2], qo, qrate, qs[2], rate / qrate }'
}
compare "--needs box-line --symmetry none" "--difficulty intermediate --symmetry none"
compare "--needs singles" "--difficulty easy --symmetry rotate180"
compare "--needs any --symmetry none" "--symmetry none"
