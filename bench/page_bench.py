"""The coach's page measured in headless Chromium on this machine:

  page ready   from the start of the page's load to its first pause, with a puzzle
               in the link, over ROUNDS loads;
  narration    A at the first pause on each of the first COUNT hardest puzzles
               (bench/data/hardest_1905.txt), like for like: the page from the key
               to the end drawn (its script's work, marked after it has drawn, plus
               the layout that drawing left to do, forced and timed at once; the
               page's work is one synchronous task, so its time is its thread's), and
               the console coach in process (bench/narration_bench: the same
               narration to a sink that counts bytes, CPU time, median of 9 runs);
               the page five times a puzzle, the median;
  one key      Space at every pause of the first puzzle's narration, key to drawn
               as above: the first twenty keys against the last twenty, to show that
               a key's cost stays flat as the transcript grows.

    /usr/bin/python3 bench/page_bench.py PAGE NARRATION-BENCH [COUNT] [ROUNDS] [PUZZLES]

PUZZLES is another file of one puzzle a line for the narration, such as
bench/data/generated_half_turn.txt (puzzles the coach finishes).

Run it with Debian's python3 (python3-selenium, chromium-driver); .ci/web.sh builds the
page and the console coach."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import start_browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

page_path, narration_bench = (os.path.abspath(argument) for argument in sys.argv[1:3])
count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 10
data = sys.argv[5] if len(sys.argv) > 5 else \
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "hardest_1905.txt")
with open(data, encoding="ascii") as file:
    puzzles = [line.strip().replace(".", "0") for line in file if len(line.strip()) >= 81][:count]

driver = start_browser()


def state():
    return driver.execute_script(
        "return [document.body.dataset.state, Number(document.body.dataset.keyWaits || 0)];")


def wait_for(condition):
    deadline = time.monotonic() + 60
    while not condition(*state()):
        if time.monotonic() > deadline:
            raise SystemExit("the page did not come to its pause")
        time.sleep(0.002)


def open_page(puzzle):
    driver.get("about:blank")
    driver.get("file://" + page_path + "#" + puzzle)
    wait_for(lambda current, waits: current == "waiting")


def mark(name):
    return driver.execute_script(
        "var marks = performance.getEntriesByName(arguments[0]);"
        " return marks[marks.length - 1].startTime;", name)


def spread(values):
    return f"median {statistics.median(values):.1f}, min {min(values):.1f}, max {max(values):.1f}"


ready = []
for _ in range(rounds):
    open_page(puzzles[0])
    ready.append(driver.execute_script(
        "return performance.getEntriesByName('masumekuri-key-wait')[0].startTime;"))
print(f"page ready, load to the first pause, {rounds} loads: {spread(ready)} ms")

page_times = []
console_times = []
print("puzzle  page ms  console ms  ratio")


def key_to_drawn(key):
    """Types the key at the pause; the milliseconds from the key to the next pause drawn:
    the page's marks, and the layout its drawing left, forced and timed at once."""
    waits = state()[1]
    ActionChains(driver).send_keys(key).perform()
    wait_for(lambda current, now: current == "ended" or (current == "waiting" and now > waits))
    layout = driver.execute_script(
        "var start = performance.now(); void document.body.offsetHeight;"
        " return performance.now() - start;")
    return mark("masumekuri-key-wait") - mark("masumekuri-key") + layout


def page_narration(puzzle):
    open_page(puzzle)
    return key_to_drawn("a")


console_by_puzzle = [float(line.split()[0]) for line in subprocess.run(
    [narration_bench], input="".join(p + "\n" for p in puzzles), capture_output=True, text=True,
    check=True).stdout.splitlines()]
REPEATS = 5
for number, puzzle in enumerate(puzzles, 1):
    page_ms = statistics.median(page_narration(puzzle) for _ in range(REPEATS))
    console_ms = console_by_puzzle[number - 1]
    page_times.append(page_ms)
    console_times.append(console_ms)
    print(f"{number:6}  {page_ms:7.2f}  {console_ms:10.4f}  {page_ms / console_ms:7.0f}")
ratios = [p / c for p, c in zip(page_times, console_times)]
print(f"narration with A, {len(puzzles)} puzzles of {os.path.basename(data)}: page {spread(page_times)} ms;"
      f" console in process {statistics.median(console_times):.4f} ms (median);"
      f" page/console median {statistics.median(ratios):.0f}")


def key_costs(puzzle):
    open_page(puzzle)
    costs = []
    while state()[0] == "waiting":
        costs.append(key_to_drawn(" "))
    return costs


costs = key_costs(puzzles[0])
print(f"one Space, {len(costs)} pauses of puzzle 1: first 20 {spread(costs[:20])} ms;"
      f" last 20 {spread(costs[-20:])} ms")
driver.quit()
