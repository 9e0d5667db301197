"""The page's play mode in a real browser (headless Chromium through WebDriver): a whole
game by keys, the hint for a part-played board against the console coach's first hint for
the same board, a wrong digit named first, reload and address, and a file of 300 puzzles.
Run with Debian's python3 (python3-selenium, chromium-driver):

    /usr/bin/python3 tests/web/play_test.py PAGE CONSOLE-BINARY SOURCE-DIR OUTPUT-DIR

OUTPUT-DIR receives the screenshots play-360.png and play-1200.png (a hint shown)."""
import os
import re
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import console_run, puzzle_digits, start_browser

PAGE, CONSOLE, SOURCE, OUTPUT = (os.path.abspath(argument) for argument in sys.argv[1:5])
del sys.argv[1:5]
PAGE_URL = "file://" + PAGE


def solve(board):
    """The first solution of 81 digits by plain backtracking, or None."""
    cells = [int(digit) for digit in board]

    def allowed(cell, digit):
        row, column = divmod(cell, 9)
        top, left = row - row % 3, column - column % 3
        for i in range(9):
            if cells[row * 9 + i] == digit or cells[i * 9 + column] == digit or \
                    cells[(top + i // 3) * 9 + left + i % 3] == digit:
                return False
        return True

    def search():
        empty = [cell for cell in range(81) if cells[cell] == 0]
        if not empty:
            return True
        best = min(empty, key=lambda cell: sum(allowed(cell, d) for d in range(1, 10)))
        for digit in range(1, 10):
            if allowed(best, digit):
                cells[best] = digit
                if search():
                    return True
        cells[best] = 0
        return False

    return "".join(map(str, cells)) if search() else None


# The third text of a hint names its cell and digit; the closing texts end the narration.
PLACEMENTS = [
    re.compile(r"^縦\d列目では、\((\d),(\d)\)以外では(\d)を入れられる場所がありません$"),
    re.compile(r"^横\d行目では、\((\d),(\d)\)以外では(\d)を入れられる場所がありません$"),
    re.compile(r"^小領域内の\((\d),(\d)\)以外では(\d)を入れられる場所がありません$"),
    re.compile(r"^\((\d),(\d)\)には、(\d)以外の値を入れられません$"),
]
ENDINGS = ("＜＜数独パズル完成です＞＞", "私も何処に置いたらよいのかわからないのでヒントが出せません。ごめんなさい")


def console_lines(board):
    """The console coach on `board` in automatic mode: the lines of its narration after
    the first board, up to its closing text."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
        file.write(board + "\n")
    try:
        output = console_run(CONSOLE, file.name, "a", last_key=" ")[0].decode("cp932")
    finally:
        os.unlink(file.name)
    lines = [line.strip() for line in output.split("\n") if line.strip()]
    # After the banner, its key line, 初期状態 and the nine rows of the first board.
    start = lines.index("初期状態") + 10
    end = next(position for position, line in enumerate(lines) if line in ENDINGS)
    return lines[start:end + 1]


def first_hint_lines(board):
    """The console's first hint for `board`: its lines up to its placement, or to the
    closing text."""
    lines = console_lines(board)
    for position, line in enumerate(lines):
        if any(pattern.match(line) for pattern in PLACEMENTS) or line in ENDINGS:
            return lines[:position + 1]
    raise AssertionError("no hint")


def narrated_boards(givens):
    """The boards the coach goes through on `givens`: after 0, 1, 2 ... placements, each
    with whether its next hint needs an elimination."""
    boards = []
    board = list(givens)
    advanced = False
    for line in console_lines(givens):
        if line.startswith("＜＜上級問題です＞＞"):
            advanced = True
        for pattern in PLACEMENTS:
            found = pattern.match(line)
            if found:
                boards.append(("".join(board), advanced))
                row, column, digit = (int(n) for n in found.groups())
                board[(row - 1) * 9 + column - 1] = str(digit)
                advanced = False
    boards.append(("".join(board), advanced))
    return boards


class Play:
    def __init__(self, driver):
        self.driver = driver

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def open(self, fragment):
        self.driver.get("about:blank")
        self.driver.get(PAGE_URL + fragment)
        self.wait(lambda: self.script("return document.body.dataset.mode === 'play' ||"
                                      " document.body.dataset.state === 'waiting'"))

    def wait(self, condition, timeout=20):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("the page did not come to it")
            time.sleep(0.01)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def control(self, key, shift=False):
        """Ctrl (and Shift) held down over `key`."""
        chain = ActionChains(self.driver).key_down(Keys.CONTROL)
        if shift:
            chain = chain.key_down(Keys.SHIFT)
        chain = chain.send_keys(key)
        if shift:
            chain = chain.key_up(Keys.SHIFT)
        chain.key_up(Keys.CONTROL).perform()

    def cells(self, name):
        """One data- attribute of every cell, "" where it is absent."""
        return self.script(
            "var name = arguments[0];"
            " return Array.from(document.querySelectorAll('[data-cell]'), function (cell) {"
            " return cell.dataset[name] || ''; });", name)

    def board(self):
        return "".join(self.cells("digit"))

    def selected(self):
        return self.cells("selected").index("1")

    def go(self, cell):
        """Arrow keys from the chosen cell to `cell`."""
        row, column = divmod(self.selected(), 9)
        to_row, to_column = divmod(cell, 9)
        keys = (Keys.DOWN if to_row > row else Keys.UP) * abs(to_row - row) + \
            (Keys.RIGHT if to_column > column else Keys.LEFT) * abs(to_column - column)
        if keys:
            self.keys(keys)
        assert self.selected() == cell

    def card_lines(self):
        lines = self.script(
            "return Array.from(document.querySelectorAll('#hint-coach p'), function (p) {"
            " return p.textContent; }).join('\\n');")
        return [line.strip() for line in lines.split("\n") if line.strip()]

    def hint_lines(self):
        """Asks for the hint until all its texts have been shown; returns their lines, each
        once (a text that the card adds to the lines before it, or one in their place),
        and how many texts the hint had."""
        lines = []
        shown = []
        card = self.driver.find_element(By.ID, "hint")
        while not lines or card.get_attribute("data-shown") != card.get_attribute("data-texts"):
            self.keys("?")
            now = self.card_lines()
            lines += now[len(shown):] if now[:len(shown)] == shown else now
            shown = now
        return lines, int(card.get_attribute("data-texts"))


class PlayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()
        cls.play = Play(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.driver.get(PAGE_URL)
        self.driver.execute_script("localStorage.clear();")

    def test_whole_game_by_keys(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "singles.txt")
        solution = solve(givens)
        play.open("#" + givens)
        self.assertEqual(play.script("return document.body.dataset.mode"), "coach")
        play.driver.find_element(By.ID, "mode-play").click()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        self.assertEqual(play.cells("given"), ["1" if d != "0" else "0" for d in givens])
        empty = [cell for cell in range(81) if givens[cell] == "0"]
        first, second = empty[0], empty[1]
        play.driver.find_element(By.CSS_SELECTOR, '[data-cell="11"]').click()
        # Marks: M, then digits toggle marks; a digit written takes its mark from the peers.
        play.go(first)
        play.keys("m", "4", "9", "2", "2")
        self.assertEqual(play.cells("marks")[first], "49")
        play.go(second)
        play.keys("m", "4")
        self.assertEqual(play.cells("digit")[second], "4")
        shared = first // 9 == second // 9 or first % 9 == second % 9 or \
            (first // 27, first % 9 // 3) == (second // 27, second % 9 // 3)
        self.assertEqual(play.cells("marks")[first], "9" if shared else "49")
        self.assertEqual(play.cells("by")[second], "learner")
        # A conflict at once: the digit of a given in the same row.
        row_given = next(cell for cell in range(second // 9 * 9, second // 9 * 9 + 9) if givens[cell] != "0")
        play.keys(Keys.BACKSPACE, givens[row_given])
        conflicts = play.cells("conflict")
        self.assertEqual(conflicts[second], "1")
        self.assertEqual(conflicts[row_given], "1")
        # Undo to the start, and redo it all.
        steps = []
        while play.script("return !document.getElementById('undo').disabled"):
            steps.append(play.board() + "".join(play.cells("marks")))
            play.control("z")
        self.assertEqual(play.board(), givens)
        self.assertEqual(play.cells("marks"), [""] * 81)
        self.assertEqual(len(steps), 7)
        for expected in reversed(steps):
            play.control("y")
            self.assertEqual(play.board() + "".join(play.cells("marks")), expected)
        play.control("z")
        play.control("z", shift=True)
        self.assertEqual(play.board() + "".join(play.cells("marks")), steps[0])
        # Check: nothing marked until asked, then the wrong digit only.
        play.go(second)
        wrong = str(int(solution[second]) % 9 + 1)
        play.keys(Keys.DELETE, wrong)
        self.assertEqual(play.cells("wrong"), [""] * 81)
        play.keys("c")
        self.assertEqual([cell for cell, mark in enumerate(play.cells("wrong")) if mark], [second])
        # Solved: every empty cell written, by keys.
        for cell in empty:
            play.go(cell)
            play.keys(solution[cell])
        self.assertEqual(play.board(), solution)
        self.assertEqual(play.script("return document.body.dataset.solved"), "1")
        status = play.driver.find_element(By.ID, "play-status").text
        self.assertRegex(status, r"^完成です！ かかった時間は\d+:\d\d、ヒントは0回でした。$")

    def test_fill_candidates_and_the_marks_setting(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "box_line.txt")
        solution = solve(givens)
        play.open("#" + givens + "/" + givens)
        play.driver.find_element(By.ID, "play-fill").click()

        def candidates(cell):
            row, column = divmod(cell, 9)
            seen = {givens[other] for other in range(81)
                    if other // 9 == row or other % 9 == column or
                    (other // 27, other % 9 // 3) == (cell // 27, column // 3)}
            return "".join(d for d in "123456789" if d not in seen)

        marks = play.cells("marks")
        self.assertEqual(marks, [candidates(cell) if givens[cell] == "0" else "" for cell in range(81)])
        # With the setting off, a digit written leaves its peers' marks alone.
        play.driver.find_element(By.ID, "auto-marks").click()
        cell = next(cell for cell in range(81) if givens[cell] == "0")
        play.go(cell)
        play.keys(solution[cell])
        self.assertEqual([m for other, m in enumerate(play.cells("marks")) if other != cell],
                         [m for other, m in enumerate(marks) if other != cell])
        play.driver.refresh()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        self.assertFalse(play.driver.find_element(By.ID, "auto-marks").is_selected())
        # The whole fill is one step.
        play.control("z")
        play.control("z")
        self.assertEqual(play.cells("marks"), [""] * 81)

    def test_modes_keep_the_board(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "singles.txt")
        solution = solve(givens)
        play.open("#" + givens)
        for _ in range(3):  # the first hint, to its cell (5,1), which now holds its 1
            waits = play.script("return Number(document.body.dataset.keyWaits)")
            play.keys(" ")
            play.wait(lambda: play.script("return Number(document.body.dataset.keyWaits)") > waits)
        play.driver.find_element(By.ID, "mode-play").click()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        self.assertEqual(play.driver.find_element(By.ID, "mode-now").text, "いまは：自分で解く")
        self.assertEqual((play.cells("digit")[36], play.cells("by")[36], play.cells("given")[36]),
                         ("1", "coach", "0"))
        learner = next(cell for cell in range(81) if givens[cell] == "0" and cell != 36)
        play.go(learner)
        play.keys(solution[learner])
        coached = play.board()
        # Coached from here: the console's narration on the board as it stands.
        play.keys("P")
        play.wait(lambda: play.script("return document.body.dataset.state") == "waiting")
        self.assertEqual(play.script("return document.body.dataset.mode"), "coach")
        self.assertEqual(play.board(), coached)
        self.assertIn("初期状態", play.driver.find_element(By.ID, "transcript").get_attribute("textContent"))
        # And back: the givens stay the puzzle's, the learner's digit the learner's.
        play.driver.find_element(By.ID, "mode-play").click()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        self.assertEqual(play.cells("given"), ["1" if d != "0" else "0" for d in givens])
        self.assertEqual((play.cells("by")[learner], play.cells("by")[36]), ("learner", "coach"))

    def test_hint_is_the_console_first_hint(self):
        play = self.play
        cases = []
        for name in ("singles.txt", "box_line.txt", "hidden_pair.txt", "mixed_eliminations.txt",
                     "give_up.txt"):
            boards = narrated_boards(puzzle_digits(SOURCE, name))
            advanced = [board for board, needs in boards if needs]
            cases += [(name, 0, boards[0][0]), (name, len(boards) // 2, boards[len(boards) // 2][0])]
            cases += [(name, "advanced", board) for board in advanced[:2]]
        kinds = set()
        for name, where, board in cases:
            with self.subTest(puzzle=name, board=where):
                givens = puzzle_digits(SOURCE, name)
                play.open("#" + givens + "/" + board)
                expected = first_hint_lines(board)
                lines, texts = play.hint_lines()
                self.assertEqual(lines, expected)
                reports = sum(1 for line in expected if "可能性を修正します" in line or "双子があります" in line)
                kinds |= {"box-line" for line in expected if "可能性を修正します" in line}
                kinds |= {"twins" for line in expected if "双子があります" in line}
                if expected[-1] not in ENDINGS:
                    self.assertEqual(texts, 3 + reports)
                    # The hint changes nothing: the board and the marks are the learner's.
                    self.assertEqual(play.board(), board)
        self.assertEqual(kinds, {"box-line", "twins"})

    def test_hint_lights(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "singles.txt")
        play.open("#" + givens + "/" + givens)
        play.keys("?")  # the console: column 1 first
        lit = play.cells("focus")
        self.assertEqual({cell for cell in range(81) if lit[cell]}, {row * 9 for row in range(9)})
        play.keys("?")  # the number 1: every 1 on the board
        same = play.cells("same")
        self.assertEqual({cell for cell in range(81) if same[cell]},
                         {cell for cell in range(81) if givens[cell] == "1"})
        play.keys("?")  # the cell (5,1)
        self.assertEqual([cell for cell, focus in enumerate(play.cells("focus")) if focus], [36])
        play.driver.set_window_size(1200, 900)
        play.driver.save_screenshot(os.path.join(OUTPUT, "play-1200.png"))
        # A box-line step and a twins step: lit as the coach lights the same step.
        for name in ("box_line.txt", "hidden_pair.txt"):
            givens = puzzle_digits(SOURCE, name)
            board = next(board for board, needs in narrated_boards(givens) if needs)
            play.open("#" + board)  # the coach on that board: its first key gives the report
            waits = play.script("return Number(document.body.dataset.keyWaits)")
            play.keys(" ")
            play.wait(lambda: play.script("return Number(document.body.dataset.keyWaits)") > waits)
            coach = [play.cells(name) for name in ("focus", "struck", "same")]
            self.assertTrue(any(coach[1]), name)
            play.open("#" + givens + "/" + board)
            play.keys("?")
            self.assertEqual([play.cells(name) for name in ("focus", "struck", "same")], coach, name)

    def test_wrong_digit_named_first(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "box_line.txt")
        solution = solve(givens)
        board = list(solution)
        empty = [cell for cell in range(81) if givens[cell] == "0"]
        for cell in empty[20:]:
            board[cell] = "0"
        wrong = empty[7]
        board[wrong] = str(int(solution[wrong]) % 9 + 1)
        play.open("#" + givens + "/" + "".join(board))
        lines, texts = play.hint_lines()
        self.assertEqual((lines, texts), ([f"({wrong // 9 + 1},{wrong % 9 + 1})の数字がちがいます。"], 1))
        self.assertEqual([cell for cell, mark in enumerate(play.cells("wrong")) if mark], [wrong])
        self.assertEqual(play.cells("focus")[wrong], "cell")
        # Cleared, the hint is the coach's again.
        play.go(wrong)
        play.keys(Keys.DELETE)
        board[wrong] = "0"
        self.assertEqual(play.hint_lines()[0], first_hint_lines("".join(board)))

    def test_reload_and_address(self):
        play = self.play
        givens = puzzle_digits(SOURCE, "hidden_pair.txt")
        solution = solve(givens)
        empty = [cell for cell in range(81) if givens[cell] == "0"]
        play.open("#" + givens + "/" + givens)
        history = play.script("return history.length")
        play.go(empty[0])
        play.keys(solution[empty[0]])
        play.go(empty[1])
        play.keys("m", "1", "2", "m")
        play.go(empty[2])
        play.keys(solution[empty[2]])
        written = (play.board(), play.cells("marks"))
        play.control("z")
        board = play.board()
        marks = play.cells("marks")
        self.assertEqual((board[empty[0]], board[empty[2]], marks[empty[1]]), (solution[empty[0]], "0", "12"))
        hash_ = play.script("return location.hash")
        self.assertEqual(hash_, "#" + givens + "/" + board)
        self.assertEqual(play.script("return history.length"), history)
        play.driver.refresh()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        self.assertEqual((play.board(), play.cells("marks")), (board, marks))
        # Undo and redo survive the reload.
        play.control("z")
        self.assertEqual(play.cells("marks")[empty[1]], "1")
        play.control("y")
        play.control("y")
        self.assertEqual((play.board(), play.cells("marks")), written)
        play.control("z")
        # The address alone, with nothing kept: the same digits.
        play.script("localStorage.clear();")
        play.open(hash_)
        self.assertEqual(play.board(), board)
        self.assertEqual(play.cells("by")[empty[0]], "learner")
        # Back to the coach: the address is the puzzle the coach narrates.
        play.keys("p")
        play.wait(lambda: play.script("return document.body.dataset.state") == "waiting")
        self.assertEqual(play.script("return document.body.dataset.mode"), "coach")
        self.assertEqual(play.script("return location.hash"), "#" + board)
        # A teacher's link opens at the coach's first pause.
        play.open("#" + givens)
        self.assertEqual(play.script("return [document.body.dataset.mode, document.body.dataset.state]"),
                         ["coach", "waiting"])

    def test_file_of_300_puzzles(self):
        play = self.play
        path = os.path.join(SOURCE, "puzzles", "benchmark.txt")
        with open(path, encoding="ascii") as file:
            puzzles = [line.strip().replace(".", "0") for line in file if len(line.strip()) >= 81]
        self.assertEqual(len(puzzles), 300)
        play.open("#" + puzzle_digits(SOURCE, "singles.txt"))
        play.driver.find_element(By.ID, "file").send_keys(path)
        play.wait(lambda: play.board() == puzzles[0][:81])
        position = play.driver.find_element(By.ID, "puzzle-of")
        self.assertEqual(position.text, "1問目（全300問）")
        play.driver.find_element(By.ID, "puzzle-next").click()
        play.wait(lambda: play.board() == puzzles[1][:81])
        self.assertEqual(position.text, "2問目（全300問）")
        play.driver.find_element(By.ID, "puzzle-previous").click()
        play.wait(lambda: play.board() == puzzles[0][:81])
        play.script("var pick = document.getElementById('puzzle-pick'); pick.value = '149';"
                    " pick.dispatchEvent(new Event('change'));")
        play.wait(lambda: play.board() == puzzles[149][:81])
        self.assertEqual(position.text, "150問目（全300問）")
        # In play, the next puzzle is played too.
        play.driver.find_element(By.ID, "mode-play").click()
        play.wait(lambda: play.script("return document.body.dataset.mode") == "play")
        play.driver.find_element(By.ID, "puzzle-next").click()
        play.wait(lambda: play.board() == puzzles[150][:81])
        self.assertEqual(play.script("return [document.body.dataset.mode, location.hash]"),
                         ["play", "#" + puzzles[150][:81] + "/" + puzzles[150][:81]])

    def test_phone_layout(self):
        driver = start_browser(360, 740)
        try:
            driver.set_window_size(360, 740)
            play = Play(driver)
            givens = puzzle_digits(SOURCE, "box_line.txt")
            play.open("#" + givens + "/" + givens)
            play.keys("?", "?")
            width = driver.execute_script("return document.documentElement.clientWidth;")
            self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth;"), width)
            for selector in ("#board", "#hint", "#play-hint"):
                box = driver.execute_script(
                    "return document.querySelector(arguments[0]).getBoundingClientRect().toJSON();", selector)
                self.assertGreaterEqual(box["left"], 0, selector)
                self.assertLessEqual(box["right"], width, selector)
            driver.save_screenshot(os.path.join(OUTPUT, "play-360.png"))
        finally:
            driver.quit()


if __name__ == "__main__":
    unittest.main(verbosity=2)
