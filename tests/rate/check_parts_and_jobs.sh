#!/usr/bin/env bash
# The rater's output is the same whatever the jobs and however a file is cut in parts:
#   - --jobs 1, 2 and 3 write the same bytes, from a file and from a pipe;
#   - the outputs of --part K/N, K = 1..N, one after the other, are one run's output, their
#     reports of lines skipped one run's reports, and their --summary-only rows add up to
#     the whole run's;
#   - so too in UTF-16, either way round;
#   - the README's recipe with GNU parallel gives the same bytes (skipped, saying so,
#     when parallel is not installed).
# Usage: check_parts_and_jobs.sh RATE WORK-DIR FILE...
set -uo pipefail
rate=$1
work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

same() {
    cmp -s "$1" "$2" || fail "$3: $(cmp "$1" "$2" 2>&1 | head -n 1)"
}

# The summary rows of parts added up, column by column, under the header.
add_summaries() {
    awk -F, 'NR == 1 { print; next }
             { for (i = 1; i <= NF; i++) sum[i] += $i; n = NF }
             END { for (i = 1; i <= n; i++) printf "%d%s", sum[i], i < n ? "," : "\n" }'
}

# Beyond the 1024 short lines held back before the first puzzle, a file is read again to
# list the rest: a file that starts with 1100 of them, then a grid and puzzles.
held=$work/held_back.txt
for i in $(seq 1100); do echo "1234 $i"; done >"$held"
sed -n 1,9p "$(dirname "$0")/../../puzzles/singles.txt" >>"$held"
grep -E '^[0-9.]{81}' "$1" | head -n 40 >>"$held"

# The same in UTF-16, where a part's bounds (in bytes of the file) may cut a code unit:
# the file above little-endian after a byte order mark, and the first file's first
# puzzles big-endian without one.
held_le=$work/held_back.utf16le.txt
{
    printf '\377\376'
    iconv -f UTF-8 -t UTF-16LE "$held"
} >"$held_le"
head -n 60 "$1" | iconv -f UTF-8 -t UTF-16BE >"$work/first.utf16be.txt"

for file in "$@" "$held" "$held_le" "$work/first.utf16be.txt"; do
    name=$(basename "$file")
    "$rate" --jobs 1 "$file" >"$work/whole" 2>"$work/whole.err"
    whole_status=$?
    for jobs in 2 3; do
        "$rate" --jobs "$jobs" "$file" >"$work/jobs" 2>/dev/null
        [ $? -eq $whole_status ] || fail "$name --jobs $jobs: another exit status"
        same "$work/whole" "$work/jobs" "$name --jobs $jobs"
    done
    "$rate" --jobs 1 - <"$file" >"$work/stdin" 2>/dev/null
    cat "$file" | "$rate" --jobs 2 >"$work/pipe" 2>/dev/null
    same "$work/stdin" "$work/pipe" "$name from a pipe, --jobs 2"

    "$rate" --jobs 1 --summary-only "$file" >"$work/whole.summary" 2>/dev/null
    [ "$(wc -l <"$work/whole.summary")" -eq 2 ] || fail "$name --summary-only: not two lines"
    for parts in 2 3 7; do
        : >"$work/parts"
        : >"$work/parts.err"
        : >"$work/parts.summary"
        for part in $(seq "$parts"); do
            "$rate" --jobs 2 --part "$part/$parts" "$file" >>"$work/parts" 2>>"$work/parts.err"
            "$rate" --summary-only --part "$part/$parts" "$file" >>"$work/parts.summary" 2>/dev/null
        done
        same "$work/whole" "$work/parts" "$name in $parts parts"
        # The reports, without each run's summary.
        grep -v '^masumekuri-rate: ' "$work/whole.err" >"$work/whole.reports"
        grep -v '^masumekuri-rate: ' "$work/parts.err" >"$work/parts.reports"
        same "$work/whole.reports" "$work/parts.reports" "$name: the reports of $parts parts"
        add_summaries <"$work/parts.summary" >"$work/added"
        same "$work/whole.summary" "$work/added" "$name: the summaries of $parts parts"
    done
done

# Mistakes: a part out of range, and a part of no file.
for value in 0/3 4/3 1/0 3 1/2x /2 1/1000001; do
    "$rate" --part "$value" "$1" >"$work/out" 2>/dev/null
    [ $? -eq 2 ] && [ ! -s "$work/out" ] || fail "--part $value was not refused"
done
"$rate" --part 1/2 "$1" "$1" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--part with two files was not refused"
cat "$1" | "$rate" --part 1/2 >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && grep -q 'only a file can be read in parts' "$work/err" ||
    fail "--part on a pipe was not refused"

if command -v parallel >/dev/null 2>&1; then
    file=$1
    "$rate" --jobs 1 "$file" >"$work/whole" 2>/dev/null
    # The README's recipe, word for word but for the names.
    parallel -k "$rate" --jobs 1 --part {}/8 "$file" ::: $(seq 8) >"$work/parallel" 2>/dev/null
    same "$work/whole" "$work/parallel" "GNU parallel's 8 parts"
else
    echo "GNU parallel is not installed (apt-get install parallel): its recipe is not checked"
fi

[ $failures -eq 0 ] && echo "the rater's output is the same in jobs and in parts"
exit $((failures > 0))
