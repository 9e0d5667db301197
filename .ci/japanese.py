#!/usr/bin/env python3
"""Finds what a Japanese reader notices at once in our Japanese documents.

Japanese puts no space between words, yet roff joins two source lines with one, and so
does Markdown inside a paragraph: a sentence split across lines reads with a gap in it.
In a manual page as man renders it, a line must also not start with a closing mark
(。、）」...) nor end with an opening one (（「...), must fit the page (a wide character
takes two columns), and no paragraph, no line before a break inside a paragraph or a
list item, and no tag of an item, may end with a line of one or two Japanese characters
(「す。」 alone). In Markdown source, a paragraph or a list item must stay on one line.
Every file, each translation in a catalogue and each of the page's words must use the
terms of the glossary, not the variants they replace. What the programs and the page show (a
catalogue's translations, the page's words) writes its marks full-width beside Japanese
text, and puts no space between a number and its counter.

    japanese.py [--broken] [--page LABEL COLUMNS FILE]... [--markdown FILE]...
                [--glossary FILE]... [--messages FILE]...

--page takes a page as rendered by man at COLUMNS, --markdown a Markdown source,
--glossary a file searched for the glossary's variants: Markdown, a page's roff source or
a catalogue (.po). --messages takes a catalogue or the web page's words (a script's
string literals, an HTML file's text and attribute values): searched for the glossary's
variants as --glossary is, and checked for half-width marks and counters (in a
catalogue, the counters of its C formats only: --help keeps the documents' spacing).
Each finding is one line, LABEL:LINE: [rule] text; the status is 1 when there is one. With --broken every input is a sample of faults: each must trip every
rule that applies to it, and the samples together every variant of the glossary, and the
status is 1 when one does not, so that a check that finds nothing cannot pass.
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
# A space after a half-width colon stays, also before a mark: 「（指定された値: 「x」）」.
SPACE_BESIDE_MARK = re.compile(f"[{MARKS}]{JOIN}|(?<![ :]) (?! )[{MARKS}]")

PAGE_RULES = ("space-between-japanese", "space-beside-mark", "line-start", "line-end",
              "too-wide", "short-last-line", "short-line-before-break", "short-tag-line")
MARKDOWN_RULES = ("space-between-japanese", "space-beside-mark", "line-break-in-paragraph")


# Half-width parentheses or a colon touching Japanese text: 「リンク:」「(マス9個)」. A cell
# written as the narration writes it, 小領域(4,7), stays; so does a colon followed by a
# space, which introduces what follows as in 「警告: 」 and 「FILE:LINE: 」.
CELL = re.compile(r"\((?:%\w+|\d+),(?:%\w+|\d+)\)")
HALF_WIDTH_MARK = re.compile(
    f"[{JAPANESE}][()]|[()][{JAPANESE}]|[{JAPANESE}]:(?! )|:[{JAPANESE}]")
# A number, or a placeholder for one (%d, %llu, %.0f, the page's %1), then a space before
# its counter: the programs write 「81マス」「20問」, as the narration does.
COUNTER = re.compile(r"(?:\d|%(?:\.\d+)?(?:ll)?[duf]|%\d) "
                     r"(?:個|問|行|列|マス|桁|件|回|秒|ミリ秒|バイト|ページ|文字|つ)")
MESSAGE_RULES = ("half-width-mark", "counter-space")


def message_faults(texts):
    """Yields (line number, rule, text) for what a program or the page shows: (number,
    text, whether it is a message with numbers in it) each."""
    for number, text, counted in texts:
        if HALF_WIDTH_MARK.search(CELL.sub("", text)):
            yield number, "half-width-mark", text
        if counted and COUNTER.search(text):
            yield number, "counter-space", text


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
# paragraph (a blank or a less indented line follows) or of a tag (its text follows, more
# indented), a remnant such as 「す。」.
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
        if SHORT_LINE.fullmatch(text):
            following = lines[number] if number < len(lines) else ""
            if not following.strip() or indent(following) < indent(line):
                yield number, "short-last-line", line
            elif indent(following) == indent(line):
                # A line broken on purpose (.br) inside a paragraph or a list item.
                yield number, "short-line-before-break", line
            elif indent(line) > 0:
                # The tag of a .TP item, wrapped above its indented text (not a
                # section's heading, which starts the line).
                yield number, "short-tag-line", line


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


# The glossary of README.ja.md as a table: each term, then the variants it replaces (as
# patterns). A variant standing alone in 「」 is named, not used (「解答」とは書きません).
GLOSSARY = (
    ("縦", ("タテ",)),
    ("横", ("ヨコ",)),
    ("盤面の行", ("盤面の横の行",)),
    ("小領域", ("ブロック", "ボックス(?!・ライン)")),
    ("マス", ("セル",)),
    ("盤面", ("グリッド",)),
    ("罫線", ("区切り線",)),
    ("問題（誤りの意味では使わない）", ("問題が(?:あり|ない)", "問題は(?:あり|ない)")),
    ("初期配置の数字", (r"\d+ ?ヒントの", "与えられた数字", "ヒント数字")),
    ("答え", ("解答",)),
    ("極小", ("最小限の問題", "極小問題")),
    ("候補", ("候補数字",)),
    ("基本の手", ("シングル",)),
    ("双子（隠れたペア）", ("(?<![（「])隠れたペア", "隠れペア", "ヒドゥンペア")),
    ("ボックス・ライン", ("ボックスライン", "ポインティング")),
    ("上級問題", ("上級の問題",)),
    ("自動回答", ("自動解答", "自動モード")),
    ("点対称（180 度回転対称）", ("半回転対称", "(?<!180 度)回転対称")),
    ("乱数の種", ("シード",)),
    ("コーチの説明", ("ナレーション",)),
    ("メッセージ", ("エラー文", "警告文")),
    ("場所", ("単位(?!や助数詞)",)),
    ("先行入力", ("タイプアヘッド", "先打ち")),
    ("ディレクトリ", ("フォルダー?",)),
    ("読み込み処理", ("読み手",)),
    ("見出し", ("名札",)),
    ("規則違反", ("不正(?!なファイル記述子)",)),
    ("答えは載せません", ("答えなしで描",)),
    ("この問題以降は", ("から後は",)),
    # A dot standing bare between Japanese words, which a reader takes for a full stop.
    ("「.」", (r"(?<=[\u3040-\u9fff] )\.(?=[ ）])",)),
    ("改行してから終わる", ("書きかけの行を改行で閉じる",)),
    ("〜（波ダッシュ）", ("～",)),
    ("コンピューター、バッファー、コンパイラー、ユーザー、ビューアー、ブラウザー",
     ("コンピュータ(?!ー)", "バッファ(?!ー)", "コンパイラ(?!ー)", "ユーザ(?!ー)",
      "ビューア(?!ー)", "ブラウザ(?!ー)")),
    ("ほかの、ほかに", ("(?<!その)他[のに]",)),
    ("重複", ("重な[らりるれろっ]",)),
    ("ディレクトリ、ライブラリ、メモリ、バイナリ",
     ("ディレクトリー", "ライブラリー", "メモリー", "バイナリー")),
)
VARIANTS = [(term, variant, re.compile(variant)) for term, variants in GLOSSARY
            for variant in variants]


QUOTED = re.compile("「([^「」]*)」")


def glossary_faults(texts):
    """Yields (line number, variant, term, found, words) for each variant used in (number,
    text): the variant's pattern, the term it stands for, the text it found and the words
    around that."""
    for number, text in texts:
        named = [quoted.span() for quoted in QUOTED.finditer(text)
                 if any(pattern.fullmatch(quoted.group(1)) for _, _, pattern in VARIANTS)]
        for term, variant, pattern in VARIANTS:
            for match in pattern.finditer(text):
                if not any(start <= match.start() < end for start, end in named):
                    words = text[max(match.start() - 12, 0):match.end() + 12]
                    yield number, variant, term, match.group(), words.replace("\n", " ")


ROFF_ESCAPE = re.compile(r"\\(?:f[BIRP]|[:c&%])")


def page_source_texts(lines):
    """A manual page's source lines as their words: escapes that only change the font or
    mark a break taken out, comments left out."""
    for number, line in enumerate(lines, 1):
        if line.startswith(('.\\"', "'\\\"")):
            continue
        text = ROFF_ESCAPE.sub("", line).replace("\\~", " ").replace("\\-", "-")
        yield number, text


PO_STRING = re.compile(r'^(?:msgstr(?:\[\d+\])?\s+)?"(.*)"\s*$')


def catalogue_entries(lines):
    """A catalogue's translations, each joined from its quoted pieces, at its first line,
    with whether its entry is a C format (a message with numbers in it, not --help)."""
    start, pieces, formatted = None, [], False
    for number, line in enumerate(lines + [""], 1):
        if line.startswith("#,"):
            formatted = "c-format" in line
        if line.startswith("msgstr"):
            if pieces:
                yield start, "".join(pieces), formatted
            start, pieces = number, []
        elif not line.startswith('"'):
            if pieces:
                yield start, "".join(pieces), formatted
                formatted = False
            start, pieces = None, []
            continue
        if start is not None:
            pieces.append(PO_STRING.match(line).group(1).replace("\\n", "\n"))


def catalogue_texts(lines):
    return ((number, text) for number, text, _ in catalogue_entries(lines))


SCRIPT_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
HTML_WORDS = re.compile(r'>([^<]+)<|="([^"]*)"')


def page_word_texts(path, lines):
    """The web page's words in Japanese: a script's string literals, an HTML file's text
    and attribute values; every one of them shown as a program's words are."""
    pattern = SCRIPT_STRING if path.endswith(".js") else HTML_WORDS
    for number, line in enumerate(lines, 1):
        for match in pattern.finditer(line):
            text = next(group for group in match.groups() if group is not None)
            if re.search(f"[{JAPANESE}]", text):
                yield number, text, True


