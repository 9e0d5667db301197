#!/usr/bin/env bash
# Lesson sheets printed as a teacher prints them: twelve box-line puzzles made by
# masumekuri-gen, written by masumekuri-sheet, printed to PDF by masumekuri-print (headless
# Chromium), as root and as a user, with nothing on the terminal. Checks the page counts
# (6 puzzles a page with and without answers, 1 a page; the answers 6 a page), that every
# puzzle and answer is on the page it belongs to (so none was split or pushed on), the
# title and the name line on every page of puzzles, the title on the answers', no label on
# the puzzle pages with --no-labels, a long title whole on its two lines, the sizes on the
# paper (the name line's blanks at least 35 mm at every --per-page, cells of 12 mm at 1
# and 2 a page), every QR code of --page-url read back by zbarimg from the printed page,
# the Japanese words under ja_JP.UTF-8, and that page 1 is not blank. Page 1, rendered,
# stays in the build folder as sheet-page1.png (and sheet-page1.ja.png) to look at.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need chromium command -v chromium
need poppler-utils command -v pdftoppm
need zbar-tools command -v zbarimg
need fonts-noto-cjk test -d /usr/share/fonts/opentype/noto
need python3 command -v python3
need locales test -f /usr/share/i18n/locales/ja_JP
install_needed

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DMASUMEKURI_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target masumekuri-gen masumekuri-sheet >/dev/null
grep -q '^QRENCODE_FOUND:INTERNAL=1' build/CMakeCache.txt || cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target masumekuri-sheet >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
localedef -i ja_JP -f UTF-8 "$work/ja_JP.UTF-8"

./build/masumekuri-gen --needs box-line --count 12 --seed 2026 >"$work/lesson.txt" 2>/dev/null

fail() {
    echo "$*" >&2
    exit 1
}

# print NAME [SHEET OPTIONS]: the sheet as $work/NAME.html and $work/NAME.pdf, printed by
# masumekuri-print, which must say nothing when it succeeds.
print() {
    local name=$1
    shift
    ./build/masumekuri-sheet "$@" "$work/lesson.txt" >"$work/$name.html"
    ./build/masumekuri-print "$work/$name.html" >"$work/$name.print.log" 2>&1 ||
        { cat "$work/$name.print.log" >&2; fail "$name: masumekuri-print failed"; }
    [ ! -s "$work/$name.print.log" ] ||
        { cat "$work/$name.print.log" >&2; fail "$name: masumekuri-print said more than nothing"; }
    [ -s "$work/$name.pdf" ] || fail "$name: no PDF"
}

pages() {
    pdfinfo "$work/$1.pdf" | sed -n 's/^Pages: *//p'
}

page_text() {
    pdftotext -layout -f "$2" -l "$2" "$work/$1.pdf" -
}

# expect_pages NAME COUNT PER_PAGE CAPTION: COUNT pages, and on each puzzle page (and each
# answer page after them, six a page) the captions of exactly the figures it should hold. CAPTION is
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
                expected_page=$(((number - 1) / 6 + 1 + 12 / per_page))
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
expect_pages one-a-page 14 1 'No\\. %d'

for page in 1 2; do
    grep -qF "$title" <<<"$(page_text sheet "$page")" || fail "the title is not on page $page"
done
for page in 3 4; do
    grep -qF "Answers: $title" <<<"$(page_text sheet "$page")" || fail "the answers' title is not on page $page"
done
grep -qF "First box-line:" <<<"$(page_text sheet 3)" || fail "no first step said on page 3, the answers'"
echo "the title heads every page of puzzles and of answers; the answers say their first step"

# A class's sheet: the title and the name line on every page of puzzles, and no label.
print class --title "$title" --name-line name,class,date --no-labels
expect_pages class 4 6 'No\\. %d'
for page in 1 2; do
    text=$(page_text class "$page")
    grep -qF "$title" <<<"$text" || fail "class: no title on page $page"
    grep -qE 'Name +Class +Date' <<<"$text" || fail "class: no name line on page $page"
    grep -qF "Box-line elimination" <<<"$text" && fail "class: a label on page $page"
