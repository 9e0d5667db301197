#!/usr/bin/env bash
# Wall time with --jobs 1 against --jobs N (default: the processors), for the rater on
# 100,000 puzzles (the puzzles of bench/data, repeated) and the generator on 2,000. The
# runs alternate, ROUNDS times (default 3), and the median of each is printed, with the
# load average before the first: other work on the machine makes the ratio low.
# The outputs of the two are compared byte for byte on the way.
#
#   bench/jobs_speedup.sh [BUILD-DIR] [N]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100,000 puzzle lines, the sets of bench/data in turn.
cat bench/data/*.txt | grep -E '^[0-9.]{81}' >"$work/one"
: >"$work/puzzles"
while [ "$(wc -l <"$work/puzzles")" -lt 100000 ]; do
    cat "$work/one" >>"$work/puzzles"
done
head -n 100000 "$work/puzzles" >"$work/100k.txt"

# The wall time of a command whose output goes to the file named first.
seconds() {
    local out=$1 start end
    shift
    start=$(date +%s.%N)
    "$@" >"$out" 2>/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
for program in rate gen; do
    : >"$work/one.times"
    : >"$work/many.times"
    for round in $(seq "$rounds"); do
        for n in 1 "$jobs"; do
            if [ $program = rate ]; then
                run=("$build/masumekuri-rate" --jobs "$n" "$work/100k.txt")
            else
                run=("$build/masumekuri-gen" --jobs "$n" --count 2000 --seed "$round")
            fi
            time=$(seconds "$work/out.$n" "${run[@]}")
            if [ "$n" = 1 ]; then echo "$time" >>"$work/one.times"; else echo "$time" >>"$work/many.times"; fi
        done
        cmp -s "$work/out.1" "$work/out.$jobs" || { echo "$program: the outputs differ" >&2; exit 1; }
    done
    one=$(median <"$work/one.times")
    many=$(median <"$work/many.times")
    printf '%s: --jobs 1 %.2f s, --jobs %s %.2f s: %.2fx\n' "masumekuri-$program" "$one" "$jobs" \
        "$many" "$(awk -v a="$one" -v b="$many" 'BEGIN { print a / b }')"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
