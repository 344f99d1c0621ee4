#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors
"""tank-field's live page on a phone, and as a game night needs it.

Headless Chromium, driven through WebDriver, with a phone's screen and touch emulated, against a
tank-field that this test starts without --address in a network namespace of its own that has a
LAN address (run-in-own-network --lan), fed by players of its own at that address. One browser
session for every check, each said before it is made; nothing leaves the machine.

Usage: page_on_a_phone.py TANK-FIELD LAN-ADDRESS [--keep-screenshot PNG]
"""

import argparse
import os
import socket
import subprocess
import sys
import tempfile

from page_in_browser import (CheckFailed, Field, Page, check, start_browser, tell_failure,
                             tidy_up, wait_until)

# A phone held upright, as the page's visitors have them.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
# A TV or a laptop beside the game, where a second device scans the page's code.
SCREEN = {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}


class LanPlayer:
    """A client on another machine of the LAN: it reaches the field at its LAN address."""

    def __init__(self, address, port):
        self.socket = socket.create_connection((address, port))

    def report(self, *lines):
        self.socket.sendall("".join(line + "\r\n" for line in lines).encode("latin-1"))


def emulate(driver, screen):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", screen)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": screen["mobile"], "maxTouchPoints": 5})
    driver.execute_cdp_cmd("Emulation.setEmitTouchEventsForMouse",
                           {"enabled": screen["mobile"], "configuration": "mobile"})


def boxes(driver, *selectors):
    """The boxes of the first element of each selector, as [top, bottom], in CSS pixels of the
    page (not of the viewport)."""
    return driver.execute_script(
        "return arguments[0].map((selector) => {"
        "  const box = document.querySelector(selector).getBoundingClientRect();"
        "  return [box.top + scrollY, box.bottom + scrollY];"
        "});", list(selectors))


def cut_texts(driver):
    """The headings and join texts that do not show whole."""
    return driver.execute_script(
        "return [...document.querySelectorAll('#scoreboard th, #scoreboard caption, #join p')]"
        "  .filter((element) => element.offsetParent !== null"
        "          && element.scrollWidth > element.clientWidth)"
        "  .map((element) => element.textContent);")


def shown(driver, element_id):
    return driver.execute_script(
        "const element = document.getElementById(arguments[0]);"
        "return element.offsetParent !== null ? element.textContent : null;", element_id)


def check_phone_layout(driver, page):
    check("on a phone the scoreboard follows the field at once, how to join after it")
    field_box, board_box, join_box = boxes(driver, "#field", "#scoreboard", "#join")
    viewport = driver.execute_script("return innerHeight;")
    if not (field_box[1] <= board_box[0] < field_box[1] + 120 and board_box[0] < viewport):
        raise CheckFailed(f"the field ends at {field_box[1]}, the scoreboard starts at "
                          f"{board_box[0]}, the screen is {viewport} high")
    if join_box[0] < board_box[1]:
        raise CheckFailed("how to join comes before the scoreboard")

    check("no heading is cut")
    if cut_texts(driver):
        raise CheckFailed(f"cut: {cut_texts(driver)}")

    check("the phone is not shown the page's own QR code; the address is there to tap")
    if shown(driver, "qr") is not None:
        raise CheckFailed("the phone shows the page's QR code")
    if not (shown(driver, "page-line") or "").startswith("Watch in a browser: http://"):
        raise CheckFailed(f"the page's address reads {shown(driver, 'page-line')}")


