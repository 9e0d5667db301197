#!/usr/bin/env bash
# Lesson sheets printed as a teacher prints them: twelve box-line puzzles made by
# masumekuri-gen, written by masumekuri-sheet, printed to PDF by headless Chromium. Checks
# the page counts (6 a page with and without answers, 1 a page), that every puzzle and
# answer is on the page it belongs to (so none was split or pushed on), the title and the
# name line on every page of puzzles and not on the answers', no label on the puzzle pages
# with --no-labels, a long title whole on its two lines, the Japanese words under
# ja_JP.UTF-8, and that page 1 is not blank. Page 1, rendered,
# stays in the build folder as sheet-page1.png (and sheet-page1.ja.png) to look at.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need chromium command -v chromium
need poppler-utils command -v pdftoppm
need fonts-noto-cjk test -d /usr/share/fonts/opentype/noto
need python3 command -v python3
need locales test -f /usr/share/i18n/locales/ja_JP
install_needed

release_programs masumekuri-gen masumekuri-sheet

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
localedef -i ja_JP -f UTF-8 "$work/ja_JP.UTF-8"

./build/masumekuri-gen --needs box-line --count 12 --seed 2026 >"$work/lesson.txt" 2>/dev/null

fail() {
    echo "$*" >&2
    exit 1
}

# print NAME [SHEET OPTIONS]: the sheet as $work/NAME.html and $work/NAME.pdf. Chromium
# prints without its own header and footer, so that no text on the page comes from it.
print() {
    local name=$1
    shift
    ./build/masumekuri-sheet "$@" "$work/lesson.txt" >"$work/$name.html"
    local profile
    profile=$(mktemp -d)
    timeout 180 chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run --user-data-dir="$profile" \
        --no-pdf-header-footer --print-to-pdf="$work/$name.pdf" "file://$work/$name.html" \
        >"$work/$name.chromium.log" 2>&1 || { cat "$work/$name.chromium.log" >&2; fail "$name: chromium failed"; }
    rm -rf "$profile"
    [ -s "$work/$name.pdf" ] || fail "$name: chromium wrote no PDF"
}

pages() {
    pdfinfo "$work/$1.pdf" | sed -n 's/^Pages: *//p'
}

page_text() {
    pdftotext -layout -f "$2" -l "$2" "$work/$1.pdf" -
}

# expect_pages NAME COUNT PER_PAGE CAPTION: COUNT pages, and on each puzzle page (and each
# answer page after them) the captions of exactly the figures it should hold. CAPTION is
# a printf format for the caption of figure N, as an extended regular expression.
expect_pages() {
    local name=$1 count=$2 per_page=$3 caption=$4
    [ "$(pages "$name")" = "$count" ] || fail "$name: $(pages "$name") pages, expected $count"
    local page number text expected_page
    for page in $(seq 1 "$count"); do
        text=$(page_text "$name" "$page")
        for number in $(seq 1 12); do
            expected_page=$(((number - 1) / per_page + 1))
            if [ "$page" -gt $((12 / per_page)) ]; then
                expected_page=$((expected_page + 12 / per_page))
            fi
            # shellcheck disable=SC2059
            if grep -qE "$(printf "$caption" "$number")([^0-9]|\$)" <<<"$text"; then
                [ "$page" = "$expected_page" ] || fail "$name: figure $number on page $page, expected $expected_page"
            elif [ "$page" = "$expected_page" ]; then
                fail "$name: figure $number missing from page $page"
            fi
        done
    done
    echo "$name: $count pages, $per_page figures a page, each where it belongs"
}

title='Box-line lesson 1'
print sheet --title "$title"
expect_pages sheet 4 6 'No\\. %d'
print no-answers --title "$title" --no-answers
expect_pages no-answers 2 6 'No\\. %d'
print one-a-page --per-page 1
expect_pages one-a-page 24 1 'No\\. %d'

for page in 1 2; do
    page_text sheet "$page" | grep -qF "$title" || fail "the title is not on page $page"
done
page_text sheet 3 | grep -qF "$title" && fail "the title is on page 3, the answers'"
page_text sheet 3 | grep -qF "First box-line:" || fail "no first step said on page 3, the answers'"
echo "the title heads every page of puzzles; the answers say their first step"

# A class's sheet: the title and the name line on every page of puzzles, and no label.
print class --title "$title" --name-line name,class,date --no-labels
expect_pages class 4 6 'No\\. %d'
for page in 1 2; do
    text=$(page_text class "$page")
    grep -qF "$title" <<<"$text" || fail "class: no title on page $page"
    grep -qE 'Name +Class +Date' <<<"$text" || fail "class: no name line on page $page"
    grep -qF "Box-line elimination" <<<"$text" && fail "class: a label on page $page"
done
page_text class 3 | grep -qF "Name" && fail "class: a name line on page 3, the answers'"
echo "class: the title and the name line on every page of puzzles, and no label"

# A title of 80 columns, as long as the sheet takes: it wraps, every word of it on page 1,
# and the six puzzles still fit.
long_title="Puzzles for the whole class of year four, box-line week, Monday to Friday, 2026."
[ ${#long_title} = 80 ] || fail "the long title is ${#long_title} columns, not 80"
print long-title --title "$long_title"
expect_pages long-title 4 6 'No\\. %d'
page_words=$(page_text long-title 1 | tr -s ' \n' '\n\n')
for word in $long_title; do
    grep -qxF "$word" <<<"$page_words" || fail "long-title: \"$word\" of the title is not on page 1"
done
echo "long-title: 80 columns wrap, nothing cut, the six puzzles fit"

japanese_title='ボックス・ライン 第1回'
LOCPATH=$work LANG=ja_JP.UTF-8 LANGUAGE= LC_ALL= print sheet.ja --title "$japanese_title"
expect_pages sheet.ja 4 6 '第%d問'
page_text sheet.ja 1 | grep -qF "$japanese_title" || fail "the Japanese title is not on page 1"
page_text sheet.ja 3 | grep -qF "最初のボックス・ライン: " || fail "no Japanese first step on page 3"
echo "under ja_JP.UTF-8: the title and the words in Japanese"

# Page 1 as a picture, kept for a person to look at; it must hold ink, and in more than
# one place (the title and six grids).
for name in sheet sheet.ja; do
    pdftoppm -f 1 -l 1 -r 60 -png -singlefile "$work/$name.pdf" "build/${name/sheet/sheet-page1}"
    pdftoppm -f 1 -l 1 -r 30 -gray -singlefile "$work/$name.pdf" "$work/$name-page1"
    python3 - "$work/$name-page1.pgm" <<'PYTHON' || fail "build/${name/sheet/sheet-page1}.png: page 1 is blank"
import sys
data = open(sys.argv[1], "rb").read()
# Binary PGM: "P5", width, height, maximum, then one byte a pixel.
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4][-width * height:]
dark_rows = sum(1 for row in range(height) if min(pixels[row * width:(row + 1) * width]) < 128)
sys.exit(0 if dark_rows > height // 2 else 1)
PYTHON
    echo "build/${name/sheet/sheet-page1}.png: page 1 has ink on most of its rows"
done
