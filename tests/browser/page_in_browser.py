#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors
"""tank-field's live page in a real browser.

Headless Chromium, driven through WebDriver, against a tank-field that this test starts on
loopback ports of the system's choice and feeds from loopback clients of its own. One browser
session for every check, each said before it is made. The test runs in a network namespace of its
own (run-in-own-network --only), and Chromium's background networking is off, so nothing leaves
the machine.

Usage: page_in_browser.py TANK-FIELD DUEL-LINES [--keep-screenshot PNG]
"""

import argparse
import io
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By

# A loaded machine with two cores takes its time.
TIMEOUT = 30
# The game's palette, in the order in which players get their colours.
BLUE = (31, 119, 180)
ORANGE = (255, 127, 14)
WHITE = (255, 255, 255)


class CheckFailed(Exception):
    pass


def wait_until(what, condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"not within {timeout} s: {what}")
        time.sleep(0.05)


class Field:
    """tank-field without a window, its output in a file that the test reads as it grows."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        self.process = None
        self.output = None

    def start(self, game_port=0, page_port=0, options=()):
        self.output = os.path.join(self.folder, f"field-{time.monotonic_ns()}.out")
        with open(self.output, "wb") as output:
            self.process = subprocess.Popen(
                [self.program, "--no-window", "--port", str(game_port),
                 "--web-port", str(page_port), *options],
                stdout=output, stdin=subprocess.DEVNULL)
        listening = self.wait_for(r"listening on [\d.]+:(\d+)$")
        watching = self.wait_for(r"watching at (http://[\d.]+:(\d+)/)$")
        return int(listening.group(1)), watching.group(1), int(watching.group(2))

    def events(self, timed=False):
        """The lines printed so far, without their times unless `timed`."""
        with open(self.output, encoding="latin-1") as output:
            return [line.rstrip("\n")[0 if timed else 13:] for line in output if line.endswith("\n")]

    def wait_for(self, pattern, timed=False):
        expression = re.compile(pattern)
        return wait_until(
            f"tank-field prints /{pattern}/",
            lambda: next(filter(None, map(expression.search, self.events(timed))), None))

    def stop(self):
        self.process.terminate()
        status = self.process.wait(TIMEOUT)
        if status != 0:
            raise CheckFailed(f"tank-field ended with status {status}")


class Player:
    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port))

    def report(self, *lines):
        self.socket.sendall("".join(line + "\r\n" for line in lines).encode("latin-1"))


def start_browser(folder, phone=None):
    """Headless Chromium on a desktop's window, or with `phone`'s screen (its device metrics)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-default-apps", "--disable-gpu",
                 "--user-data-dir=" + os.path.join(folder, "profile")]:
        options.add_argument(flag)
    # Chromium refuses to start as root with its sandbox on, as CI runs.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if phone:
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": phone})
    else:
        options.add_argument("--window-size=1000,800")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service("/usr/bin/chromedriver", log_output=os.path.join(folder, "driver.log"))
    return webdriver.Chrome(service=service, options=options)


class Page:
    """The page as the browser shows it: its pixels in the field's own units, and its texts."""

    def __init__(self, driver):
        self.driver = driver

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")

    def field_place(self):
        return self.driver.execute_script(
            "const field = document.getElementById('field');"
            "const box = field.getBoundingClientRect();"
            "return [box.left, box.top, box.width, box.height,"
            "        Number(field.dataset.scale), Number(field.dataset.inset)];")

    def pixel_of(self, x, y):
        left, top, _, _, scale, inset = self.field_place()
        ratio = self.driver.execute_script("return devicePixelRatio;")
        return (round((left + inset + x * scale) * ratio), round((top + inset + y * scale) * ratio))

    def count(self, image, box, colour, tolerance=12):
        """Pixels of `colour` in `box` (left, top, width, height in field pixels)."""
        left, top = self.pixel_of(box[0], box[1])
        right, bottom = self.pixel_of(box[0] + box[2], box[1] + box[3])
        found = 0
        for y in range(top, bottom):
            for x in range(left, right):
                pixel = image.getpixel((x, y))
                if all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3)):
                    found += 1
        return found

    def shows(self, *wanted):
        """Whether one screenshot has, for each (box, colour, least), that many pixels of it."""
        image = self.screenshot()
        return all(self.count(image, box, colour) >= least for box, colour, least in wanted)

    # The scoreboard's rows are made anew at each change: each reading is one script, so that it
    # reads one version of them.
    def scoreboard(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#scoreboard tbody tr')]"
            "  .map((row) => [...row.cells].map((cell) => cell.textContent));")

    def marked(self):
        """The player numbers of the rows marked as the viewer's own."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#scoreboard tbody tr.mine')]"
            "  .map((row) => row.cells[2].textContent);")

    def row_colour(self, place):
        return self.driver.execute_script(
            "const row = document.querySelectorAll('#scoreboard tbody tr')[arguments[0]];"
            "return getComputedStyle(row).color;", place)

    def tap_row(self, place):
        """A click on the row at `place` from the top, as a viewer's tap; again should the row
        have been made anew under it."""
        for _ in range(3):
            try:
                self.driver.find_elements(By.CSS_SELECTOR, "#scoreboard tbody tr")[place].click()
                return
            except StaleElementReferenceException:
                continue
        raise CheckFailed("the scoreboard changed under every tap")

    def you(self):
        you = self.driver.find_element(By.ID, "you")
        return you.text if you.is_displayed() else ""

    def result(self):
        """The round's result as the page shows it over the field: its title, then its lines."""
        return self.driver.execute_script(
            "const result = document.getElementById('result');"
            "if (result.hidden) return [];"
            "return [document.getElementById('result-title').textContent,"
            "        ...[...result.querySelectorAll('li')].map((line) => line.textContent.trim())];")

    def scores(self):
        """Each row's rank, player number, points and hits taken, from the top."""
        return [row[:1] + row[2:5] for row in self.scoreboard()]

    def status(self):
        status = self.driver.find_element(By.ID, "status")
        return status.text if status.is_displayed() else ""


