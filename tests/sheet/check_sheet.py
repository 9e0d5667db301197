#!/usr/bin/env python3
"""Holds lesson sheets from masumekuri-sheet to what they promise.

    check_sheet.py SHEET...
    check_sheet.py --self-test

Each sheet must be UTF-8 HTML5 that parses strictly: the doctype first, every element
closed in order, no reference but the four the sheet escapes with, no control character
that HTML forbids (C0 but tab, line feed and carriage return; DEL; C1). It must be
self-contained: no script, no event handler, nothing fetched (no src, no href but to an
anchor in the page, no @import or url() in a style). Every element with data-puzzle must
hold as text exactly the givens, in row order; every element with data-solution exactly
its 81 digits. Each fault is one line, FILE: fault; the status is 1 when there is one.
--self-test checks the checker: a sound sample passes, and each of a row of broken ones
fails, so that a check that finds nothing cannot pass.
"""

import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
# SVG shapes may close themselves: <rect/>, <path/>.
SELF_CLOSING = {"path", "rect", "line", "circle"}
FORBIDDEN_ELEMENTS = {"script", "iframe", "object", "embed", "link", "img", "image", "base",
                      "audio", "video", "source", "frame", "frameset", "use", "foreignobject"}
FETCHING_ATTRIBUTES = {"src", "srcset", "href", "xlink:href", "action", "formaction", "poster",
                       "background", "data"}
REFERENCES = {"amp", "lt", "gt", "quot"}
# The control characters HTML does not allow in a document: ESC, BEL, DEL, C1 and the rest.
FORBIDDEN_CONTROLS = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]")