def message_texts(path, lines):
    if path.endswith(".po"):
        return catalogue_entries(lines)
    return page_word_texts(path, lines)


def glossary_texts(path, lines):
    if path.endswith(".po"):
        return catalogue_texts(lines)
    if path.endswith(".md"):
        return enumerate(lines, 1)
    return page_source_texts(lines)


def read_lines(path):
    with open(path, encoding="utf-8") as file:
        return file.read().splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--broken", action="store_true")
    parser.add_argument("--page", nargs=3, action="append", default=[],
                        metavar=("LABEL", "COLUMNS", "FILE"))
    parser.add_argument("--markdown", action="append", default=[], metavar="FILE")
    parser.add_argument("--glossary", action="append", default=[], metavar="FILE")
    parser.add_argument("--messages", action="append", default=[], metavar="FILE")
    arguments = parser.parse_args()
    sys.stdout.reconfigure(encoding="utf-8")

    inputs = []  # (label, rules that apply, findings)
    for label, width, path in arguments.page:
        width = int(width)
        inputs.append((label, PAGE_RULES, list(page_faults(read_lines(path), width))))
    for path in arguments.markdown:
        inputs.append((path, MARKDOWN_RULES, list(markdown_faults(read_lines(path)))))
    glossary_inputs = [(path, glossary_texts(path, read_lines(path)))
                       for path in arguments.glossary]
    for path in arguments.messages:
        texts = list(message_texts(path, read_lines(path)))
        inputs.append((path, MESSAGE_RULES, list(message_faults(texts))))
        glossary_inputs.append((path, [(number, text) for number, text, _ in texts]))

    failed = False
    tripped_variants = set()
    for path, texts in glossary_inputs:
        findings = list(glossary_faults(texts))
        for number, variant, term, found, words in findings:
            print(f"{path}:{number}: [glossary] {term}, not 「{found}」: …{words.strip()}…")
            tripped_variants.add(variant)
        if arguments.broken and not findings:
            print(f"{path}: the broken sample uses no variant of the glossary")
            failed = True
        elif findings and not arguments.broken:
            failed = True
    if arguments.broken and arguments.glossary:
        for term, variant, _ in VARIANTS:
            if variant not in tripped_variants:
                print(f"the broken sample trips no glossary entry {variant} for {term}")
                failed = True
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
