#!/usr/bin/env bash
# check_sheets.sh SHEET GEN FOLDER: makes sheets the ways a teacher does (every kind of
# lesson, every page size, without answers, a title that needs escaping, a long title, a
# title with control characters, a name line without labels, puzzles without an answer,
# the sample puzzles) into FOLDER and holds each to check_sheet.py.
set -euo pipefail
sheet=$1
gen=$2
folder=$3
here=$(dirname "$0")
samples=$here/../../puzzles
mkdir -p "$folder"
rm -f "$folder"/*.html

for needs in singles box-line twins both; do
    "$gen" --needs "$needs" --count 6 --seed 5 2>/dev/null
done >"$folder/lessons.txt"
printf '%s\n' 100000000000000000000000000000000000000000000000000000000000000000000000000000000 \
    550000000000000000000000000000000000000000000000000000000000000000000000000000000 \
    >"$folder/unanswered.txt"

make() {
    local name=$1
    shift
    local status=0
    "$sheet" "$@" >"$folder/$name.html" 2>"$folder/$name.err" || status=$?
    if [ "$status" -gt 1 ]; then
        cat "$folder/$name.err" >&2
        echo "$name: masumekuri-sheet $*: status $status" >&2
        exit 1
    fi
}

make lessons "$folder/lessons.txt"
for per_page in 1 2 4; do
    make "per-page-$per_page" --per-page "$per_page" "$folder/lessons.txt"
done
make no-answers --no-answers --title 'Lesson <1> & "2"' "$folder/lessons.txt"
make unanswered "$folder/lessons.txt" "$folder/unanswered.txt"
make name-line --name-line name,class,date --no-labels --title 'Lesson 2' "$folder/lessons.txt"
make long-title --title "$(printf 'A title that goes on %.0s' 1 2 3)" "$folder/lessons.txt"
# ESC, BEL, DEL and a C1 control (U+009B, the one-byte CSI) in the title: replaced.
make controls --title "$(printf 'Bell\a Escape\033[2J Delete\177 CSI\302\233 end')" "$folder/lessons.txt"
if grep -q "$(printf '[\a\033\177]')" "$folder/controls.html"; then
    echo "controls: a control character of the title went into the sheet" >&2
    exit 1
fi
make samples "$samples"/*.txt

python3 "$here/check_sheet.py" "$folder"/*.html
echo "$(ls "$folder"/*.html | wc -l) sheets: strict, self-contained, every grid as its data says"
