#!/usr/bin/python3
"""Runs the drill at device pixel ratios 1, 1.25, 1.5 and 2, set as a
learner's desktop sets them (QT_SCALE_FACTOR, or the screen's dots per inch
in the X resources), and checks from screenshots that the layout is scaled
whole and that the banners' lettering is as sharp as at ratio 1: drawn for
the ratio, not a 1x picture blown up.

Run inside an X server: tests/e2e/run_e2e.sh does that.
"""
import os
import re
import subprocess
import sys
import time

from drill_window import check_help_beneath, fail, window_geometry, xdotool
from screen_pixels import Shot, check_help_drawn, drill_window

PROGRAM = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else "."
# name, environment, the screen's dots per inch, the ratio they give
CASES = [
    ("ratio 1", {}, 96, 1.0),
    ("QT_SCALE_FACTOR=1.25", {"QT_SCALE_FACTOR": "1.25"}, 96, 1.25),
    ("a screen at 144 dpi", {}, 144, 1.5),
    ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, 96, 2.0),
    ("a screen at 192 dpi", {}, 192, 2.0),
]
TITLE_BANNER = (8, 8, 275, 65)
PLATE_RED, INK_RED = 216, 58  # red channel of the title's plate and lettering


def set_screen_dpi(dpi):
    subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True,
                   check=True, timeout=30)


def scaled(rect, ratio):
    return tuple(int(v * ratio + 0.5) for v in rect)


def edge_widths(shot, rect, ratio):
    """The widths, in screen pixels, of the lettering's edges along each row
    of the title banner inside its bevel: how many pixels it takes to go from
    the plate to the ink. A drawing made for the screen takes about one; one
    blown up from a coarser picture takes about the ratio."""
    x, y, w, h = scaled(rect, ratio)
    bevel = int(6 * ratio + 0.5)
    widths = []
    for row in shot.area(x + bevel, y + bevel, w - 2 * bevel, h - 2 * bevel):
        level = [(p[0] - INK_RED) / (PLATE_RED - INK_RED) for p in row]
        side, run = None, 0
        for v in level:
            here = "ink" if v <= 0.1 else "plate" if v >= 0.9 else None
            if here is None:
                run += 1
                continue
            if side is not None and here != side:
                widths.append(run + 1)
            side, run = here, 0
    return widths


def icon_sizes(window):
    out = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], check=True,
                         capture_output=True, text=True, timeout=30).stdout
    return [int(w) for w, _ in re.findall(r"Icon \((\d+) x (\d+)\)", out)]


def check_layout(shot, name, ratio):
    heading = shot.pixels(*scaled((8, 80, 137, 33), ratio))
    if sum(1 for p in heading if p == (255, 0, 0)) / len(heading) < 0.3:
        fail(f"{name}: the heading is not where the layout puts it")
    for cell in [(8, 120, 57, 25), (8, 144, 57, 25)]:
        x, y, w, h = scaled(cell, ratio)
        corner = shot.rows[y + 1][x + 1]
        if corner != (255, 255, 128):
            fail(f"{name}: the cell at {cell} is {corner}, not pale yellow")
    x, y, w, h = scaled((8, 169, 200, 6), ratio)
    middle = shot.pixels(x, y + h // 2, w, 1)
    if any(max(p) > 40 for p in middle):
        fail(f"{name}: the rule is not drawn where the layout puts it")


def check_scaled_help(window, file, ratio):
    """A × (no two coefficients add up to 99): its help beneath the drill,
    as wide as the drill at the same scale."""
    drill_place = window_geometry(window)
    xdotool("type", "--delay", "30", "--", "99")
    xdotool("key", "Return")
    xdotool("type", "--delay", "30", "--", "99")
    xdotool("key", "Return", "Return")
    place = check_help_beneath(xdotool("getwindowpid", window), window, drill_place)
    if place[2] != drill_place[2]:
        fail(f"at ratio {ratio} the help is {place[2]} pixels wide, the drill {drill_place[2]}")
    check_help_drawn(Shot("root", os.path.join(OUT, f"scale-{file}-help.png")), place)


def main():
    keeper = subprocess.Popen(["xprop", "-root", "-spy", "RESOURCE_MANAGER"],
                              stdout=subprocess.DEVNULL)  # keeps the X resources alive
    try:
        time.sleep(0.3)
        sharpness = {}
        for name, environment, dpi, ratio in CASES:
            set_screen_dpi(dpi)
            with drill_window(PROGRAM, **environment) as window:
                sizes = icon_sizes(window)
                if not sizes or max(sizes) < 32 * ratio:
                    fail(f"{name}: the window icon comes in {sizes} pixels only")
                xdotool("key", "Return")
                time.sleep(0.5)
                file = name.replace(" ", "-").replace("=", "-")
                shot = Shot(window, os.path.join(OUT, f"scale-{file}.png"))
                if environment:
                    check_scaled_help(window, file, ratio)
            size = (shot.width, shot.height)
            if size != scaled((288, 247), ratio):
                fail(f"{name}: the window is {size} pixels, not 288 x 247 scaled by {ratio}")
            check_layout(shot, name, ratio)
            widths = edge_widths(shot, TITLE_BANNER, ratio)
            sharpness[name] = sum(widths) / len(widths)
            print(f"{name}: {shot.width}x{shot.height}, icon sizes {sizes}, "
                  f"{len(widths)} lettering edges, {sharpness[name]:.2f} pixels wide on average")
        at_one = sharpness["ratio 1"]
        for name, width in sharpness.items():
            if width > at_one * 1.25:
                fail(f"{name}: the banner's edges are {width:.2f} pixels wide, "
                     f"{at_one:.2f} at ratio 1: blurred")
    finally:
        keeper.terminate()
        keeper.wait(timeout=10)
    print("PASS")


if __name__ == "__main__":
    main()
