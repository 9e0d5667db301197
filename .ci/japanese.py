#!/usr/bin/env python3
"""Finds what a Japanese reader notices at once in our Japanese documents.

Japanese puts no space between words, yet roff joins two source lines with one, and so
does Markdown inside a paragraph: a sentence split across lines reads with a gap in it.
In a manual page as man renders it, a line must also not start with a closing mark
(。、）」...) nor end with an opening one (（「...), must fit the page (a wide character
takes two columns), and at the standard width of 80 columns no paragraph may end with a
line of one or two Japanese characters (「す。」 alone). In Markdown source, a paragraph
or a list item must stay on one line.

    japanese.py [--broken] [--page LABEL COLUMNS FILE]... [--markdown FILE]...

--page takes a page as rendered by man at COLUMNS, --markdown a Markdown source. Each
finding is one line, LABEL:LINE: [rule] text; the status is 1 when there is one. With
--broken every input is a sample of faults: each must trip every rule that applies to it,
and the status is 1 when one does not, so that a check that finds nothing cannot pass.
"""

import argparse
import re
import sys
import unicodedata

# Kana, kanji, CJK punctuation and full-width forms; not U+3000, the ideographic space.
JAPANESE = "\u3001-\u303f\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff01-\uff9f"
CLOSING = "、。，．・：；？！）〕］｝」』】ー"
OPENING = "（〔［｛「『【"
# Full-width marks carry their own room: a space beside one is always stray, also
# before or after an ASCII word ("column_singles、 row_singles").
MARKS = OPENING + CLOSING.replace("ー", "")

# Joining two lines leaves one space; two or more are a layout's gap, such as the one
# between a tag and its text.
JOIN = "(?<! ) (?! )"
SPACE_BETWEEN = re.compile(f"[{JAPANESE}]{JOIN}[{JAPANESE}]")
SPACE_BESIDE_MARK = re.compile(f"[{MARKS}]{JOIN}|{JOIN}[{MARKS}]")

PAGE_RULES = ("space-between-japanese", "space-beside-mark", "line-start", "line-end",
              "too-wide")
STANDARD_COLUMNS = 80
STANDARD_PAGE_RULES = PAGE_RULES + ("short-last-line",)
MARKDOWN_RULES = ("space-between-japanese", "space-beside-mark", "line-break-in-paragraph")


def spacing_faults(text):
    if SPACE_BETWEEN.search(text):
        yield "space-between-japanese"
    elif SPACE_BESIDE_MARK.search(text):
        yield "space-beside-mark"


def columns(text):
    """The columns a terminal gives the text: two for a wide character."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def indent(line):
    return len(line) - len(line.lstrip(" "))


# One or two Japanese characters and the closing marks after them: on the last line of a
# paragraph (a blank or a less indented line follows), a remnant such as 「す。」.
SHORT_LINE = re.compile(f"[{JAPANESE}]{{1,2}}[{CLOSING}]*")


def page_faults(lines, width):
    """Yields (line number, rule, line) for a page rendered at width columns."""
    for number, line in enumerate(lines, 1):
        text = line.strip().removeprefix("• ")  # a list item's bullet and its gap
        for rule in spacing_faults(text):
            yield number, rule, line
        if text[:1] and text[0] in CLOSING:
            yield number, "line-start", line
        if text[-1:] and text[-1] in OPENING:
            yield number, "line-end", line
        if columns(line) > width:
            yield number, "too-wide", line
        if width == STANDARD_COLUMNS and SHORT_LINE.fullmatch(text):
            following = lines[number] if number < len(lines) else ""
            if not following.strip() or indent(following) < indent(line):
                yield number, "short-last-line", line


FENCE = re.compile(r"\s*(```|~~~)")
HEADING = re.compile(r"#{1,6}(\s|$)")
TABLE_ROW = re.compile(r"\s*\|")
LIST_ITEM = re.compile(r"\s*([-*+]|\d+[.)])\s+")
CODE_SPAN = re.compile(r"(`+).*?\1")
LINK = re.compile(r"\[([^]]*)\]\([^)]*\)")


def rendered_markdown(line):
    """The texts of a Markdown line as a viewer shows them: runs of spaces shown as one,
    and a code span counted as an ASCII word, which stands apart from the Japanese."""
    text = CODE_SPAN.sub("x", re.sub(" +", " ", line.strip()))
    text = LINK.sub(r"\1", text).replace("**", "")
    if TABLE_ROW.match(line):
        return [cell.strip() for cell in re.split(r"(?<!\\)\|", text)]
    text = LIST_ITEM.sub("", text, count=1)
    return [text.lstrip("#").strip()]


def markdown_faults(lines):
    """Yields (line number, rule, line) for the Markdown source lines."""
    in_code = False
    after_text = False  # the line before is a paragraph's or a list item's text
    for number, line in enumerate(lines, 1):
        if FENCE.match(line):
            in_code = not in_code
            after_text = False
            continue
        if in_code:
            continue
        if not line.strip() or HEADING.match(line) or TABLE_ROW.match(line):
            after_text = False
        elif LIST_ITEM.match(line):
            after_text = True
        else:
            if after_text:
                yield number, "line-break-in-paragraph", line
            after_text = True
        if line.strip():
            for text in rendered_markdown(line):
                for rule in spacing_faults(text):
                    yield number, rule, line


def read_lines(path):
    with open(path, encoding="utf-8") as file:
        return file.read().splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--broken", action="store_true")
    parser.add_argument("--page", nargs=3, action="append", default=[],
                        metavar=("LABEL", "COLUMNS", "FILE"))
    parser.add_argument("--markdown", action="append", default=[], metavar="FILE")
    arguments = parser.parse_args()
    sys.stdout.reconfigure(encoding="utf-8")

    inputs = []  # (label, rules that apply, findings)
    for label, width, path in arguments.page:
        width = int(width)
        rules = STANDARD_PAGE_RULES if width == STANDARD_COLUMNS else PAGE_RULES
        inputs.append((label, rules, list(page_faults(read_lines(path), width))))
    for path in arguments.markdown:
        inputs.append((path, MARKDOWN_RULES, list(markdown_faults(read_lines(path)))))

    failed = False
    for label, rules, findings in inputs:
        for number, rule, line in findings:
            print(f"{label}:{number}: [{rule}] {line.strip()}")
        if arguments.broken:
            tripped = {rule for _, rule, _ in findings}
            missed = [rule for rule in rules if rule not in tripped]
            if missed:
                print(f"{label}: the broken sample trips no {', '.join(missed)}")
                failed = True
        elif findings:
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
