#!/usr/bin/env python3
"""Every message the programs can print on standard error is documented as printed.

    check_messages_documented.py [--write | --self-test] SOURCE_DIR

Reads the Japanese catalogue (po/ja.po) for every message: its English id and its
Japanese translation. A message is any entry but the sheet's own words (used only in
src/sheet/sheet_html.cpp) and the pieces of --help and of the usage (found in the
expected --help and usage texts under tests/expected). README.md and README.ja.md hold
the list of them all, with each program's usage, made from the catalogue between two
marks; --write makes it again. The check then wants that list current, and each message
quoted, with any text in place of each conversion (%s, %d, %llu, %.3f), in the English
and the Japanese manual page of each program whose own sources print it (in one manual
at least for what the programs share), and each program's usage, as tests/expected
holds it, in its two manual pages. Each fault is one line on standard output; the status
is 1 when there is one. --self-test checks the documents, then makes a fault of each
kind in a copy read into memory and wants each found.
"""

import glob
import os
import re
import sys

CONVERSION = re.compile(r"%%|%(?:\.\d+)?(?:ll)?[dsuf]")
# Any text, on one line, in place of a conversion: the documents write a name there
# (FILE, 名前, n) or an example's value.
PLACEHOLDER = r"[^\n]{1,60}?"

PROGRAMS = ("masumekuri", "masumekuri-rate", "masumekuri-gen", "masumekuri-sheet")
COACH = ("masumekuri",)
READERS = ("masumekuri", "masumekuri-rate", "masumekuri-sheet")
# By the source that prints a message (the first that its reference starts with): the
# programs that print it, and those whose manual pages must quote it, none for a message
# that one manual page at least quotes for all (the sheet's manual sends the reader of
# skipped lines to the rater's).
SOURCES = (
    ("src/console/", COACH, COACH),
    ("src/platform/posix/keyboard.cpp", COACH, COACH),
    ("src/platform/posix/puzzle_file.cpp", COACH, COACH),
    ("src/platform/windows/puzzle_file.cpp", COACH, COACH),
    ("src/collection/", ("masumekuri-rate", "masumekuri-sheet"), ("masumekuri-rate",)),
    ("src/rate/", ("masumekuri-rate",), ("masumekuri-rate",)),
    ("src/gen/", ("masumekuri-gen",), ("masumekuri-gen",)),
    ("src/sheet/", ("masumekuri-sheet",), ("masumekuri-sheet",)),
    ("src/platform/posix/system.cpp", READERS, ()),
    ("src/platform/windows/system.cpp", READERS, ()),
    ("src/platform/", PROGRAMS, ()),
    ("src/cli/", PROGRAMS, ()),
)
LIST_START = "<!-- The list of messages, made from po/ja.po: " \
             "tests/docs/check_messages_documented.py --write . -->"
LIST_END = "<!-- The end of the list of messages. -->"
READMES = ("README.md", "README.ja.md")
USAGE_FILES = {"masumekuri": "usage", "masumekuri-rate": "rate_usage",
               "masumekuri-gen": "gen_usage", "masumekuri-sheet": "sheet_usage"}


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def unquote(piece):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)),
                  piece)


def catalogue_entries(text):
    """Each entry of a .po file as a dict: msgid, msgid_plural, msgstr (the first form),
    references (source files)."""
    entries = []
    for block in re.split(r"\n\s*\n", text):
        entry = {"references": [], "msgid": None, "msgid_plural": None, "msgstr": None}
        key = None
        for line in block.splitlines():
            if line.startswith("#:"):
                entry["references"] += line[2:].split()
                continue
            match = re.match(r'(msgid_plural|msgid|msgstr(?:\[0\])?|msgstr\[\d+\])\s+"(.*)"$',
                             line)
            if match:
                key = match.group(1).replace("[0]", "")
                if key in entry:
                    entry[key] = unquote(match.group(2))
                else:
                    key = None
            elif line.startswith('"') and key:
                entry[key] += unquote(line[1:-1])
        if entry["msgid"]:
            entries.append(entry)
    return entries


def pattern(message):
    """A message with its conversions standing for any text."""
    parts = CONVERSION.split(message)
    conversions = CONVERSION.findall(message)
    regex = re.escape(parts[0])
    for conversion, part in zip(conversions, parts[1:]):
        regex += ("%" if conversion == "%%" else PLACEHOLDER) + re.escape(part)
    return re.compile(regex)


