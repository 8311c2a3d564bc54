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
from gi.repository import GLib

PROGRAM = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else "."

# Where the cells of the column calculation stand in the window, in pixels.
CELLS = {
    (8, 80): "heading",
    (64, 120): "row1", (8, 144): "op", (64, 144): "row2",
    (216, 160): "verdict",
}
GREEN = (192, 255, 192)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def xdotool(*args, check=True):
    return subprocess.run(["xdotool", *args], check=check, capture_output=True,
                          text=True, timeout=30).stdout.strip()


def wait_for(what, probe, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower() == "temarik":
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def read_window(app):
    """The cells a screen reader finds, keyed by their place in the layout, and
    the names of every shown control, keyed by role."""
    cells = {}
    names = {"label": set(), "button": set(), "text": set()}
    roles = {pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_PUSH_BUTTON: "button",
             pyatspi.ROLE_TEXT: "text"}
    for node in walk(app):
        role = roles.get(node.getRole())
        if role is None or not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        names[role].add(node.name)
        if role == "label":
            x, y, _, _ = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            if (x, y) in CELLS:
                cells[CELLS[(x, y)]] = node.name
    return cells, names


def coefficient(text):
    return {"": 1, "+": 1, "-": -1}[text] if text in ("", "+", "-") else int(text)


def row_coefficients(reading):
    """The two coefficients of a row read as a whole, such as "3χ -ｙ"."""
    x_text, y_text = reading.rstrip("ｙ").split("χ ")
    return coefficient(x_text), coefficient(y_text)


def right_answer(cells):
    sign = {"たす": 1, "ひく": -1}[cells["op"]]
    a1, b1 = row_coefficients(cells["row1"])
    a2, b2 = row_coefficients(cells["row2"])
    return a1 + sign * a2, b1 + sign * b2


class NameChanges:
    """Collects the accessible-name changes a screen reader would hear."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._on_event,
                                               "object:property-change:accessible-name")

    def _on_event(self, event):
        self.heard.append(event.source.name)

    def pump(self, seconds=1.0):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)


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


def answer(x, y):
    xdotool("type", "--delay", "30", "--", str(x))
    xdotool("key", "Return")
    xdotool("type", "--delay", "30", "--", str(y))
    xdotool("key", "Return", "Return")
    time.sleep(0.5)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen([PROGRAM], env=env)
    try:
        window = wait_for("the window", lambda: xdotool("search", "--onlyvisible", "--name",
                                                        "^Temarik$", check=False) or None)
        window = window.split()[0]
        geometry = xdotool("getwindowgeometry", window)
        if "288x247" not in geometry:
            fail("client area is not 288x247: " + geometry)
        xdotool("windowfocus", "--sync", window)
        app = wait_for("the program on the accessibility bus", find_app)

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

        answer(x, y + 1)
        changes.pump()
        cells, _ = read_window(app)
        if cells.get("verdict") != "不正解":
            fail(f"a wrong answer reads {cells.get('verdict')!r}")
        if "不正解" not in changes.heard:
            fail(f"the verdict was not announced; heard {changes.heard}")
        wrong = screenshot(window, "e2e-wrong.png")
        if share(wrong, 216, 160, 65, 49) < 0.03:
            fail("the × is not drawn")
        if share(wrong, 8, 80, 137, 33) < 0.3:
            fail("the heading is not drawn")

        answer(x, y)
        changes.pump()
        cells, names = read_window(app)
        if cells.get("verdict") != "正解":
            fail(f"a right answer reads {cells.get('verdict')!r}")
        if "正解" not in changes.heard:
            fail(f"the verdict was not announced; heard {changes.heard}")
        if names["button"] != {"出題"}:
            fail("出題 does not come back after a right answer")
        right = screenshot(window, "e2e-right.png")
        if share(right, 216, 160, 65, 49) < 0.03:
            fail("the ○ is not drawn")
        if program.poll() is not None:
            fail("the program ended")
        print("PASS")
    finally:
        program.terminate()
        program.wait(timeout=10)


if __name__ == "__main__":
    main()
