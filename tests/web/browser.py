"""What the page's tests and its benchmark share: headless Chromium through WebDriver,
as it runs with no network and as root, and the console coach at a terminal of its own."""
import fcntl
import os
import select
import subprocess
import tempfile
import termios
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start_browser(width=1200, height=900, language="ja"):
    options = webdriver.ChromeOptions()
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="masumekuri-chromium-"),
                     f"--window-size={width},{height}", f"--lang={language}"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A headless window keeps a width of its own below some 500 pixels: a phone's viewport
    # is emulated instead.
    if width < 500:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    return driver


def puzzle_digits(source, name):
    """The 81 digits of a sample puzzle of the repository at `source`."""
    with open(os.path.join(source, "puzzles", name), encoding="ascii") as file:
        return "".join(character for character in file.read() if character.isdigit())[:81]


# The text before the board at the end of the narration, in Shift_JIS.
CURRENT_POSITION = "\n現在の局面は以下のとおりです\n".encode("cp932")


def console_run(binary, puzzle_path, keys, timeout=20, last_key=None):
    """The console coach on the puzzle file, the keys typed at its terminal (a
    pseudo-terminal of its own) once it waits for the first: its standard output, and
    the seconds from the keys to the last board, written in full (its 12 line feeds)
    before the last key. With `last_key`, that key is typed only then."""
    master, slave = os.openpty()

    def take_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    process = subprocess.Popen([binary, puzzle_path], stdin=slave, stdout=subprocess.PIPE,
                               stderr=slave, start_new_session=True, preexec_fn=take_terminal,
                               env=dict(os.environ, LC_ALL="C"))
    os.close(slave)
    deadline = time.monotonic() + timeout
    output = b""
    typed = False
    board_at = None
    try:
        while True:
            ready, _, _ = select.select([process.stdout, master], [], [], 0.05)
            if master in ready:
                try:
                    os.read(master, 4096)  # messages and echo, never looked at
                except OSError:
                    pass
            if process.stdout in ready:
                chunk = os.read(process.stdout.fileno(), 65536)
                if not chunk:
                    break
                output += chunk
                if board_at is None and CURRENT_POSITION in output and \
                        output.split(CURRENT_POSITION)[-1].count(b"\n") >= 12:
                    board_at = time.perf_counter()
                    if last_key is not None:
                        os.write(master, last_key.encode("ascii"))
            # Raw once the first key is awaited: keys typed ahead are then kept.
            if not typed and not termios.tcgetattr(master)[3] & termios.ICANON:
                typed_at = time.perf_counter()
                os.write(master, keys.encode("ascii"))
                typed = True
            if time.monotonic() > deadline:
                raise AssertionError(f"the console coach on {puzzle_path} with {keys!r} did not end")
        process.wait(timeout=5)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
        process.stdout.close()
    return output, (board_at - typed_at if board_at is not None else None)
