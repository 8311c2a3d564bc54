#!/usr/bin/python3
"""Plays one problem on the real program under an X server, with real key
presses, reading the window as a screen reader does, and checks screenshots.

Run inside an X server and a D-Bus session: tests/e2e/run_e2e.sh does both.
"""
import os
import subprocess
import sys
import time

import pyatspi

from drill_window import (NameChanges, answer, check_help_beneath, expect_verdict, fail,
                          help_window, read_window, right_answer, running, wait_for, walk,
                          window_geometry, xdotool)
from screen_pixels import Shot, check_help_drawn

PROGRAM = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else "."
GREEN = (192, 255, 192)


def xprop(window, *properties):
    return subprocess.run(["xprop", "-id", window, *properties], check=True, capture_output=True,
                          text=True, timeout=30).stdout


def screenshot(window, name):
    path = os.path.join(OUT, name)
    subprocess.run(["import", "-window", window, path], check=True, timeout=30)
    return path


def pixel(path, x, y):
    out = subprocess.run(["convert", path, "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],"
                          f"%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]", "info:"],
                         check=True, capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split(","))


def share(path, x, y, w, h, colour="#ff0000"):
    """The share of pixels near a colour in a rectangle of the screenshot."""
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-fuzz", "10%", "-fill", "white", "-opaque", colour,
                          "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]", "info:"],
                         check=True, capture_output=True, text=True).stdout
    return float(out)


def box_text(app, name):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TEXT and node.name == name:
            return node.queryText().getText(0, -1)
    fail(f"no box named {name}")


def check_help_shown(pid, window, app, drill_place):
    """The help beneath the drill, drawn in the desktop's colours, and the
    learner typing straight on in the χ box."""
    place = check_help_beneath(pid, window, drill_place)
    shot = Shot("root", os.path.join(OUT, "e2e-help.png"))
    check_help_drawn(shot, place)
    xdotool("type", "--delay", "30", "--", "7")
    wait_for("the typed 7 in the χ box", lambda: box_text(app, "答えの χ の係数") == "7")
    print("help window at", place, "beneath the drill at", drill_place)


def main():
    with running(PROGRAM) as (process, window, app):
        geometry = xdotool("getwindowgeometry", window)
        if "288x247" not in geometry:
            fail("client area is not 288x247: " + geometry)
        hints = xprop(window, "WM_NORMAL_HINTS", "_NET_WM_ICON")
        if "minimum size: 288 by 247" not in hints or "maximum size: 288 by 247" not in hints:
            fail("the window can be resized: " + hints)
        if "Icon (32 x 32)" not in hints:
            fail("the window has no 32 x 32 icon")

        start = screenshot(window, "e2e-start.png")
        if pixel(start, 285, 100) != GREEN:
            fail(f"background is {pixel(start, 285, 100)}")
        if share(start, 8, 8, 275, 65, "#d82020") < 0.5 or share(start, 8, 216, 277, 26,
                                                                  "#c01818") < 0.5:
            fail("a banner is not drawn")

        changes = NameChanges()
        xdotool("key", "Return")
        cells, names = wait_for("a posed problem", lambda: (lambda r: r if "row1" in r[0] else None)(
            read_window(app)))
        if cells["heading"] != "第1問":
            fail("heading reads " + cells["heading"])
        if names["button"] != {"判定"}:
            fail(f"the buttons read {names['button']}")
        if names["text"] != {"答えの χ の係数", "答えの ｙ の係数"}:
            fail(f"the answer boxes read {names['text']}")
        x, y = right_answer(cells)
        print("posed:", cells, "answer:", x, y)

        drill_place = window_geometry(window)
        help_window(process.pid, window, shown=False)
        answer(x, y + 1)
        expect_verdict(app, changes, "不正解")
        wrong = screenshot(window, "e2e-wrong.png")
        if share(wrong, 216, 160, 65, 49) < 0.03:
            fail("the × is not drawn")
        if share(wrong, 8, 80, 137, 33) < 0.3:
            fail("the heading is not drawn")
        if share(wrong, 8, 120, 201, 49, "#000000") < 0.01:
            fail("the problem rows are not drawn")
        if share(wrong, 8, 169, 200, 6, "#000000") < 0.9:
            fail("the rule is not drawn")
        check_help_shown(process.pid, window, app, drill_place)
        xdotool("key", "BackSpace")

        answer(x, y)
        _, names = expect_verdict(app, changes, "正解")
        if names["button"] != {"出題"}:
            fail("出題 does not come back after a right answer")
        right = screenshot(window, "e2e-right.png")
        if share(right, 216, 160, 65, 49) < 0.03:
            fail("the ○ is not drawn")
        help_window(process.pid, window, shown=False)
    check_plain_verdicts()
    print("PASS")


def check_plain_verdicts():
    """--no-hints: a × and no window beside the drill's."""
    with running(PROGRAM, "--no-hints") as (process, window, app):
        changes = NameChanges()
        xdotool("key", "Return")
        cells, _ = wait_for("a posed problem", lambda: (lambda r: r if "row1" in r[0] else None)(
            read_window(app)))
        x, y = right_answer(cells)
        answer(x, y + 1)
        expect_verdict(app, changes, "不正解")
        time.sleep(0.5)
        help_window(process.pid, window, shown=False)
        print("--no-hints: a × and no help window")


if __name__ == "__main__":
    main()