class SheetParser(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.faults = []
        self.stack = []
        self.seen_doctype = False
        self.seen_element = False
        self.charset = None
        self.digit_holders = []  # [attribute, value, text so far, depth]
        self.style_text = []

    def fault(self, text):
        line, column = self.getpos()
        self.faults.append(f"line {line}:{column + 1}: {text}")

    def handle_decl(self, decl):
        if decl != "DOCTYPE html" or self.seen_element:
            self.fault(f"a doctype other than <!DOCTYPE html> first: <!{decl}>")
        self.seen_doctype = True

    def check_attributes(self, tag, attrs):
        names = [name for name, _ in attrs]
        if len(names) != len(set(names)):
            self.fault(f"<{tag}> repeats an attribute")
        for name, value in attrs:
            if value is None:
                self.fault(f"<{tag} {name}> without a value")
                continue
            if name.startswith("on"):
                self.fault(f"<{tag}> has a handler, {name}")
            if name in FETCHING_ATTRIBUTES and not (name == "href" and value.startswith("#")):
                self.fault(f"<{tag} {name}=\"{value}\"> refers outside the page")
            if name == "style":
                self.check_style(value)
            if name == "http-equiv":
                self.fault(f"<{tag} http-equiv>")
            if name == "charset":
                self.charset = value.lower()

    def check_style(self, text):
        if re.search(r"@import|url\s*\(", text, re.IGNORECASE):
            self.fault("a style fetches something (@import or url())")

    def open_element(self, tag, attrs):
        if not self.seen_doctype:
            self.fault(f"<{tag}> before the doctype")
            self.seen_doctype = True
        self.seen_element = True
        if tag in FORBIDDEN_ELEMENTS:
            self.fault(f"<{tag}> in a self-contained sheet")
        self.check_attributes(tag, attrs)
        for name, value in attrs:
            if name in ("data-puzzle", "data-solution"):
                self.digit_holders.append([name, value or "", [], len(self.stack)])

    def handle_starttag(self, tag, attrs):
        self.open_element(tag, attrs)
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        if tag not in SELF_CLOSING and tag not in VOID:
            self.fault(f"<{tag}/> closes itself")
        self.open_element(tag, attrs)

    def handle_endtag(self, tag):
        if tag in VOID:
            self.fault(f"</{tag}> ends a void element")
            return
        if not self.stack or self.stack[-1] != tag:
            self.fault(f"</{tag}> while <{self.stack[-1] if self.stack else 'nothing'}> is open")
            if tag in self.stack:
                del self.stack[self.stack.index(tag):]
            return
        self.stack.pop()
        while self.digit_holders and self.digit_holders[-1][3] == len(self.stack):
            self.check_digits(*self.digit_holders.pop()[:3])
        if tag == "style":
            self.check_style("".join(self.style_text))
            self.style_text = []

    def handle_data(self, data):
        if "&" in data:
            self.fault("a bare & in the text")
        self.add_text(data)

    def add_text(self, data):
        for holder in self.digit_holders:
            holder[2].append(data)
        if self.stack and self.stack[-1] == "style":
            self.style_text.append(data)

    def handle_entityref(self, name):
        if name not in REFERENCES:
            self.fault(f"&{name}; is not one of the references the sheet writes")
        self.add_text("&")

    def handle_charref(self, name):
        self.fault(f"&#{name}; where the character itself belongs")

    def handle_comment(self, data):
        self.fault("a comment")

    def check_digits(self, name, value, text):
        shown = re.sub(r"\s+", "", "".join(text))
        if not re.fullmatch(r"[0-9]{81}" if name == "data-puzzle" else r"[1-9]{81}", value):
            self.fault(f"{name}=\"{value}\" is not 81 digits")
        expected = value.replace("0", "") if name == "data-puzzle" else value
        if shown != expected:
            self.fault(f"the element with {name}=\"{value}\" shows \"{shown}\"")

    def finish(self):
        self.close()
        if self.stack:
            self.fault(f"left open at the end: {' '.join(self.stack)}")
        if self.charset != "utf-8":
            self.fault("no <meta charset=\"utf-8\">")


def check(path):
    with open(path, "rb") as sheet:
        return check_bytes(sheet.read())


def check_bytes(data):
    try:
        text = data.decode("utf-8", errors="strict")
    except UnicodeDecodeError as error:
        return [f"not UTF-8: {error}"]
    if not text.startswith("<!DOCTYPE html>"):
        return ["does not start with <!DOCTYPE html>"]
    parser = SheetParser()
    for number, line in enumerate(text.split("\n"), 1):
        for control in FORBIDDEN_CONTROLS.finditer(line):
            parser.faults.append(f"line {number}:{control.start() + 1}: the control character "
                                 f"U+{ord(control.group()):04X}")
    parser.feed(text)
    parser.finish()
    if "data-puzzle" not in text:
        parser.faults.append("no puzzle drawn")
    return parser.faults


GIVENS = "53" + "0" * 79
SOLUTION = "123456789" * 9
SOUND = ('<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>a &amp; b</title>'
         '<style>p{color:#000}</style></head><body><section class="page">'
         f'<svg data-puzzle="{GIVENS}"><path d="M0 0H9"/><text>5</text><text>3</text></svg>'
         f'<svg data-solution="{SOLUTION}">'
         + "".join(f"<text>{digit}</text>" for digit in SOLUTION)
         + '</svg><a href="#top">top</a></section></body></html>\n')
BROKEN = {
    "not UTF-8": SOUND.replace("a &amp; b", "a \udcff b"),
    "no doctype": SOUND.replace("<!DOCTYPE html>\n", ""),
    "an element left open": SOUND.replace("</section>", ""),
    "elements closed out of order": SOUND.replace("</section></body>", "</body></section>"),
    "a bare ampersand": SOUND.replace("a &amp; b", "a & b"),
    "an unknown reference": SOUND.replace("a &amp; b", "a &nbsp; b"),
    "a script": SOUND.replace("</body>", "<script>1</script></body>"),
    "an event handler": SOUND.replace('<section class="page">', '<section onclick="x">'),
    "an image fetched": SOUND.replace("</section>", '<img src="a.png"></section>'),
    "a link outside": SOUND.replace('href="#top"', 'href="https://example.org/"'),
    "a style sheet": SOUND.replace("</head>", '<link rel="stylesheet" href="a.css"></head>'),
    "an @import": SOUND.replace("p{color:#000}", "@import 'a.css';"),
    "a url() in a style attribute": SOUND.replace('<section class="page">',
                                                   '<section style="background:url(a.png)">'),
    "no charset": SOUND.replace('<meta charset="utf-8">', ""),
    "a given missing from the text": SOUND.replace("<text>3</text>", ""),
    "a digit not given shown": SOUND.replace("<text>3</text>", "<text>3</text><text>4</text>"),
    "givens shown out of order": SOUND.replace("<text>5</text><text>3</text>",
                                               "<text>3</text><text>5</text>"),
    "a solution digit missing": SOUND.replace("<text>9</text></svg>", "</svg>"),
    "a short data-puzzle": SOUND.replace(GIVENS, GIVENS[:80]),
    "an escape in the text": SOUND.replace("a &amp; b", "a \x1b[2J b"),
    "a bell in the text": SOUND.replace("a &amp; b", "a \x07 b"),
    "a delete in the text": SOUND.replace("a &amp; b", "a \x7f b"),
    "a C1 control in the text": SOUND.replace("a &amp; b", "a \x9b b"),
}


def self_test():
    faults = check_bytes(SOUND.encode("utf-8"))
    for fault in faults:
        print(f"the sound sample: {fault}")
    missed = [name for name, sample in BROKEN.items()
              if not check_bytes(sample.encode("utf-8", errors="surrogateescape"))]
    for name in missed:
        print(f"no fault found in the sample with {name}")
    return 1 if faults or missed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    status = 0
    for path in sys.argv[1:]:
        for fault in check(path):
            print(f"{path}: {fault}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
