#!/usr/bin/env bash
# The Japanese documents as a Japanese reader sees them: every page under doc/man/ja,
# rendered by man at 80 and at 60 columns under ja_JP.UTF-8, and README.ja.md, checked by
# .ci/japanese.py (stray spaces between Japanese words, closing marks starting a line,
# opening ones ending it, lines wider than the page, a paragraph or a line before a break
# ending in a line of one or two characters at 80 columns, line breaks inside a Markdown
# paragraph). At 60 columns the examples may run over: the page is checked there without
# them. README.ja.md, the pages' sources, the catalogue (which holds the sheet's words
# too) and the web page's words are searched for the variants the glossary replaces; the
# catalogue and the page's words are also checked for half-width marks beside Japanese
# and for a number spaced from its counter. A sample with every fault goes through the
# same steps first and must trip every rule and every variant.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need python3 command -v python3
need man-db command -v man
need groff-base command -v groff
# The locale sources localedef builds ja_JP.UTF-8 from.
need locales test -f /usr/share/i18n/locales/ja_JP
install_needed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ja_JP.UTF-8 is built into a folder of our own, which LOCPATH points at: the check
# needs no locale installed and installs none.
localedef -i ja_JP -f UTF-8 "$work/ja_JP.UTF-8"
export LOCPATH=$work

# check [--broken] MARKDOWN PAGE...: each page rendered at both widths, as man shows it
# in a pipe (man strips the bold and underline), and anything man says on standard error
# is a fault too. The narrower rendering leaves out the examples (.EX to .EE). The
# Markdown and the pages' sources are searched for the glossary; the files in the array
# `shown`, what the programs and the web page show (a catalogue, scripts, HTML), for the
# glossary and the rules of shown words.
check() {
    local arguments=()
    if [ "$1" = --broken ]; then
        arguments+=(--broken)
        shift
    fi
    arguments+=(--markdown "$1" --glossary "$1")
    shift
    local file
    for file in "${shown[@]}"; do
        arguments+=(--messages "$file")
    done
    local page width source rendered label
    for page in "$@"; do
        arguments+=(--glossary "$page")
        for width in 80 60; do
            source=$page
            label="$page at $width columns"
            if [ "$width" -lt 80 ]; then
                source="$work/$(basename "$page").without-examples"
                sed '/^\.EX/,/^\.EE/d' "$page" >"$source"
                label+=" without its examples"
            fi
            rendered="$work/$(basename "$page").$width"
            # groff 1.22.4 loops for ever on a word too long for the line right after a
            # Japanese character; a page that hangs it is a fault too.
            if ! LC_ALL=ja_JP.UTF-8 MANWIDTH=$width timeout 60 man -l "$source" \
                >"$rendered" 2>"$work/err"; then
                echo "man -l $page at $width columns failed or hung" >&2
                exit 1
            fi
            if [ -s "$work/err" ]; then
                echo "man -l $page at $width columns warned:" >&2
                cat "$work/err" >&2
                exit 1
            fi
            arguments+=(--page "$label" "$width" "$rendered")
        done
    done
    python3 .ci/japanese.py "${arguments[@]}"
}

echo "+ the broken sample trips every rule"
shown=(.ci/japanese-broken/broken.po .ci/japanese-broken/broken.js
    .ci/japanese-broken/broken.html)
check --broken .ci/japanese-broken/README.md .ci/japanese-broken/broken.6 >"$work/broken" || {
    cat "$work/broken"
    exit 1
}
echo "$(wc -l <"$work/broken") faults found in the broken sample"

echo "+ README.ja.md, the Japanese manual pages, po/ja.po and the web page's words"
shopt -s nullglob
pages=(doc/man/ja/*)
shopt -u nullglob
[ ${#pages[@]} -gt 0 ] || { echo "no page under doc/man/ja" >&2; exit 1; }
shown=(po/ja.po src/web/*.js src/web/*.html)
check README.ja.md "${pages[@]}"
echo "README.ja.md, po/ja.po, the page's words and ${#pages[@]} pages at 80 and 60 columns: clean"
