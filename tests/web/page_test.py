"""The coach's page in a real browser (headless Chromium through WebDriver), against the
console coach itself: the transcript, the lit cells, loading, the try, requests and
layout. Run with Debian's python3 (python3-selenium, chromium-driver):

    /usr/bin/python3 tests/web/page_test.py PAGE CONSOLE-BINARY SOURCE-DIR OUTPUT-DIR

OUTPUT-DIR receives the screenshots: page-360.png (a phone, the first hint's column lit)
and page-try.png (1200 x 900, a right try)."""
import json
import os
import re
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import console_run, start_browser

PAGE, CONSOLE, SOURCE, OUTPUT = (os.path.abspath(argument) for argument in sys.argv[1:5])
del sys.argv[1:5]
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

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).get_attribute("textContent")

    def transcript(self):
        return self.text("transcript")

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


def puzzle_digits(name):
    with open(os.path.join(SOURCE, "puzzles", name), encoding="ascii") as file:
        return "".join(character for character in file.read() if character.isdigit())[:81]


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


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def play(self, puzzle, keys, check_lights=False):
        """Plays the keys on the page; returns the transcript, checking the lights at
        each pause when asked."""
        page = self.page
        page.open("#" + puzzle_digits(puzzle))
        self.assertEqual(page.state(), "waiting")
        for position, key in enumerate(keys):
            if check_lights:
                self.check_light(page, f"{puzzle}, before key {position}")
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
            self.assertTrue(lit, f"{where}: nothing struck after a report")
            self.assertEqual(set(lit.values()), {"struck"}, where)
            self.assertLessEqual(set(lit), cells, f"{where}: a struck cell outside the report's area")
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
        page.open("#" + puzzle_digits("singles.txt"))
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
        self.assertEqual(page.cell("51").get_attribute("data-given"), "no")
        self.assertEqual(page.cell("16").get_attribute("data-given"), "yes")

    def test_candidates_drawn_with_h(self):
        page = self.page
        page.open("#" + puzzle_digits("singles.txt"))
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
        page.open("#" + puzzle_digits("singles.txt"))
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
        page.open("#" + puzzle_digits("singles.txt"))
        shown = page.transcript()
        page.driver.find_element(By.ID, "key-quit").click()
        page.wait_settled()
        self.assertEqual((page.state(), page.transcript()), ("ended", shown))

    def test_try_it_yourself(self):
        page = self.page
        page.open("#" + puzzle_digits("singles.txt"))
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
        self.assertEqual(page.digits(), puzzle_digits("singles.txt").replace("0", "0"))
        grid = ("Grid 01\n" + "\n".join(
            " ".join(puzzle_digits("box_line.txt")[row * 9:row * 9 + 9]) for row in range(9)))
        cases = [
            ("one line, a short line before it",
             "12345\n" + puzzle_digits("hidden_pair.txt").replace("0", ".") + "\n",
             puzzle_digits("hidden_pair.txt"), "1行目: マスが5個の行を飛ばしました。\n2行目の問題を使います。"),
            ("a grid", grid, puzzle_digits("box_line.txt"), "2行目の問題を使います。"),
            ("a short grid, then a line", grid.split("\n", 5)[0] + "\n" +
             "\n".join(grid.split("\n")[1:4]) + "\n\n" + puzzle_digits("give_up.txt") + "\n",
             puzzle_digits("give_up.txt"), "2行目: 3行で終わる盤面を飛ばしました。\n6行目の問題を使います。"),
        ]
        for name, text, digits, notes in cases:
            with self.subTest(name=name):
                paste = page.driver.find_element(By.ID, "paste")
                paste.clear()
                page.driver.execute_script("arguments[0].value = arguments[1];", paste, text)
                page.driver.find_element(By.ID, "paste-start").click()
                page.wait_settled()
                self.assertEqual(page.driver.execute_script(
                    "return Array.from(document.querySelectorAll('[data-given=yes]'),"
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
        self.assertEqual(page.digits(), puzzle_digits("give_up.txt"))
        # A sample.
        page.driver.execute_script("document.getElementById('sample').value = 'two_fives.txt';")
        page.driver.find_element(By.ID, "sample-start").click()
        page.wait_settled()
        self.assertEqual(page.digits(), puzzle_digits("two_fives.txt"))
        self.assertIn("警告", page.text("notes"))
        # A link, "." for an empty cell.
        dotted = puzzle_digits("box_line.txt").replace("0", ".")
        page.open("#" + dotted)
        self.assertEqual(page.digits(), puzzle_digits("box_line.txt"))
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
        page.open("#" + puzzle_digits("singles.txt"))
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
            page.open("#" + puzzle_digits("singles.txt"))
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
