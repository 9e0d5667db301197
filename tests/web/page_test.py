"""The coach's page in a real browser (headless Chromium through WebDriver), against the
console coach itself: the transcript, the lit cells, loading, the try, requests and
layout. Run with Debian's python3 (python3-selenium, chromium-driver):

    /usr/bin/python3 tests/web/page_test.py PAGE CONSOLE-BINARY SOURCE-DIR OUTPUT-DIR \
        STRIKE-RECORDS GENERATOR

STRIKE-RECORDS is tests/web/strike_records.cpp built, GENERATOR masumekuri-gen.
OUTPUT-DIR receives the screenshots: page-360.png (a phone, the first hint's column lit),
page-try.png (1200 x 900, a right try), and the page at 360 x 740 and 1200 x 900, light
and dark, at a box-line report (page-report-*.png)."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import console_run, puzzle_digits, start_browser

PAGE, CONSOLE, SOURCE, OUTPUT, RECORDS, GENERATOR = (os.path.abspath(argument)
                                                     for argument in sys.argv[1:7])
del sys.argv[1:7]
PAGE_URL = "file://" + os.path.abspath(PAGE)


def console_transcript(puzzle_path, keys):
    """Standard output of the console coach on the puzzle file with the keys typed at
    its terminal, as UTF-8 text."""
    return console_run(CONSOLE, puzzle_path, keys)[0].decode("cp932")


# The page ------------------------------------------------------------------------------------

class Page:
    def __init__(self, driver):
        self.driver = driver

    def open(self, fragment=""):
        self.driver.get("about:blank")
        self.driver.get(PAGE_URL + fragment)
        return self.wait_settled()

    def state(self):
        return self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-state")

    def key_waits(self):
        return int(self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-key-waits") or 0)

    def wait_settled(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.state()
            if state in ("waiting", "ended"):
                return state
            time.sleep(0.01)
        raise AssertionError("the page stayed working")

    def press(self, key):
        """Types one key where the focus is; returns once the coach waits again or ended."""
        before = self.key_waits()
        # Enter, as a terminal gives it (carriage return), is WebDriver's Enter key.
        ActionChains(self.driver).send_keys("\ue007" if key == "\r" else key).perform()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            state, waits = self.driver.execute_script(
                "return [document.body.dataset.state, Number(document.body.dataset.keyWaits)];")
            if state == "ended" or (state == "waiting" and waits > before):
                return state
            time.sleep(0.005)
        raise AssertionError(f"no pause after {key!r}")

    def play_looking(self, look):
        """Presses Space at every pause to the end, inside the page (a keydown on the
        document, as a key typed with the focus on the page); `look` is the body of a
        script function whose result is kept at each pause, the first included. Returns
        the results, and the state at the end."""
        self.driver.set_script_timeout(300)
        return self.driver.execute_async_script(
            "var finished = arguments[arguments.length - 1]; var looks = [];"
            " function look() {" + look + "}"
            " function step() {"
            "   looks.push(look());"
            "   if (document.body.dataset.state !== 'waiting') { finished(looks); return; }"
            "   var waits = document.body.dataset.keyWaits;"
            "   document.dispatchEvent(new KeyboardEvent('keydown', {key: ' ', bubbles: true}));"
            "   (function wait() {"
            "     var state = document.body.dataset.state;"
            "     if (state === 'ended' || (state === 'waiting' && document.body.dataset.keyWaits !== waits)) step();"
            "     else setTimeout(wait, 0); })(); }"
            " step();")

    def ask_quit(self, key="q"):
        """Types Q once: the page asks, and the coach hears nothing yet."""
        shown = (self.transcript(), self.key_waits())
        ActionChains(self.driver).send_keys(key).perform()
        assert self.driver.find_element(By.ID, "quit-ask").is_displayed(), "Q did not ask first"
        assert (self.transcript(), self.key_waits()) == shown, "Q reached the coach before it was confirmed"

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).get_attribute("textContent")

    def transcript(self):
        return self.text("transcript")

    def marks(self):
        """data-focus and data-struck by "RC" cell name, for the marked cells."""
        return self.driver.execute_script(
            "var marks = {}; document.querySelectorAll('[data-focus]').forEach(function (cell) {"
            " marks[cell.dataset.cell] = [cell.dataset.focus, cell.dataset.struck || ''];"
            " }); return marks;")

    def lit(self):
        """data-focus by "RC" cell name, for the lit cells."""
        return self.driver.execute_script(
            "var lit = {}; document.querySelectorAll('[data-focus]').forEach(function (cell) {"
            " lit[cell.dataset.cell] = cell.dataset.focus; }); return lit;")

    def digits(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('[data-cell]'), function (cell) {"
            " return cell.dataset.digit; }).join('');")

    def cell(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'[data-cell="{name}"]')


def unit_cells(kind, index):
    """Cell names of a unit: ("column", c), ("row", r), ("box", (top, left)), from 1."""
    if kind == "column":
        return {f"{row}{index}" for row in range(1, 10)}
    if kind == "row":
        return {f"{index}{column}" for column in range(1, 10)}
    top, left = index
    return {f"{top + r}{left + c}" for r in range(3) for c in range(3)}


# The lights expected after a text of the narration: the texts name them.
STAGE_TEXTS = [
    (re.compile(r"^縦(\d)列目に注目してください$"), "unit column"),
    (re.compile(r"^横(\d)行目に注目してください$"), "unit row"),
    (re.compile(r"^小領域\((\d),(\d)\)に注目してください$"), "unit box"),
    (re.compile(r"^縦(\d)列目では、\((\d),(\d)\)以外では\dを入れられる場所がありません$"), "cell"),
    (re.compile(r"^横(\d)行目では、\((\d),(\d)\)以外では\dを入れられる場所がありません$"), "cell"),
    (re.compile(r"^小領域内の\((\d),(\d)\)以外では\dを入れられる場所がありません$"), "cell"),
    (re.compile(r"^\((\d),(\d)\)には、\d以外の値を入れられません$"), "cell"),
]
REPORT_TEXTS = [
    (re.compile(r"^縦(\d),(\d),(\d)列で、数字 \d の入る可能性を修正します$"), "columns"),
    (re.compile(r"^横(\d),(\d),(\d)行で、数字 \d の入る可能性を修正します$"), "rows"),
    (re.compile(r"^横(\d)行目に、\d と \d の双子があります$"), "row"),
    (re.compile(r"^縦(\d)列目に、\d と \d の双子があります$"), "column"),
    (re.compile(r"^小領域\((\d),(\d)\)に、\d と \d の双子があります$"), "box"),
]


def expected_light(transcript):
    """What the board lights at a pause, from the last texts of the transcript: the
    hint's unit (and the column too after the only-value hint's second text), its cell,
    or the area of the last report (where every struck cell must lie). None when the
    transcript's last text lights nothing."""
    lines = [line for line in transcript.split("\n") if line.strip()]
    unit = set()
    for position in range(len(lines) - 1, max(-1, len(lines) - 4), -1):
        line = lines[position]
        for pattern, kind in REPORT_TEXTS:
            found = pattern.match(line)
            if found and position == len(lines) - 1:
                numbers = [int(n) for n in found.groups()]
                if kind in ("columns", "column"):
                    area = set().union(*(unit_cells("column", n) for n in numbers))
                elif kind in ("rows", "row"):
                    area = set().union(*(unit_cells("row", n) for n in numbers))
                else:
                    area = unit_cells("box", tuple(numbers))
                return ("struck", area)
        for pattern, kind in STAGE_TEXTS:
            found = pattern.match(line)
            if not found:
                continue
            numbers = [int(n) for n in found.groups()]
            if kind == "cell":
                if position != len(lines) - 1:
                    return None
                return ("cell", {f"{numbers[-2]}{numbers[-1]}"})
            if kind == "unit box":
                unit |= unit_cells("box", tuple(numbers))
            else:
                unit |= unit_cells(kind.split()[1], numbers[0])
            # The only-value hint's second text names its column after its row.
            before = lines[position - 1] if position > 0 else ""
            first = re.match(r"^横(\d)行目に注目してください$", before)
            if first and kind == "unit column":
                unit |= unit_cells("row", int(first.group(1)))
            return ("unit", unit)
        if re.match(r"^数\dに注目してください$", line) or line.startswith("<<<") or \
                re.match(r"^(\s+\S+)+$", line):
            continue
        return None
    return None


