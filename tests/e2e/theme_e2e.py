#!/usr/bin/python3
"""Runs the drill under a dark desktop theme (Debian's gtk3 platform theme
with Adwaita's dark variant), as a learner on a dark desktop meets it, and
checks from a screenshot that every text stands out from its cell.

Run inside an X server: tests/e2e/run_e2e.sh does that.
"""
import os
import sys
import time

from drill_window import check_help_beneath, fail, window_geometry, xdotool
from screen_pixels import (Shot, background_and_ink, check_help_drawn, contrast, drill_window,
                           luminance)

PROGRAM = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else "."
DARK_THEME = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}

PALE_YELLOW, YELLOW, RED = (255, 255, 128), (255, 255, 0), (255, 0, 0)
# The cells that show text, in window pixels, and the ground the layout gives them.
CELLS = {
    "heading": ((8, 80, 137, 33), RED),
    "row 1 χ coefficient": ((64, 120, 41, 25), PALE_YELLOW),
    "row 1 χ": ((104, 120, 33, 25), PALE_YELLOW),
    "row 1 ｙ coefficient": ((136, 120, 41, 25), PALE_YELLOW),
    "row 1 ｙ": ((176, 120, 33, 25), PALE_YELLOW),
    "operator mark": ((8, 144, 57, 25), PALE_YELLOW),
    "row 2 χ coefficient": ((64, 144, 41, 25), PALE_YELLOW),
    "row 2 χ": ((104, 144, 33, 25), PALE_YELLOW),
    "row 2 ｙ coefficient": ((136, 144, 41, 25), PALE_YELLOW),
    "row 2 ｙ": ((176, 144, 33, 25), PALE_YELLOW),
    "χ answer box": ((8, 175, 97, 33), YELLOW),
    "answer row χ": ((104, 175, 33, 33), YELLOW),
    "ｙ answer box": ((136, 175, 41, 33), YELLOW),
    "answer row ｙ": ((176, 175, 33, 33), YELLOW),
}
RULE = (8, 169, 200, 6)
BUTTON = (216, 120, 65, 33)
VERDICT = (216, 160, 65, 49)


def check_text(shot, name, rect, ground, least=4.5):
    found_ground, ink = background_and_ink(shot.pixels(*rect))
    if ink == found_ground and "coefficient" in name:
        print(f"{name}: blank (a coefficient of 1)")
        return (0, 0, 0)
    ratio = contrast(found_ground, ink)
    print(f"{name}: {ink} on {found_ground}: {ratio:.2f} : 1")
    if ground and found_ground != ground:
        fail(f"{name} stands on {found_ground}, not {ground}")
    if ratio < least:
        fail(f"{name} is {ink} on {found_ground}: contrast {ratio:.2f} < {least}")
    return ink


def main():
    with drill_window(PROGRAM, **DARK_THEME) as window:
        start = Shot(window, os.path.join(OUT, "theme-start.png"))
        ground, _ = background_and_ink(start.pixels(*BUTTON))
        if luminance(ground) > 0.2:
            fail(f"the dark theme did not take: the button is {ground}")

        xdotool("key", "Return")
        xdotool("type", "--delay", "30", "--", "12")
        xdotool("key", "Return")
        xdotool("type", "--delay", "30", "--", "-3")
        time.sleep(0.5)
        posed = Shot(window, os.path.join(OUT, "theme-posed.png"))
        for name, (rect, ground) in CELLS.items():
            ink = check_text(posed, name, rect, ground)
            if luminance(ink) > 0.01:
                fail(f"{name} is written in {ink}, not black")
        rule = posed.pixels(*RULE)
        black = sum(1 for p in rule if max(p) < 40) / len(rule)
        if black < 0.95:
            fail(f"only {black:.0%} of the rule is black")
        check_text(posed, "判定 button", BUTTON, None)

        xdotool("key", "Return", "Return")
        time.sleep(0.5)
        judged = Shot(window, os.path.join(OUT, "theme-judged.png"))
        ink = check_text(judged, "verdict mark", VERDICT, YELLOW, least=3.0)
        if ink != RED:
            fail(f"the verdict mark is {ink}, not red")

        # No two coefficients of a problem add up to 99: a ×, and its help in
        # the desktop's dark colours.
        drill_place = window_geometry(window)
        xdotool("type", "--delay", "30", "--", "99")
        xdotool("key", "Return")
        xdotool("type", "--delay", "30", "--", "99")
        xdotool("key", "Return", "Return")
        pid = xdotool("getwindowpid", window)
        place = check_help_beneath(pid, window, drill_place)
        helped = Shot("root", os.path.join(OUT, "theme-help.png"))
        if luminance(check_help_drawn(helped, place)) > 0.2:
            fail("the help is not drawn in the dark theme's colours")
    print("PASS")


if __name__ == "__main__":
    main()