done
grep -qF "Name" <<<"$(page_text class 3)" && fail "class: a name line on page 3, the answers'"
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
LOCPATH=$work LANG=ja_JP.UTF-8 LANGUAGE= LC_ALL= print sheet.ja --title "$japanese_title" --name-line name,class,date
expect_pages sheet.ja 4 6 '第%d問'
grep -qF "$japanese_title" <<<"$(page_text sheet.ja 1)" || fail "the Japanese title is not on page 1"
grep -qF "答え：$japanese_title" <<<"$(page_text sheet.ja 3)" || fail "the Japanese answers' title is not on page 3"
grep -qF "最初のボックス・ライン：" <<<"$(page_text sheet.ja 3)" || fail "no Japanese first step on page 3"
grep -qE '名前 +組 +日付' <<<"$(page_text sheet.ja 1)" || fail "sheet.ja: the name line's words are not whole on one line"
echo "under ja_JP.UTF-8: the title, the name line and the words in Japanese"

# Sizes on the paper, measured on page 1's picture: the name line's blanks at every
# --per-page, and the cells (12 mm at least at 1 and 2 a page, larger at 4 than at 6).
measure() {
    pdftoppm -f 1 -l 1 -r 150 -gray -singlefile "$work/$2.pdf" "$work/$2-measure"
    python3 tests/sheet/measure_page.py "$1" "$work/$2-measure.pgm" 150
}
for per_page in 1 2 4 6; do
    print "size-$per_page" --per-page "$per_page" --name-line name,class,date
    blanks=$(measure blanks "size-$per_page")
    [ "$(wc -w <<<"$blanks")" = 3 ] || fail "size-$per_page: blanks of $blanks mm, not three"
    for blank in $blanks; do
        awk "BEGIN { exit !($blank >= 35) }" || fail "size-$per_page: a blank of $blank mm"
    done
    cell=$(measure cells "size-$per_page")
    least=$(case $per_page in 1 | 2) echo 12 ;; 4) echo 9.5 ;; 6) echo 7 ;; esac)
    awk "BEGIN { exit !($cell >= $least) }" || fail "size-$per_page: cells of $cell mm, under $least"
    echo "size-$per_page: blanks of $blanks mm, cells of $cell mm"
done

# Every puzzle's QR code read back from the printed page, where it is: the address of the
# coach's page, "#", and the puzzle's 81 digits; the link as text on its answer.
url=https://school.example/masumekuri/masumekuri.html
print qr --page-url "$url"
expect_pages qr 4 6 'No\\. %d'
for page in 1 2; do
    pdftoppm -f "$page" -l "$page" -r 300 -gray -singlefile "$work/qr.pdf" "$work/qr-$page"
    # zbarimg looks for a desktop bus it does not need, and says so on standard error.
    zbarimg -q --raw "$work/qr-$page.pgm" 2>/dev/null | sort >"$work/qr-$page.read" || true
    sed -n "$(((page - 1) * 6 + 1)),$((page * 6))p" "$work/lesson.txt" |
        sed "s|^|$url#|" | sort >"$work/qr-$page.expected"
    diff "$work/qr-$page.expected" "$work/qr-$page.read" >&2 ||
        fail "qr: page $page's QR codes do not read as its puzzles' addresses"
done
# In reading order (not laid out), so that the link's lines are not mixed with the others'.
grep -qF "$url#$(head -n 1 "$work/lesson.txt")" <<<"$(pdftotext -f 3 -l 3 "$work/qr.pdf" - | tr -d ' \n')" ||
    fail "qr: the first puzzle's link is not on its answer"
echo "qr: all 12 QR codes read back as their puzzles' addresses"

# As a user (not root, so with Chromium's sandbox): the same print, nothing said.
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$work"
    chmod 644 "$work/sheet.html"
    user_pdf=$(mktemp -u /tmp/sheet-user.XXXXXX.pdf)
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
        ./build/masumekuri-print "$work/sheet.html" "$user_pdf" >"$work/user.log" 2>&1 ||
        { cat "$work/user.log" >&2; fail "masumekuri-print failed as a user"; }
    [ ! -s "$work/user.log" ] || { cat "$work/user.log" >&2; fail "masumekuri-print said more as a user"; }
    [ "$(pdfinfo "$user_pdf" | sed -n 's/^Pages: *//p')" = 4 ] || fail "the user's print is not 4 pages"
    rm -f "$user_pdf"
    echo "as a user: printed, nothing said"
fi

# The time from the print line to the PDF, as the README gives it.
start=$(date +%s.%N)
./build/masumekuri-print "$work/sheet.html" "$work/timed.pdf"
echo "masumekuri-print: $(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $start }") s for a sheet of 4 pages"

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