def run(program, lan, keep_screenshot):
    folder = tempfile.mkdtemp(prefix="page-on-a-phone-")
    field = Field(program, folder)
    driver = None
    try:
        # The client's own port, free in the test's namespace.
        game_port, address, page_port = start_on_the_lan(field, 1234)
        if not address.startswith(f"http://{lan}:"):
            raise CheckFailed(f"the page is watched at {address}, not on the LAN's {lan}")
        one = LanPlayer(lan, game_port)
        other_one = LanPlayer(lan, game_port)
        three = LanPlayer(lan, game_port)
        # Two players left at the client's first number, one of them driving off the field's left
        # edge beside the other's tank, and a third.
        one.report("1048.0 246.0;0.0")
        three.report("30250.0 100.0;90.0")
        other_one.report("1048.0 266.0;0.0")
        field.wait_for(r'line "30250\.0 100\.0;90\.0"$')

        driver = start_browser(folder)
        emulate(driver, PHONE)
        driver.get(address)
        page = Page(driver)

        check("the page tells the two players numbered 1 beside them, on the scoreboard")
        told = "two players are 1: one of you, change your number"
        wait_until("a line for the two 1s", lambda: told in [row[0] for row in page.scoreboard()])
        rows = page.scoreboard()
        below = [row[0] for row in rows].index(told)
        if rows[below - 1][2] != "1" or driver.execute_script(
                "return document.querySelectorAll('#scoreboard tr.shared').length;") != 2:
            raise CheckFailed(f"the scoreboard reads {rows}")
        if "(2, 4 and 5 are free)" not in (shown(driver, "join-steps") or ""):
            raise CheckFailed(f"how to join says {shown(driver, 'join-steps')}")

        check_phone_layout(driver, page)
        if keep_screenshot:
            driver.save_screenshot(keep_screenshot)

        check("on a larger screen, where a phone would scan it, the QR code shows")
        emulate(driver, SCREEN)
        wait_until("the QR code beside how to join", lambda: shown(driver, "qr") is not None)
        emulate(driver, PHONE)

        check("labels of tanks off the field's edge are nudged apart")
        # Beyond the left edge, their markers at (0, 215) and (0, 220) of its edge: the second
        # label would cover the first, and moves a label's height down.
        four = LanPlayer(lan, game_port)
        five = LanPlayer(lan, game_port)
        four.report("40-100.0 200.0;270.0")
        five.report("50-100.0 205.0;270.0")
        wait_until("player 5 on the scoreboard", lambda: "5" in players(page))
        colour = row_swatch(driver, "5")
        wait_until("the second label below the first", lambda: page.shows(
            ((9, 227, 8, 9), colour, 3)))

        check("once a player takes another number, the line about the shared one goes")
        other_one.report("2048.0 276.0;180.0")
        wait_until("no line about a shared number",
                   lambda: driver.execute_script(
                       "return document.querySelectorAll('#scoreboard tr.shared-note').length;")
                   == 0)

        check("after the server restarts, the page says so and how to join again")
        field.stop()
        wait_until("the page says the server has gone", lambda: "gone away" in page.status())
        start_on_the_lan(field, game_port, page_port)
        wait_until("the restart told", lambda: shown(driver, "restarted") == (
            "The game restarted: every player presses \u201ccon\u201d in the client to join "
            "again."))
        # Until as many as played before are back.
        comeback = [LanPlayer(lan, game_port) for _ in range(4)]
        wait_until("four back", lambda: shown(driver, "players") == "4 players connected")
        if shown(driver, "restarted") is None:
            raise CheckFailed("the restart is no longer told, with one player yet to join")
        comeback.append(LanPlayer(lan, game_port))
        wait_until("no restart told once the players are back",
                   lambda: shown(driver, "restarted") is None)
        field.stop()

        check("a replay's page says so, and how it plays, with nothing to tap")
        replay = replay_of_a_short_game(folder)
        replay_page = start_replay(program, folder, replay, page_port)
        try:
            wait_until("the replay told", lambda: (shown(driver, "replay") or "").startswith(
                "Replay \u00b7 "))
            # Two seconds long: it plays, then stands at its end.
            wait_until("the replay paused at its end",
                       lambda: shown(driver, "replay") == "Replay \u00b7 paused")
            if shown(driver, "tap-hint") is not None:
                raise CheckFailed("a replay's page asks to tap one's own line")
            if driver.execute_script(
                    "return document.querySelectorAll('#scoreboard tr[tabindex]').length;"):
                raise CheckFailed("a replay's rows take taps")
            if not (shown(driver, "players") or "").endswith(" in the game"):
                raise CheckFailed(f"the replay's page says {shown(driver, 'players')}")
        finally:
            replay_page.terminate()
            replay_page.wait(30)
        return 0
    except CheckFailed as failure:
        if tell_failure(failure, driver, folder):
            folder = None
        return 1
    finally:
        tidy_up(driver, field, folder)


def start_on_the_lan(field, game_port=0, page_port=0):
    """tank-field as a host starts it, with no --address: on every address, the LAN's too."""
    return field.start(game_port, page_port)


def players(page):
    """The player numbers on the scoreboard, from the top, without the lines between them."""
    return [row[2] for row in page.scoreboard() if len(row) > 2]


def row_swatch(driver, player):
    """The colour of the player's swatch on the scoreboard, as (red, green, blue)."""
    colour = driver.execute_script(
        "const row = [...document.querySelectorAll('#scoreboard tbody tr')]"
        "  .find((line) => line.cells[2]?.textContent === arguments[0]);"
        "return getComputedStyle(row.querySelector('.swatch')).backgroundColor;", player)
    return tuple(int(part) for part in colour[colour.index("(") + 1:-1].split(","))


def replay_of_a_short_game(folder):
    path = os.path.join(folder, "game.log")
    with open(path, "w", encoding="ascii") as log:
        log.write("10:00:00.000 date 2026-12-16 +00:00\n"
                  "10:00:00.000 tank-field 1.0.0 started, untimed rounds\n"
                  "10:00:00.500 192.168.1.30:40001 connected\n"
                  "10:00:01.000 192.168.1.30:40001 line \"1048.0 246.0;0.0\"\n"
                  "10:00:02.000 192.168.1.30:40001 line \"1048.0 236.0;0.0\"\n")
    return path


def start_replay(program, folder, replay, page_port):
    output = open(os.path.join(folder, "replay.out"), "wb")
    return subprocess.Popen([program, "--replay", replay, "--web-port", str(page_port)],
                            stdout=output, stdin=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tank_field")
    parser.add_argument("lan", help="this machine's address on the test's LAN, ADDRESS/PREFIX")
    parser.add_argument("--keep-screenshot", help="where to keep the page as a phone shows it")
    arguments = parser.parse_args()
    return run(arguments.tank_field, arguments.lan.split("/")[0], arguments.keep_screenshot)


if __name__ == "__main__":
    sys.exit(main())