class BrowserTest(unittest.TestCase):
    """Tests that share one browser at 1200 x 900, in Japanese."""
    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()


class PageTest(BrowserTest):
    def play(self, puzzle, keys, check_lights=False):
        """Plays the keys on the page; returns the transcript, checking the lights at
        each pause when asked."""
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, puzzle))
        self.assertEqual(page.state(), "waiting")
        for position, key in enumerate(keys):
            if check_lights:
                self.check_light(page, f"{puzzle}, before key {position}")
            # The page asks before a quit key reaches the coach: a second Q confirms.
            if key in "qQ":
                page.ask_quit(key)
            if page.press(key) == "ended":
                break
        self.assertEqual(page.state(), "ended", f"{puzzle} {keys!r}: the session did not end")
        return page.transcript()

    def check_light(self, page, where):
        expected = expected_light(page.transcript())
        lit = page.lit()
        if expected is None:
            return
        kind, cells = expected
        if kind == "struck":
            # What each struck cell lost is held against the engine's record elsewhere
            # (test_steps_drawn_from_the_record); here, where they lie.
            struck = {cell for cell, focus in lit.items() if focus == "struck"}
            self.assertTrue(struck, f"{where}: nothing struck after a report")
            self.assertLessEqual(set(lit.values()), {"unit", "confine", "struck"}, where)
            self.assertLessEqual(struck, cells, f"{where}: a struck cell outside the report's area")
        else:
            self.assertEqual(lit, {cell: kind for cell in cells}, where)

    # The transcript equals the console's standard output, byte for byte.
    def test_transcript_is_the_console_output(self):
        cases = [
            ("singles.txt", "  b  h   " + "q"),
            ("singles.txt", " h b a" + "x"),
            ("singles.txt", "a" + " "),
            ("box_line.txt", " " * 40 + "hb" + "a" + "z"),
            ("hidden_pair.txt", "b" + " " * 30 + "h" + "q"),
            ("hidden_pair.txt", "A" + "\r"),
            ("give_up.txt", " " * 6 + "H" + "a" + " "),
            ("box_pair_give_up.txt", "Ba" + " "),
            ("mixed_eliminations.txt", " " * 25 + "a" + "q"),
            ("two_fives.txt", " b " + "a" + " "),
            ("two_fives.txt", "Q"),
        ]
        for puzzle, keys in cases:
            with self.subTest(puzzle=puzzle, keys=keys):
                expected = console_transcript(os.path.join(SOURCE, "puzzles", puzzle), keys)
                self.assertEqual(self.play(puzzle, keys), expected)

    def test_lights_follow_the_texts(self):
        for puzzle in ("singles.txt", "box_line.txt", "hidden_pair.txt", "mixed_eliminations.txt"):
            with self.subTest(puzzle=puzzle):
                self.play(puzzle, " " * 60 + "q", check_lights=True)

    def test_first_hint_of_singles_lights_column_then_cell(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        self.assertEqual(page.lit(), {})
        page.press(" ")  # the first text: column 1
        column = {f"{row}1": "unit" for row in range(1, 10)}
        self.assertEqual(page.lit(), column)
        page.press(" ")  # the number 1
        self.assertEqual(page.lit(), column)
        self.assertEqual(page.cell("51").get_attribute("data-digit"), "0")
        page.press(" ")  # the cell (5,1), now holding its 1
        self.assertEqual(page.lit(), {"51": "cell"})
        self.assertEqual(page.cell("51").get_attribute("data-digit"), "1")
        self.assertEqual(page.cell("51").get_attribute("data-given"), "0")
        self.assertEqual(page.cell("16").get_attribute("data-given"), "1")

    def test_candidates_drawn_with_h(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".candidates"), [])
        page.press("h")
        # (1,1) can hold 4 and 9 at the start: the console's table says so too.
        self.assertIn("\n 49    457 ", page.transcript())
        marks = page.cell("11").find_elements(By.CSS_SELECTOR, ".candidates span")
        self.assertEqual([mark.get_attribute("textContent") for mark in marks],
                         ["", "", "", "4", "", "", "", "", "9"])
        page.press(" ")
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, ".candidates"), [])

    def test_buttons_are_the_keys(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        expected = console_transcript(os.path.join(SOURCE, "puzzles", "singles.txt"), " bh a ")
        for button in ("key-next", "key-board", "key-candidates", "key-next", "key-automatic",
                       "key-next"):
            before = page.key_waits()
            page.driver.find_element(By.ID, button).click()
            deadline = time.monotonic() + 20
            while page.state() != "ended" and page.key_waits() == before and time.monotonic() < deadline:
                time.sleep(0.01)
        self.assertEqual(page.state(), "ended")
        self.assertEqual(page.transcript(), expected)
        # The quit button on a fresh session: nothing more is written.
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        shown = page.transcript()
        page.driver.find_element(By.ID, "key-quit").click()
        self.assertEqual((page.state(), page.transcript()), ("waiting", shown))
        page.driver.find_element(By.ID, "quit-yes").click()
        page.wait_settled()
        self.assertEqual((page.state(), page.transcript()), ("ended", shown))

    def test_try_it_yourself(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        page.press(" ")
        page.press(" ")  # before the third text: the cell is (5,1)
        transcript = page.transcript()
        self.assertNotEqual(page.text("try"), "")
        for name, result in (("41", "wrong"), ("51", "right")):
            page.cell(name).click()
            self.assertEqual(page.driver.find_element(By.ID, "try").get_attribute("data-result"), result)
        # From the keyboard: arrows to the cell, Enter to pick it.
        page.cell("11").click()
        ActionChains(page.driver).send_keys("\ue015" * 4 + "\ue007").perform()
        self.assertEqual(page.driver.find_element(By.ID, "try").get_attribute("data-result"), "right")
        self.assertEqual(page.transcript(), transcript)
        page.driver.save_screenshot(os.path.join(OUTPUT, "page-try.png"))
        self.assertEqual(page.state(), "waiting")
        page.driver.find_element(By.ID, "key-next").click()
        page.wait_settled()
        self.assertIn("(5,1)以外では1を入れられる場所がありません", page.transcript())

    def test_loading(self):
        page = self.page
        page.open()
        # The first sample, with no link.
        self.assertEqual(page.digits(), puzzle_digits(SOURCE, "singles.txt").replace("0", "0"))
        grid = ("Grid 01\n" + "\n".join(
            " ".join(puzzle_digits(SOURCE, "box_line.txt")[row * 9:row * 9 + 9]) for row in range(9)))
        cases = [
            ("one line, a short line before it",
             "12345\n" + puzzle_digits(SOURCE, "hidden_pair.txt").replace("0", ".") + "\n",
             puzzle_digits(SOURCE, "hidden_pair.txt"), "1行目: マスが5個の行を飛ばしました。\n2行目の問題を使います。"),
            ("a grid", grid, puzzle_digits(SOURCE, "box_line.txt"), "2行目の問題を使います。"),
            ("a short grid, then a line", grid.split("\n", 5)[0] + "\n" +
             "\n".join(grid.split("\n")[1:4]) + "\n\n" + puzzle_digits(SOURCE, "give_up.txt") + "\n",
             puzzle_digits(SOURCE, "give_up.txt"), "2行目: 3行で終わる盤面を飛ばしました。\n6行目の問題を使います。"),
        ]
        for name, text, digits, notes in cases:
            with self.subTest(name=name):
                paste = page.driver.find_element(By.ID, "paste")
                paste.clear()
                page.driver.execute_script("arguments[0].value = arguments[1];", paste, text)
                page.driver.find_element(By.ID, "paste-start").click()
                page.wait_settled()
                self.assertEqual(page.driver.execute_script(
                    "return Array.from(document.querySelectorAll('[data-given=\"1\"]'),"
                    " function (c) { return c.dataset.cell + c.dataset.digit; }).length"),
                    81 - digits.count("0"))
                self.assertEqual(page.digits(), digits)
                self.assertEqual(page.text("load-notes"), notes + "\n")
                self.assertTrue(page.driver.find_element(By.ID, "link").get_attribute("href")
                                .endswith("#" + digits))
        # A picked file.
        page.driver.find_element(By.ID, "file").send_keys(os.path.join(SOURCE, "puzzles", "give_up.txt"))
        time.sleep(0.2)
        page.wait_settled()
        self.assertEqual(page.digits(), puzzle_digits(SOURCE, "give_up.txt"))
        # A sample.
        page.driver.execute_script("document.getElementById('sample').value = 'two_fives.txt';")
        page.driver.find_element(By.ID, "sample-start").click()
        page.wait_settled()
        self.assertEqual(page.digits(), puzzle_digits(SOURCE, "two_fives.txt"))
        self.assertIn("警告", page.text("notes"))
        # A link, "." for an empty cell.
        dotted = puzzle_digits(SOURCE, "box_line.txt").replace("0", ".")
        page.open("#" + dotted)
        self.assertEqual(page.digits(), puzzle_digits(SOURCE, "box_line.txt"))
        # The generator, while a session is open: the new one starts from its puzzle.
        for needs in ("1", "2", "3"):
            page.driver.execute_script("document.getElementById('needs').value = arguments[0];", needs)
            page.driver.find_element(By.ID, "make-start").click()
            deadline = time.monotonic() + 30
            while "\n" not in page.text("load-notes") or "…" in page.text("load-notes"):
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)
            page.wait_settled()
            digits = page.digits()
            self.assertEqual(len(digits), 81)
            self.assertEqual(page.transcript().count("初期状態"), 1)
            self.assertEqual(page.press("a"), "waiting")
            self.assertIn("＜＜数独パズル完成です＞＞", page.transcript())

    def test_no_request_and_layout(self):
        page = self.page
        self.driver.get_log("performance")
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        page.press("a")
        requests = []
        log = self.driver.get_log("performance")
        for entry in log:
            message = json.loads(entry["message"])["message"]
            # Every request of the page's document but its own load; the browser's own
            # pages (chrome://) are not the page's.
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                url = params["request"]["url"]
                if params.get("documentURL", "").startswith(PAGE_URL) and \
                        url.split("#")[0] != PAGE_URL:
                    requests.append(url)
        self.assertTrue(any(json.loads(entry["message"])["message"]["method"] ==
                            "Network.requestWillBeSent" for entry in log),
                        "the performance log saw not even the page's load")
        self.assertEqual(requests, [])
        policy = self.driver.find_element(
            By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]').get_attribute("content")
        directives = {directive.split()[0]: directive.split()[1:] for directive in policy.split("; ")}
        self.assertEqual(directives["default-src"], ["'none'"])
        self.assertNotIn("connect-src", directives)
        sources = [source for values in directives.values() for source in values]
        for allowance in ("'unsafe-inline'", "'unsafe-eval'", "'self'", "data:", "http:", "https:", "*"):
            self.assertNotIn(allowance, sources)
        problems = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(problems, [])

    def test_phone_layout_and_english(self):
        driver = start_browser(360, 740, "en-US")
        try:
            driver.set_window_size(360, 740)
            page = Page(driver)
            page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
            for key in "  ":
                page.press(key)
            width = driver.execute_script("return document.documentElement.clientWidth;")
            scroll = driver.execute_script("return document.documentElement.scrollWidth;")
            self.assertLessEqual(scroll, width, "the page scrolls sideways at 360 pixels")
            self.assertEqual(driver.find_element(By.ID, "key-next").text, "Next")
            cell = driver.find_element(By.CSS_SELECTOR, '[data-cell="11"]').size
            self.assertGreaterEqual(cell["width"], 32)
            driver.save_screenshot(os.path.join(OUTPUT, "page-360.png"))
        finally:
            driver.quit()

# The drawn steps against the engine's own record ------------------------------------------

def cell_name(cell):
    return f"{cell // 9 + 1}{cell % 9 + 1}"


def strike_records(puzzles):
    """The engine's reports and strike records of each puzzle's narration, in order."""
    run = subprocess.run([RECORDS], input="".join(p + "\n" for p in puzzles), text=True,
                         capture_output=True, check=True, timeout=60)
    return {entry["puzzle"]: entry["reports"] for entry in map(json.loads, run.stdout.splitlines())}


def record_marks(report):
    """What a report's record says the board shows: (focus, lost digits) by cell name. The
    unit: each confinement's line and box, or the twins' unit; "confine": the crossing
    cells that hold the digit, or the twins' cells; "struck": each cell that lost
    candidates, with the digits it lost."""
    kind = report["kind"]
    marks = {}

    def mark(cells, focus):
        for cell in cells:
            marks[cell_name(cell)] = (focus, "")

    def column(c):
        return [row * 9 + c for row in range(9)]

    def row(r):
        return [r * 9 + c for c in range(9)]

    def box(top, left):
        return [(top + i // 3) * 9 + left + i % 3 for i in range(9)]

    for confinement in report["confinements"]:
        line, number = confinement["line"], confinement["box"]
        mark(column(line) if kind == 1 else row(line), "unit")
        mark(box(number // 3 * 3, number % 3 * 3), "unit")
    if kind == 3:
        mark(row(report["index_a"]), "unit")
    elif kind == 4:
        mark(column(report["index_b"]), "unit")
    elif kind == 5:
        mark(box(report["index_a"], report["index_b"]), "unit")
    for confinement in report["confinements"]:
        line, number = confinement["line"], confinement["box"]
        top, left = number // 3 * 3, number % 3 * 3
        held = [k for k in range(3) if confinement["held"] & (1 << k)]
        mark([(top + k) * 9 + line if kind == 1 else line * 9 + left + k for k in held], "confine")
    for pair in report["pairs"]:
        mark(pair["cells"], "confine")
    for cell, lost in enumerate(report["lost"]):
        if lost:
            marks[cell_name(cell)] = ("struck", "".join(str(d + 1) for d in range(9) if lost & (1 << d)))
    return {name: list(mark) for name, mark in marks.items()}


REPORT_LINE = re.compile(r"(の入る可能性を修正します|の双子があります)$")


def generated_puzzles():
    """Box-line and twins puzzles from the generator, as a teacher makes them."""
    puzzles = []
    for needs in ("box-line", "twins", "both"):
        run = subprocess.run([GENERATOR, "--count", "2", "--needs", needs, "--seed", "36"],
                             capture_output=True, text=True, check=True, timeout=120)
        puzzles += [line for line in run.stdout.split() if len(line) == 81]
    return puzzles


class StepTest(BrowserTest):
    def test_steps_drawn_from_the_record(self):
        samples = [puzzle_digits(SOURCE, name) for name in sorted(os.listdir(os.path.join(SOURCE, "puzzles")))
                   if name.endswith(".txt") and name != "benchmark.txt"]
        puzzles = samples + generated_puzzles()
        records = strike_records(puzzles)
        self.assertGreater(sum(len(reports) for reports in records.values()), 20)
        for puzzle in puzzles:
            with self.subTest(puzzle=puzzle):
                self.check_steps(puzzle, records[puzzle])

    def check_steps(self, puzzle, reports):
        page = self.page
        page.open("#" + puzzle)
        # At each pause: the state, the reports told so far, whether the ending is there,
        # the marks, and each struck cell's lost digits as drawn crossed out.
        looks = page.play_looking(
            "var text = document.getElementById('transcript').textContent;"
            " var marks = {}; var crossed = [];"
            " document.querySelectorAll('[data-focus]').forEach(function (cell) {"
            "   marks[cell.dataset.cell] = [cell.dataset.focus, cell.dataset.struck || ''];"
            "   if (cell.dataset.struck) crossed.push([cell.dataset.struck, Array.from("
            "     cell.querySelectorAll('s'), function (s) { return s.textContent; }).join('')]); });"
            " return [document.body.dataset.state,"
            "   (text.match(/(の入る可能性を修正します|の双子があります)/g) || []).length,"
            "   text.indexOf('現在の局面') >= 0, marks, crossed];")
        seen = 0
        for pause, (state, told, ended, marks, crossed) in enumerate(looks):
            if told > seen:
                seen = told
                self.assertEqual(marks, record_marks(reports[told - 1]), f"report {told}, pause {pause}")
                for struck, drawn in crossed:
                    self.assertEqual(drawn, struck, f"report {told}: a lost candidate not crossed out")
            elif ended:
                self.assertEqual(marks, {}, f"a light left at the end ({state})")
        self.assertEqual(looks[-1][0], "ended")
        self.assertEqual(seen, len(reports))

    def test_same_digit_after_look_at_the_number(self):
        page = self.page
        digits = puzzle_digits(SOURCE, "singles.txt")
        page.open("#" + digits)
        page.press(" ")
        self.assertEqual(page.driver.find_elements(By.CSS_SELECTOR, "[data-same]"), [])
        page.press(" ")  # 数1に注目してください
        same = page.driver.execute_script(
            "return Array.from(document.querySelectorAll('[data-same]'), function (c) {"
            " return c.dataset.cell; }).sort();")
        ones = sorted(f"{cell // 9 + 1}{cell % 9 + 1}" for cell, digit in enumerate(digits) if digit == "1")
        self.assertEqual(same, ones)


# The hint card, the layout, the keys and the endings ---------------------------------------

def current_hint_lines(transcript):
    """The transcript's lines of what the coach told last: the stages of the hint so far,
    a report or the advanced-puzzle text, the closing text; none before the first."""
    lines = transcript.split("\n")
    if "現在の局面は以下のとおりです" in lines:
        at = lines.index("現在の局面は以下のとおりです")
        return [line for line in lines[:at] if line.strip()][-1:]
    filled = [line for line in lines if line.strip()]
    if filled and (REPORT_LINE.search(filled[-1]) or filled[-1] == "＜＜上級問題です＞＞"):
        return filled[-1:]
    block = lines[len(lines) - lines[::-1].index(""):] if "" in lines else lines
    block = [line for line in block if line.strip()]
    if not block or not re.search(r"に注目してください$", block[0]):
        return []
    return block


class CardTest(unittest.TestCase):
    def test_card_and_board_in_view_at_every_pause_on_a_phone(self):
        driver = start_browser(360, 740, "ja")
        try:
            page = Page(driver)
            for puzzle in ("singles.txt", "box_line.txt", "hidden_pair.txt"):
                page.open("#" + puzzle_digits(SOURCE, puzzle))
                looks = page.play_looking(
                    "document.getElementById('board').scrollIntoView();"
                    " var outside = ['board', 'hint', 'key-next'].filter(function (id) {"
                    "   var box = document.getElementById(id).getBoundingClientRect();"
                    "   return !(box.top >= -0.5 && box.left >= 0 && box.bottom <= innerHeight + 0.5"
                    "            && box.right <= document.documentElement.clientWidth + 0.5"
                    "            && box.height > 0); });"
                    " return [document.body.dataset.state, outside,"
                    "   document.documentElement.scrollWidth,"
                    "   Array.from(document.querySelectorAll('#hint-coach p'), function (p) {"
                    "     return p.textContent; }),"
                    "   document.getElementById('transcript').textContent];")
                self.assertGreater(len(looks), 20)
                for pause, (state, outside, width, shown, transcript) in enumerate(looks):
                    where = f"{puzzle}, pause {pause} ({state})"
                    if state == "waiting":
                        self.assertEqual(outside, [], f"{where}: out of view")
                    self.assertLessEqual(width, 360, where)
                    self.assertEqual(shown, current_hint_lines(transcript), where)
                self.assertEqual(page.state(), "ended", puzzle)
            # The sizes a finger and an eye need at 360 pixels.
            page.open("#" + puzzle_digits(SOURCE, "box_line.txt"))
            page.press("h")
            sizes = driver.execute_script(
                "var cell = document.querySelector('[data-cell]').getBoundingClientRect();"
                " var mark = document.querySelector('.candidates span');"
                " var buttons = Array.from(document.querySelectorAll('button:not(.term)'))"
                "   .filter(function (b) { return b.offsetParent !== null; })"
                "   .map(function (b) { return b.getBoundingClientRect().height; });"
                " return [cell.width, parseFloat(getComputedStyle(mark).fontSize), Math.min.apply(null, buttons)];")
            self.assertGreaterEqual(sizes[0], 36)
            self.assertGreaterEqual(sizes[1], 11)
            self.assertGreaterEqual(sizes[2], 44)
            # The log is folded on a phone.
            self.assertFalse(driver.find_element(By.ID, "log").get_property("open"))
        finally:
            driver.quit()

    def test_english_plain_words(self):
        driver = start_browser(1200, 900, "en-US")
        try:
            page = Page(driver)
            page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
            page.press(" ")
            page.press(" ")
            page.press(" ")
            self.assertEqual(page.text("hint-plain"),
                             "Look at column 1. Look at the digit 1: where can it still go?"
                             " In column 1, only (5,1) can hold a 1.")
            self.assertTrue(driver.find_element(By.ID, "log").get_property("open"))
            page.open("#" + puzzle_digits(SOURCE, "box_line.txt"))
            while page.state() == "waiting" and "修正します" not in page.text("hint-coach"):
                page.press(" ")
            self.assertRegex(page.text("hint-plain"), r"^In (column|row|the box) .* goes from ")
            # One more puzzle, in the singular.
            paste = driver.find_element(By.ID, "paste")
            driver.execute_script("arguments[0].value = arguments[1];", paste,
                                  puzzle_digits(SOURCE, "singles.txt") + "\n" + puzzle_digits(SOURCE, "box_line.txt") + "\n")
            driver.find_element(By.ID, "paste-start").click()
            page.wait_settled()
            self.assertEqual(page.text("load-notes"), "Taking the puzzle on line 1.\n1 more puzzle follows it.\n")
        finally:
            driver.quit()


class SessionTest(BrowserTest):
    def test_space_continues_after_a_try(self):
        page = self.page
        for how in ("mouse", "keyboard"):
            with self.subTest(how=how):
                page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
                page.press(" ")
                page.press(" ")
                if how == "mouse":
                    page.cell("51").click()
                else:
                    page.cell("11").click()
                    ActionChains(page.driver).send_keys("\ue015" * 4 + "\ue007").perform()
                self.assertEqual(page.driver.find_element(By.ID, "try").get_attribute("data-result"), "right")
                page.press(" ")  # with the focus on the cell
                self.assertIn("(5,1)以外では1を入れられる場所がありません", page.transcript())

    def test_terms_open_the_glossary(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        page.press(" ")
        self.assertFalse(page.driver.find_element(By.ID, "glossary").get_property("open"))
        term = page.driver.find_element(By.CSS_SELECTOR, '#hint [data-term="縦"]')
        term.send_keys("\ue007")  # Enter on the term, from the keyboard
        self.assertTrue(page.driver.find_element(By.ID, "glossary").get_property("open"))
        focused = page.driver.switch_to.active_element
        self.assertEqual(focused.get_attribute("data-entry"), "縦")
        self.assertTrue(focused.is_displayed())
        self.assertIn("列", focused.find_element(By.XPATH, "following-sibling::dd").text)
        self.assertEqual(page.state(), "waiting")

    def test_quit_asks_first(self):
        page = self.page
        page.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        page.press(" ")
        for cancel in ("x", "button"):
            with self.subTest(cancel=cancel):
                page.ask_quit("q")
                shown = page.transcript()
                if cancel == "button":
                    page.driver.find_element(By.ID, "quit-no").click()
                else:
                    ActionChains(page.driver).send_keys(cancel).perform()
                self.assertFalse(page.driver.find_element(By.ID, "quit-ask").is_displayed())
                self.assertEqual((page.state(), page.transcript()), ("waiting", shown))
        page.ask_quit("Q")
        self.assertEqual(page.press("Q"), "ended")
        self.assertEqual(page.driver.find_element(By.ID, "end").get_attribute("data-ending"), "quit")

    def test_end_card_in_each_ending(self):
        page = self.page
        for puzzle, ending in (("singles.txt", "solved"), ("give_up.txt", "stopped")):
            with self.subTest(puzzle=puzzle):
                page.open("#" + puzzle_digits(SOURCE, puzzle))
                page.press("a")
                end = page.driver.find_element(By.ID, "end")
                self.assertTrue(end.is_displayed())
                self.assertEqual(end.get_attribute("data-ending"), ending)
                self.assertEqual(page.marks(), {})
                self.assertEqual(page.driver.find_element(By.ID, "show-solution").is_displayed(),
                                 ending == "stopped")
                self.assertTrue(page.driver.find_element(By.ID, "another").is_displayed())
                page.press(" ")
                self.assertEqual(page.state(), "ended")
                self.assertTrue(end.is_displayed())
        # The solution fills the empty cells, set apart from the coach's digits.
        coach = page.digits()
        page.driver.find_element(By.ID, "show-solution").click()
        solution = page.driver.execute_script(
            "return Array.from(document.querySelectorAll('[data-cell]'), function (c) {"
            " return c.textContent + (c.dataset.solution ? '*' : ''); });")
        self.assertEqual(len(solution), 81)
        for cell, (placed, shown) in enumerate(zip(coach, solution)):
            if placed != "0":
                self.assertEqual(shown, placed, cell)
            else:
                self.assertRegex(shown, r"^[1-9]\*$", cell)
        grid = [int(shown[0]) for shown in solution]
        for unit in range(9):
            self.assertEqual(sorted(grid[unit * 9:unit * 9 + 9]), list(range(1, 10)))
            self.assertEqual(sorted(grid[unit::9]), list(range(1, 10)))


# Inputs that must leave the page alive ------------------------------------------------------

class InputTest(BrowserTest):
    def paste(self, text):
        """Starts the pasted text; the seconds from the click to the first pause drawn."""
        driver = self.driver
        started = driver.execute_script(
            "document.getElementById('paste').value = arguments[0];"
            " var started = performance.now();"
            " document.getElementById('paste-start').click(); return started;", text)
        self.page.wait_settled()
        return (self.page.driver.execute_script(
            "var marks = performance.getEntriesByName('masumekuri-key-wait');"
            " return marks[marks.length - 1].startTime;") - started) / 1000

    def test_many_skipped_lines_are_quick_and_few_notes(self):
        page = self.page
        page.open()
        seconds = self.paste("12 34 56\n" * 10000 + puzzle_digits(SOURCE, "box_line.txt") + "\n")
        self.assertLess(seconds, 1.0)
        self.assertEqual(page.digits(), puzzle_digits(SOURCE, "box_line.txt"))
        notes = page.text("load-notes").split("\n")
        self.assertEqual(notes[0], "1行目: マスが6個の行を飛ばしました。")
        self.assertIn("ほかに9970件あります。", notes)
        self.assertEqual(notes[-2], "10001行目の問題を使います。")
        self.assertLess(len(notes), 40)

    def test_large_file_leaves_the_page_working(self):
        page = self.page
        page.open()
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
            file.write("1234 5678 mark\n" * (25 * 1024 * 1024 // 15))
            file.write(puzzle_digits(SOURCE, "hidden_pair.txt") + "\n")
            path = file.name
        try:
            page.driver.find_element(By.ID, "file").send_keys(path)
            deadline = time.monotonic() + 120
            while page.digits() != puzzle_digits(SOURCE, "hidden_pair.txt"):
                self.assertLess(time.monotonic(), deadline, "the large file was never read")
                time.sleep(0.1)
            page.wait_settled()
            self.assertEqual(page.state(), "waiting")
        finally:
            os.unlink(path)
        # And the page still starts what it is given.
        self.paste(puzzle_digits(SOURCE, "singles.txt"))
        self.assertEqual((page.state(), page.digits()), ("waiting", puzzle_digits(SOURCE, "singles.txt")))

    def test_bad_links_show_a_note_and_the_sample(self):
        page = self.page
        for fragment in ("#%", "#%E3%81", "#" + "0" * 80 + "%", "#123"):
            with self.subTest(fragment=fragment):
                self.assertEqual(page.open(fragment), "waiting")
                self.assertEqual(page.digits(), puzzle_digits(SOURCE, "singles.txt"))
                self.assertEqual(page.text("load-notes"),
                                 "リンクの問題は81マスではありません。\n1行目の問題を使います。\n")

    def test_double_starts(self):
        page = self.page
        page.open()
        page.driver.execute_script(
            "for (var i = 0; i < 1000; i++) {"
            "  document.getElementById('sample-start').click();"
            "  document.getElementById('sample-start').click(); }")
        page.wait_settled()
        # One session at a time, the module alive: a thousand more, one after another.
        done = page.driver.execute_async_script(
            "var finished = arguments[arguments.length - 1]; var left = 300;"
            " function next() {"
            "   if (left-- === 0) { finished(document.body.dataset.state); return; }"
            "   document.getElementById('sample-start').click();"
            "   document.getElementById('sample-start').click();"
            "   setTimeout(next, 0); }"
            " next();")
        self.assertIn(done, ("waiting", "working"))
        page.wait_settled()
        self.assertEqual(page.state(), "waiting")
        self.assertEqual(page.press(" "), "waiting")
        problems = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(problems, [])


# Dark scheme --------------------------------------------------------------------------------

CONTRAST_SCRIPT = """
function luminance(color) {
  var parts = color.match(/[\\d.]+/g).map(Number);
  var channels = parts.slice(0, 3).map(function (c) {
    c /= 255; return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); });
  return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
}
function background(element) {
  for (; element; element = element.parentElement) {
    var color = getComputedStyle(element).backgroundColor;
    var alpha = color.match(/[\\d.]+/g).map(Number)[3];
    if (alpha === undefined || alpha > 0) return color;
  }
  return 'rgb(255, 255, 255)';
}
var low = [];
document.querySelectorAll('body *').forEach(function (element) {
  if (element.offsetParent === null && element !== document.body) return;
  var text = Array.from(element.childNodes).some(function (node) {
    return node.nodeType === 3 && node.textContent.trim() !== ''; });
  if (!text) return;
  var a = luminance(getComputedStyle(element).color);
  var b = luminance(background(element));
  var ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  if (ratio < 4.5) low.push((element.id || element.tagName) + ' ' + (element.dataset.cell || '') + ' ' + ratio.toFixed(2));
});
return [luminance(getComputedStyle(document.body).backgroundColor), low];
"""


class SchemeTest(unittest.TestCase):
    def test_contrast_in_both_schemes(self):
        for scheme in ("light", "dark"):
            for width, height in ((360, 740), (1200, 900)):
                with self.subTest(scheme=scheme, width=width):
                    driver = start_browser(width, height, "ja")
                    try:
                        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                        page = Page(driver)
                        page.open("#" + puzzle_digits(SOURCE, "box_line.txt"))
                        while page.state() == "waiting" and "修正します" not in page.text("hint-coach"):
                            page.press(" ")
                        page.press("h")
                        driver.execute_script("document.getElementById('board').scrollIntoView();")
                        driver.save_screenshot(os.path.join(OUTPUT, f"page-report-{width}-{scheme}.png"))
                        body, low = driver.execute_script(CONTRAST_SCRIPT)
                        self.assertEqual(low, [])
                        if scheme == "dark":
                            self.assertLess(body, 0.05)
                        else:
                            self.assertGreater(body, 0.8)
                    finally:
                        driver.quit()



if __name__ == "__main__":
    unittest.main(verbosity=2)
