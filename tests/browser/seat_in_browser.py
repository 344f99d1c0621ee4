#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors
"""tank-field's live page as a phone's controller, in a real browser.

Headless Chromium with a phone's screen and touch, driven through WebDriver, against a tank-field
that this test starts on loopback ports of the system's choice. The page is reached through a relay
of the test's own, which can cut the page's connections as a Wi-Fi that drops would. One browser
session for every check, each said before it is made. The test runs in a network namespace of its
own (run-in-own-network --only), and Chromium's background networking is off, so nothing leaves
the machine.

Usage: seat_in_browser.py TANK-FIELD [--keep-screenshot PNG]
"""

import argparse
import re
import socket
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_in_browser import (CheckFailed, Field, Player, check, check_security_policy,
                             start_browser, tell_failure, tidy_up, wait_until)

# A phone held upright: its screen in CSS pixels, and its pixels per CSS pixel.
PHONE = {"width": 390, "height": 844, "pixelRatio": 2, "touch": True}
# The least size of a control under a finger, in CSS pixels.
FINGER = 48
# Lighthouse's bound of a "good" cumulative layout shift.
STILL = 0.1


class Relay:
    """A TCP relay from a loopback port of its own to the page's port, whose connections can be
    cut at once, both ways, as a network that drops them. What the field says first on a
    WebSocket comes a moment late, as on a slow Wi-Fi, so that the page has shown itself before
    the game arrives."""

    WEBSOCKET_DELAY = 1.0

    def __init__(self, target_port):
        self.target_port = target_port
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.sockets = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                near, _ = self.listener.accept()
            except OSError:
                return
            far = socket.create_connection(("127.0.0.1", self.target_port))
            with self.lock:
                self.sockets += [near, far]
            asked = threading.Event()
            threading.Thread(target=self._pump, args=(near, far, asked), daemon=True).start()
            threading.Thread(target=self._pump, args=(far, near, None, asked),
                             daemon=True).start()

    def _pump(self, source, sink, asked_for_websocket=None, websocket=None):
        try:
            first = True
            while data := source.recv(65536):
                if asked_for_websocket is not None and first and b"websocket" in data.lower():
                    asked_for_websocket.set()
                if websocket is not None and first and websocket.is_set():
                    time.sleep(self.WEBSOCKET_DELAY)
                first = False
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def cut(self):
        with self.lock:
            cut, self.sockets = self.sockets, []
        for end in cut:
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()

    def close(self):
        self.cut()
        self.listener.close()


class Phone:
    """The page on the phone: touches where a finger would go, and what the page shows."""

    def __init__(self, driver):
        self.driver = driver

    def box(self, element_id):
        return self.driver.execute_script(
            "const box = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [box.left, box.top, box.width, box.height];", element_id)

    def centre(self, element_id):
        left, top, width, height = self.box(element_id)
        return left + width / 2, top + height / 2

    def touch(self, kind, points=()):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def tap(self, element_id):
        self.touch("touchStart", [self.centre(element_id)])
        self.touch("touchEnd")

    def drag_dial(self, dx, dy):
        """A finger on the dial's centre, moved by (dx, dy) in a few steps, then lifted and held
        away for a moment, as a finger is: the browser takes a tap that follows a drag at once
        for part of that gesture."""
        x, y = self.centre("dial")
        self.touch("touchStart", [(x, y)])
        for step in range(1, 6):
            self.touch("touchMove", [(x + dx * step / 5, y + dy * step / 5)])
            time.sleep(0.03)
        self.touch("touchEnd")
        time.sleep(0.4)

    def heading(self):
        return self.driver.execute_script(
            "return Number(document.getElementById('dial').getAttribute('aria-valuenow'));")

    def shown(self, element_id):
        return self.driver.execute_script(
            "const element = document.getElementById(arguments[0]);"
            "return !element.hidden && element.getClientRects().length > 0;", element_id)

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def is_linked(self):
        return self.driver.execute_script("return socket !== null && socket.readyState === 1;")

    def layout_shift(self):
        """The page's layout shifts so far that no input caused, summed; a buffered observer
        hands over the shifts from the page's start."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "new PerformanceObserver((entries, observer) => {"
            "  observer.disconnect();"
            "  done(entries.getEntries().filter((shift) => !shift.hadRecentInput)"
            "    .reduce((sum, shift) => sum + shift.value, 0));"
            "}).observe({ type: 'layout-shift', buffered: true });"
            "setTimeout(() => done(0), 2000);")


class SeatLog:
    """What the field's log shows of one seat: its lines, tank and shell, and its events."""

    def __init__(self, field):
        self.field = field
        self.peer = None

    def find(self, pattern):
        self.peer = self.field.wait_for(r"^(\S+) line " + pattern).group(1)

    def lines(self):
        prefix = self.peer + ' line "'
        return [event[len(prefix):-1] for event in self.field.events() if event.startswith(prefix)]

    def tank_lines(self, since=0):
        return [line for line in self.lines()[since:] if re.match(r"^20-?\d", line)]

    def wait_for(self, pattern):
        self.field.wait_for(re.escape(self.peer) + r' line "' + pattern + '"$')

    def events(self):
        return [event for event in self.field.events() if event.startswith(self.peer + " ")]


