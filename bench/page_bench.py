"""The coach's page measured in headless Chromium on this machine:

  page ready   from the start of the page's load to its first pause, with a puzzle
               in the link, over ROUNDS loads;
  narration    A at the first pause on each of the first COUNT hardest puzzles
               (bench/data/hardest_1905.txt), from the key to the last pause (the
               last board shown), against the console coach at a terminal of its own,
               from the key typed to the last board read from its output (a pipe);
               each puzzle five times on each side, taking turns, the median of each.

    /usr/bin/python3 bench/page_bench.py PAGE CONSOLE-BINARY [COUNT] [ROUNDS] [PUZZLES]

PUZZLES is another file of one puzzle a line for the narration, such as
bench/data/generated_half_turn.txt (puzzles the coach finishes).

Run it with Debian's python3 (python3-selenium, chromium-driver); .ci/web.sh builds the
page and the console coach."""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import console_run, start_browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

page_path, console = (os.path.abspath(argument) for argument in sys.argv[1:3])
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


def page_narration(puzzle):
    open_page(puzzle)
    waits = state()[1]
    ActionChains(driver).send_keys("a").perform()
    wait_for(lambda current, now: current == "ended" or (current == "waiting" and now > waits))
    return mark("masumekuri-key-wait") - mark("masumekuri-key")


# Each puzzle REPEATS times on each side, taking turns; the median of each.
REPEATS = 5
for number, puzzle in enumerate(puzzles, 1):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write(puzzle + "\n")
        file.flush()
        page_runs = []
        console_runs = []
        for _ in range(REPEATS):
            page_runs.append(page_narration(puzzle))
            console_runs.append(console_run(console, file.name, "a", last_key=" ")[1] * 1000)
    page_ms = statistics.median(page_runs)
    console_ms = statistics.median(console_runs)
    page_times.append(page_ms)
    console_times.append(console_ms)
    print(f"{number:6}  {page_ms:7.1f}  {console_ms:10.1f}  {page_ms / console_ms:5.2f}")
ratios = [p / c for p, c in zip(page_times, console_times)]
print(f"narration with A, {len(puzzles)} puzzles of {os.path.basename(data)}: page {spread(page_times)} ms;"
      f" console {spread(console_times)} ms; page/console {spread(ratios)}")
driver.quit()