ROFF_ESCAPES = ((r"\\f(?:\(..|\[[^]]*\]|.)", ""), (r"\\[&:c%]", ""), (r"\\-", "-"),
                (r"\\~", " "), (r"\\\(ti", "~"), (r"\\\(aq", "'"), (r"\\\(dq", '"'),
                (r"\\\(mu", "×"), (r"\\e", "\\\\"))


MACRO = re.compile(r"^\.(\w+)\s*(.*)$")
ARGUMENT = re.compile(r'"([^"]*)"|(\S+)')


def manual_text(path, read=read):
    """A manual page's source as plain text, one source line a line: comments, requests
    without text, fonts and breaks taken out, and a font macro's arguments joined as roff
    joins them (.BI and the like with nothing between, .B and .I with a space)."""
    lines = []
    for line in read(path).splitlines():
        macro = MACRO.match(line)
        if line.startswith('.\\"') or macro and not macro.group(2):
            continue
        if macro:
            arguments = [next(group for group in argument.groups() if group is not None)
                         for argument in ARGUMENT.finditer(macro.group(2))]
            alternating = len(macro.group(1)) == 2 and set(macro.group(1)) <= set("BIR")
            line = ("" if alternating else " ").join(arguments)
        for escape, replacement in ROFF_ESCAPES:
            line = re.sub(escape, replacement, line)
        lines.append(line)
    return "\n".join(lines)


def sources(entry):
    return [next(source for source in SOURCES if reference.startswith(source[0]))
            for reference in entry["references"]]


def printers(entry):
    """Who prints the message, as the list says it."""
    found = {program for _, printing, _ in sources(entry) for program in printing}
    if found == set(PROGRAMS):
        return "all"
    return ", ".join(program for program in PROGRAMS if program in found)


def quoting_manuals(entry):
    """The programs whose manual pages must quote the message; empty where it is shared."""
    return {program for _, _, manuals in sources(entry) for program in manuals}


def cell(text):
    """A message as a table's cell shows it: as printf writes it, %% as %."""
    return "`" + text.replace("%%", "%").replace("|", "\\|") + "`"


def message_list(messages, usages):
    """The Markdown table of every message and usage, for both READMEs."""
    rows = [LIST_START, "", "| | English | 日本語 |", "|---|---|---|"]
    for program, english, japanese in usages:
        for english_line, japanese_line in zip(english.splitlines(), japanese.splitlines()):
            rows.append(f"| {program} | {cell(english_line)} | {cell(japanese_line)} |")
    for entry in messages:
        english = entry["msgid_plural"] or entry["msgid"]
        rows.append(f"| {printers(entry)} | {cell(english)} | {cell(entry['msgstr'])} |")
    return "\n".join(rows + ["", LIST_END])


def with_list(text, table):
    start = text.find(LIST_START)
    end = text.find(LIST_END)
    if start < 0 or end < start:
        return None
    return text[:start] + table + text[end + len(LIST_END):]