def duel(program):
    """The duel that ends in a hit, as the C++ tests play it, from the program of tests/support
    that prints it: the target's tank, the shooter's, and the shooter's shell steps."""
    target_tank, shooter_tank, *shell_steps = subprocess.run(
        [program], check=True, capture_output=True, text=True).stdout.splitlines()
    return target_tank, shooter_tank, shell_steps


def check(what):
    print(f"checking that {what}", flush=True)


def check_security_policy(driver):
    check("the page broke none of its security policy")
    refused = [entry["message"] for entry in driver.get_log("browser")
               if "Content Security Policy" in entry["message"]]
    if refused:
        raise CheckFailed("the browser refused: " + "; ".join(refused))


def tell_failure(failure, driver, folder):
    """Says why a check failed and keeps a picture of the page as it was in `folder`; whether the
    folder is kept for it."""
    print(f"FAILED: {failure}", file=sys.stderr)
    if not driver:
        return False
    driver.save_screenshot(os.path.join(folder, "failed.png"))
    print(f"the page as it was: {os.path.join(folder, 'failed.png')}", file=sys.stderr)
    return True


def tidy_up(driver, field, folder):
    if driver:
        driver.quit()
    if field.process and field.process.poll() is None:
        field.stop()
    if folder:
        shutil.rmtree(folder, ignore_errors=True)


