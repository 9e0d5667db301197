"""The cost of a hint in the page's play mode, measured in headless Chromium: "?" on the
givens of each of the first COUNT hardest puzzles (bench/data/hardest_1905.txt), where the
coach's first hint needs the most eliminations. The time is the module's, from the call to the hint's texts (the
page's measure masumekuri-play-hint-cost); the goal is under 50 ms on every board.

    /usr/bin/python3 bench/play_bench.py PAGE [COUNT] [PUZZLES]

Run it with Debian's python3 (python3-selenium, chromium-driver); .ci/web.sh builds the
page."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import start_browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

page_path = os.path.abspath(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
data = sys.argv[3] if len(sys.argv) > 3 else \
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "hardest_1905.txt")
with open(data, encoding="ascii") as file:
    puzzles = [line.strip().replace(".", "0")[:81] for line in file if len(line.strip()) >= 81][:count]

driver = start_browser()
driver.get("file://" + page_path + "#" + puzzles[0] + "/" + puzzles[0])


def hint_cost(givens, board):
    """Opens the board in play through the address and asks for a hint; its cost in ms."""
    driver.execute_script("location.hash = arguments[0];", "#" + givens + "/" + board)
    deadline = time.monotonic() + 20
    while driver.execute_script("return location.hash.slice(1, 82) !== arguments[0] ||"
                                " document.body.dataset.mode !== 'play' ||"
                                " document.getElementById('hint').dataset.shown !== undefined;", givens):
        if time.monotonic() > deadline:
            raise SystemExit("the page did not start the board: " + str(driver.execute_script(
                "return [location.hash, document.body.dataset.mode,"
                " document.getElementById('hint').dataset.shown];")))
        time.sleep(0.002)
    before = driver.execute_script(
        "return performance.getEntriesByName('masumekuri-play-hint-cost').length;")
    ActionChains(driver).send_keys("?").perform()
    return driver.execute_script(
        "var costs = performance.getEntriesByName('masumekuri-play-hint-cost');"
        " return costs.length > arguments[0] ? costs[costs.length - 1].duration : null;", before)


costs = []
for puzzle in puzzles:
    cost = hint_cost(puzzle, puzzle)
    if cost is None:
        raise SystemExit("no hint measured")
    costs.append(cost)
worst = max(range(len(costs)), key=lambda i: costs[i])
print(f"hint on the givens, {len(costs)} puzzles of {os.path.basename(data)}: median"
      f" {statistics.median(costs):.2f} ms, max {costs[worst]:.2f} ms (puzzle {worst + 1})")
driver.quit()
if costs[worst] >= 50:
    raise SystemExit(f"a hint took {costs[worst]:.1f} ms, more than 50")