def tank_y(line):
    return float(re.match(r"^20-?[\d.]+ (-?[\d.]+);", line).group(1))


def run(program, keep_screenshot):
    folder = tempfile.mkdtemp(prefix="seat-in-browser-")
    field = Field(program, folder)
    driver = None
    relay = None
    try:
        game_port, _, page_port = field.start()
        relay = Relay(page_port)
        desktop = Player(game_port)
        desktop.report("10150.0 300.0;0.0")
        field.wait_for(r'line "10150\.0 300\.0;0\.0"$')

        driver = start_browser(folder, PHONE)
        driver.get(f"http://127.0.0.1:{relay.port}/")
        phone = Phone(driver)

        check("the page offers Play, and holds still while the game arrives")
        wait_until("the Play control", lambda: phone.shown("play"))
        wait_until("the desktop player on the scoreboard", lambda: driver.execute_script(
            "return document.querySelectorAll('#scoreboard tbody tr').length === 1;"))
        time.sleep(1)
        shift = phone.layout_shift()
        if shift >= STILL:
            raise CheckFailed(f"the page shifted by {shift:.3f} as it loaded, {STILL} at most")

        check("Play asks for a player number and offers a free one")
        phone.tap("play")
        wait_until("the number's box", lambda: phone.shown("seat-number"))
        offered = driver.find_element(By.ID, "seat-number").get_attribute("value")
        if offered != "2":
            raise CheckFailed(f"the page offers {offered!r}, where 1 plays already")
        driver.find_element(By.CSS_SELECTOR, "#seat-form button[type=submit]").click()
        wait_until("the controller", lambda: phone.shown("controller") and phone.shown("dial"))
        wait_until("the seat's status",
                   lambda: phone.text("seat-status") == "You play as player 2.")

        check("the dial and the client's buttons are under a finger, with the field, on the screen")
        for control in ["dial", "start", "stop", "gun"]:
            _, _, width, height = phone.box(control)
            if width < FINGER or height < FINGER:
                raise CheckFailed(f"{control} is {width:.0f} x {height:.0f} CSS px")
        for control in ["field", "dial", "start", "stop", "gun"]:
            _, top, _, height = phone.box(control)
            if top < 0 or top + height > PHONE["height"] + 0.5:
                raise CheckFailed(f"{control} is off the screen, from {top:.0f} to "
                                  f"{top + height:.0f}")
        labels = [phone.text(name) for name in ["start", "stop", "gun"]]
        if labels != ["start", "stop", "gun"]:
            raise CheckFailed(f"the buttons read {labels}")
        styles = driver.execute_script(
            "const style = (id) => getComputedStyle(document.getElementById(id));"
            "return [style('dial').touchAction, style('start').touchAction,"
            "        style('controller').userSelect];")
        if styles != ["none", "manipulation", "none"]:
            raise CheckFailed(f"touch-action and user-select on the controls: {styles}")
        menu_kept = driver.execute_script(
            "const press = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
            "return !document.getElementById('gun').dispatchEvent(press);")
        if not menu_kept:
            raise CheckFailed("a long press on gun would open a menu")

        check("a drag on the dial turns the tank on the page at once, and start drives it")
        phone.drag_dial(40, 0)
        wait_until("the dial at 90 degrees", lambda: phone.heading() == 90)
        said = driver.find_element(By.ID, "dial").get_attribute("aria-valuetext")
        if said != "90 degrees, right":
            raise CheckFailed(f"the dial says {said!r}")
        check("the controls are named for a screen reader, the dial's value its heading")
        tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(node["role"]["value"], node.get("name", {}).get("value", "")):
                 node.get("value", {}).get("value") for node in tree
                 if not node.get("ignored") and "role" in node}
        for control in [("slider", "Heading"), ("button", "start"), ("button", "stop"),
                        ("button", "gun")]:
            if control not in named:
                raise CheckFailed(f"no {control[0]} named {control[1]!r} for a screen reader")
        if named[("slider", "Heading")] not in ("90 degrees, right", 90):
            raise CheckFailed(f"the dial's value for a screen reader: {named[('slider', 'Heading')]!r}")
        phone.tap("start")
        seat = SeatLog(field)
        seat.find(r'"2058\.0 256\.0;90\.0"$')
        if f"{seat.peer} connected" not in field.events():
            raise CheckFailed("the seat did not connect as a client does")
        seat.wait_for(r"2068\.0 256\.0;90\.0")
        phone.tap("gun")
        seat.wait_for(r"21\d+\.0 256\.0;90\.0")

        check("a cancelled drag ends: the dial takes no more of that finger")
        x, y = phone.centre("dial")
        phone.touch("touchStart", [(x, y)])
        phone.touch("touchMove", [(x, y + 40)])
        wait_until("the dial at 180 degrees", lambda: phone.heading() == 180)
        phone.touch("touchCancel")
        time.sleep(0.4)
        if driver.execute_script("return seat.dragging !== null || "
                                 "document.getElementById('dial').classList.contains('turning');"):
            raise CheckFailed("the drag goes on after its pointer was cancelled")
        # A finger that lands beside the dial and moves over it turns nothing.
        field_x, field_y = phone.centre("field")
        phone.touch("touchStart", [(field_x, field_y)])
        phone.touch("touchMove", [(x - 40, y)])
        phone.touch("touchEnd")
        time.sleep(0.4)
        if phone.heading() != 180:
            raise CheckFailed(f"after the cancel the dial went on to {phone.heading()}")
        seat.wait_for(r"20\d+\.0 266\.0;180\.0")
        if keep_screenshot:
            time.sleep(0.3)
            driver.save_screenshot(keep_screenshot)

        check("the page connects again when its connection is cut, and takes its seat back")
        relay.cut()
        cut_at = len(seat.lines())
        wait_until("the page back as player 2",
                   lambda: phone.is_linked()
                   and phone.text("seat-status") == "You play as player 2.")
        time.sleep(1.5)
        # A tick may have come as the cut was made.
        if len(seat.tank_lines(cut_at)) > 1:
            raise CheckFailed(f"the tank drove on without its page: {seat.tank_lines(cut_at)}")
        stood = seat.tank_lines()[-1]
        driven = len(seat.lines())
        phone.tap("start")
        wait_until("the next tank line", lambda: seat.tank_lines(driven))
        went_on = seat.tank_lines(driven)[0]
        if abs(tank_y(went_on) - (tank_y(stood) + 10)) > 0.05:
            raise CheckFailed(f"after {stood!r} the tank went on with {went_on!r}")
        if any(" disconnected" in event for event in seat.events()):
            raise CheckFailed("the seat left the game while its page was away")

        check("the keys of a laptop: an arrow turns the dial a step, Backspace stops")
        driver.execute_script("document.activeElement.blur();")
        webdriver.ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
        wait_until("the dial a step on", lambda: phone.heading() == 195)
        webdriver.ActionChains(driver).send_keys(Keys.BACKSPACE).perform()
        time.sleep(1.2)
        stopped = len(seat.lines())
        time.sleep(1.5)
        if seat.tank_lines(stopped):
            raise CheckFailed(f"the tank drove on after Backspace: {seat.tank_lines(stopped)}")

        check_security_policy(driver)
        return 0
    except CheckFailed as failure:
        if tell_failure(failure, driver, folder):
            folder = None
        return 1
    finally:
        if relay:
            relay.close()
        tidy_up(driver, field, folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tank_field")
    parser.add_argument("--keep-screenshot", help="where to keep the controller as the phone shows it")
    arguments = parser.parse_args()
    return run(arguments.tank_field, arguments.keep_screenshot)


if __name__ == "__main__":
    sys.exit(main())