def run(program, duel_lines, keep_screenshot):
    target_tank, shooter_tank, shell_steps = duel(duel_lines)
    folder = tempfile.mkdtemp(prefix="page-in-browser-")
    field = Field(program, folder)
    driver = None
    try:
        game_port, address, page_port = field.start()
        shooter = Player(game_port)
        target = Player(game_port)
        # The shooter's tank below the target's, both facing up; the target's number is markup.
        target_tank = "<b>x</b>" + target_tank[1:]
        shooter.report(shooter_tank)
        target.report(target_tank)
        field.wait_for(f'line "{re.escape(target_tank)}"$')
        target_came = time.monotonic()

        driver = start_browser(folder)
        driver.get(address)
        page = Page(driver)

        check("the page shows both players on its scoreboard, tied, the markup as text")
        wait_until("two rows on the scoreboard", lambda: len(page.scoreboard()) == 2)
        if page.scores() != [["1", "1", "0", "0"], ["1", "<b>x</b>", "0", "0"]]:
            raise CheckFailed(f"the scoreboard shows {page.scores()}")
        if driver.find_elements(By.CSS_SELECTOR, "#scoreboard b, #join b"):
            raise CheckFailed("a player's number became markup")

        check("the two tanks show in two palette colours where their reports put them")
        shooter_tank = (150, 300, 30, 30)
        target_tank = (150, 200, 30, 30)
        wait_until("the blue tank and the orange one",
                   lambda: page.shows((shooter_tank, BLUE, 20), (target_tank, ORANGE, 20)))
        image = page.screenshot()
        if page.count(image, (100, 100, 40, 40), BLUE) or page.count(image, (100, 100, 40, 40), ORANGE):
            raise CheckFailed("a player's colour where there is nothing")

        check("a shell shows in its player's colour")
        shooter.report(shell_steps[0])
        # Its box's centre.
        wait_until("the blue shell", lambda: page.shows(((152, 273, 6, 9), BLUE, 8)))

        check("a viewer who taps their own row is told their colour and sees their tank ringed")
        below_the_shooter = ((163, 336, 4, 3), BLUE, 3)
        if page.shows(below_the_shooter):
            raise CheckFailed("the shooter's colour below its tank before the tap")
        page.tap_row(0)
        wait_until("the row marked, the colour named",
                   lambda: page.marked() == ["1"] and page.you() == "You are blue: player 1")
        wait_until("the ring about the shooter's tank", lambda: page.shows(below_the_shooter))

        check("a hit shows its burst on the page and its point on the scoreboard")
        # A shell step a second, as the client flies it; the last once the target's first 3 s on
        # the field, when it cannot be hit, are over.
        time.sleep(1)
        shooter.report(shell_steps[1])
        time.sleep(max(1.0, target_came + 3.2 - time.monotonic()))
        shooter.report(shell_steps[2])
        hit = field.wait_for(r'"1" hit .* "<b>x</b>" at ([\d.]+) ([\d.]+)$')
        x, y = float(hit.group(1)), float(hit.group(2))
        # Between the burst's white core and its inner corners, the shooter's colour all round;
        # it shows for a second.
        burst = [((x + dx - 1, y + dy - 1, 2, 2), BLUE, 1)
                 for dx, dy in [(-7, 0), (7, 0), (0, -7), (0, 7)]]
        wait_until("the shooter's burst where the shell met the tank",
                   lambda: page.shows(*burst, ((x - 1, y - 1, 2, 2), WHITE, 1)), timeout=5)
        wait_until("the point and the hit taken on the scoreboard, in their order",
                   lambda: page.scores() == [["1", "1", "1", "0"], ["2", "<b>x</b>", "0", "1"]])
        if page.marked() != ["1"]:
            raise CheckFailed(f"after the scoreboard changed, the rows marked are {page.marked()}")
        if keep_screenshot:
            driver.save_screenshot(keep_screenshot)
        page.tap_row(0)
        wait_until("no row marked once tapped again", lambda: page.marked() == [] and not page.you())

        check("a player who leaves goes below the others, greyed, with the time they left")
        target.socket.close()
        left_at = field.wait_for(r"^(\d\d:\d\d:\d\d)\.\d+ .* disconnected$", timed=True).group(1)
        wait_until("the leaver's line last, unranked, with the time they left",
                   lambda: page.scoreboard() == [["1", "", "1", "1", "0", ""],
                                                 ["", "", "<b>x</b>", "0", "1", left_at]])
        leaver_colour = page.row_colour(1)
        if leaver_colour != "rgb(150, 150, 150)":
            raise CheckFailed(f"the leaver's line is in {leaver_colour}, not grey")

        check("held upright, as on a phone, the field fills the page's width in its proportions")
        driver.set_window_size(420, 900)
        wait_until("the field across the page", lambda: narrow_and_in_proportion(page))
        driver.set_window_size(1000, 800)

        check("the page says when the server has gone, and shows the field again when it is back")
        driver.execute_script("window.notReloaded = true;")
        field.stop()
        wait_until("the page says the server has gone", lambda: "gone away" in page.status())
        # In rounds of 2 s, counted from the first report.
        field.start(game_port, page_port, ["--round-seconds", "2"])
        wait_until("the page is live again", lambda: page.status() == "")
        comeback = Player(game_port)
        comeback.report("1048.0 246.0;0.0")
        wait_until("the field again, with the new game's player",
                   lambda: [row[2] for row in page.scoreboard()] == ["1"]
                   and page.shows(((48, 246, 30, 30), BLUE, 20)))
        if not driver.execute_script("return window.notReloaded === true;"):
            raise CheckFailed("the page was loaded again")

        check("a round's end shows its result large over the field for a few seconds")
        wait_until("the round's result",
                   lambda: page.result() == ["Round over: nobody scored", "1: 0"])
        # Without a player no other round begins once the one under way has ended: its result
        # shows for 5 s, then the field alone.
        comeback.socket.close()
        wait_until("the field without the result", lambda: page.result() == [], timeout=10)

        check_security_policy(driver)
        return 0
    except CheckFailed as failure:
        if tell_failure(failure, driver, folder):
            folder = None
        return 1
    finally:
        tidy_up(driver, field, folder)


def narrow_and_in_proportion(page):
    _, _, width, height, scale, inset = page.field_place()
    viewport = page.driver.execute_script("return document.documentElement.clientWidth;")
    field_width, field_height = width - 2 * inset, height - 2 * inset
    return (field_width >= 0.9 * viewport and scale > 0
            and abs(field_width / field_height - 380 / 480) < 0.01)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tank_field")
    parser.add_argument("duel_lines", help="the program that prints the duel's lines")
    parser.add_argument("--keep-screenshot", help="where to keep the page as it shows the hit")
    arguments = parser.parse_args()
    return run(arguments.tank_field, arguments.duel_lines, arguments.keep_screenshot)


if __name__ == "__main__":
    sys.exit(main())