def find_faults(source, read, write):
    """The faults of the documents under source, each a line; with write, the READMEs'
    lists are made again first."""
    entries = catalogue_entries(read(os.path.join(source, "po/ja.po")))
    expected = os.path.join(source, "tests/expected")
    english_shown = "\n".join(read(path) for path in glob.glob(f"{expected}/*help.txt") +
                              glob.glob(f"{expected}/*usage.txt"))
    japanese_shown = "\n".join(read(path) for path in glob.glob(f"{expected}/*help.ja.txt") +
                               glob.glob(f"{expected}/*usage.ja.txt"))
    messages = [entry for entry in entries if entry["msgstr"]
                and not all(r.startswith("src/sheet/sheet_html.cpp")
                            for r in entry["references"])
                # a piece of --help or of the usage
                and not (pattern(entry["msgstr"].rstrip("\n")).search(japanese_shown) and
                         pattern(entry["msgid"].rstrip("\n")).search(english_shown))]
    usages = [(program, read(f"{expected}/{name}.txt"), read(f"{expected}/{name}.ja.txt"))
              for program, name in USAGE_FILES.items()]

    faults = []
    table = message_list(messages, usages)
    for readme in READMES:
        path = os.path.join(source, readme)
        text = read(path)
        listed = with_list(text, table)
        if listed is None:
            faults.append(f"{readme} has no list of messages between {LIST_START} and {LIST_END}")
        elif write:
            with open(path, "w", encoding="utf-8") as file:
                file.write(listed)
        elif listed != text:
            faults.append(f"{readme}: the list of messages is not the catalogue's; make it "
                          "again with tests/docs/check_messages_documented.py --write .")

    manuals = {"en": {}, "ja": {}}
    for program in PROGRAMS:
        manuals["en"][program] = manual_text(os.path.join(source, f"doc/man/{program}.6"), read)
        manuals["ja"][program] = manual_text(os.path.join(source, f"doc/man/ja/{program}.6"),
                                             read)

    def check(found, language, programs, what):
        """The manuals of the programs quote it, or one manual for a shared message."""
        directory = "doc/man" if language == "en" else "doc/man/ja"
        places = programs or PROGRAMS
        missing = [program for program in places
                   if not found.search(manuals[language][program])]
        if programs and missing or len(missing) == len(places):
            faults.extend(f"{directory}/{program}.6 does not quote {what}" for program in missing)

    for entry in messages:
        programs = quoting_manuals(entry)
        english = [entry["msgid"]] + ([entry["msgid_plural"]] if entry["msgid_plural"] else [])
        check(re.compile("|".join(pattern(form).pattern for form in english)), "en", programs,
              f"the message {entry['msgid']!r}")
        check(pattern(entry["msgstr"]), "ja", programs, f"the message {entry['msgstr']!r}")
    for program, english, japanese in usages:
        for language, usage in (("en", english), ("ja", japanese)):
            # Quoted as it is printed, each line after the first lined up under the name.
            check(re.compile(re.escape(usage.rstrip("\n"))), language, {program},
                  f"{program}'s usage {usage.splitlines()[0]!r}")

    return faults, f"{len(messages)} messages and {len(usages)} usages"


def reading_without(changed_path, old, new):
    """read(), but with old replaced by new in the file whose path ends with changed_path."""
    def read_changed(path):
        text = read(path)
        if path.endswith(changed_path):
            assert old in text, f"{old!r} is not in {changed_path}"
            text = text.replace(old, new)
        return text
    return read_changed


# Faults the check must find: a file, a change to it, and words the fault must hold.
SELF_TEST = (
    ("doc/man/masumekuri.6", '.B "masumekuri: no puzzle file named"', ".B masumekuri",
     "doc/man/masumekuri.6 does not quote the message 'no puzzle file named'"),
    ("doc/man/ja/masumekuri-sheet.6", "指定された題名は\\fIn\\fB桁です", "指定された題名は\\fIn\\fB字です",
     "doc/man/ja/masumekuri-sheet.6 does not quote the message '--title の題名は%d桁"),
    ("doc/man/ja/masumekuri-gen.6", "余分な引数です: lesson.txt", "余分な引数: lesson.txt",
     "doc/man/ja/masumekuri-sheet.6 does not quote the message '余分な引数です: %s'"),
    ("doc/man/ja/masumekuri-gen.6", "\n                       [\\-\\-dots]",
     "\n                      [\\-\\-dots]", "masumekuri-gen's usage"),
    ("README.ja.md", "| all | `unexpected argument %s` | `余分な引数です: %s` |\n", "",
     "README.ja.md: the list of messages is not the catalogue's"),
)


def self_test(source):
    """The documents as they are pass; each change of SELF_TEST gives its fault."""
    failed = False
    faults, _ = find_faults(source, read, False)
    for fault in faults:
        print(f"the documents as they are: {fault}")
        failed = True
    for path, old, new, expected in SELF_TEST:
        faults, _ = find_faults(source, reading_without(path, old, new), False)
        if not any(expected in fault for fault in faults):
            print(f"{path} changed, and no fault says {expected!r}: {faults}")
            failed = True
    return 1 if failed else 0


def main():
    if sys.argv[1] == "--self-test":
        return self_test(sys.argv[2])
    write = sys.argv[1] == "--write"
    faults, counted = find_faults(sys.argv[-1], read, write)
    for fault in faults:
        print(fault)
    print(f"{counted}, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
