"""The running drill as a screen reader and a learner's keyboard meet it:
shared by the end-to-end tests. Needs an X server and a D-Bus session."""
import contextlib
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from row_reading import right_answer  # noqa: F401  (the tests take it from here)

# Where the cells of the column calculation stand in the window, in pixels.
CELLS = {
    (8, 80): "heading",
    (64, 120): "row1", (8, 144): "op", (64, 144): "row2",
    (216, 160): "verdict",
}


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


def window_geometry(window):
    """A window's place and size on the screen: (left, top, width, height)."""
    out = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True, text=True,
                         timeout=30).stdout
    field = {}
    for line in out.splitlines():
        name, _, value = line.strip().partition(":")
        field[name] = value.strip()
    return tuple(int(field[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                "Width", "Height"))


def help_window(pid, drill, shown=True):
    """The program's other shown top-level window beside its drill's, or None;
    waits for it to come (or to go, when shown is False)."""
    def others():
        found = xdotool("search", "--onlyvisible", "--pid", str(pid), check=False).split()
        return [w for w in found if w != drill]
    if not shown:
        wait_for("the help window to go", lambda: not others() or None)
        return None
    found = wait_for("a help window", others)
    if len(found) != 1:
        fail(f"the program shows {len(found)} windows beside the drill's")
    return found[0]


def check_help_beneath(pid, drill, drill_place):
    """After a ×: the help in a window of its own beneath the drill's, which
    keeps its place, its size and the keyboard. Returns the help's place."""
    helper = help_window(pid, drill)
    place = window_geometry(helper)
    if window_geometry(drill) != drill_place:
        fail(f"the drill's window moved or changed size: {window_geometry(drill)}, "
             f"was {drill_place}")
    left, top, width, height = drill_place
    h_left, h_top, h_width, h_height = place
    if h_top < top + height:
        fail(f"the help {place} is not beneath the drill {drill_place}")
    if h_left + h_width <= left or h_left >= left + width:
        fail(f"the help {place} is not under the drill {drill_place}")
    if xdotool("getwindowfocus") != drill:
        fail("the help window took the keyboard focus")
    return place


def answer(x, y):
    xdotool("type", "--delay", "30", "--", str(x))
    xdotool("key", "Return")
    xdotool("type", "--delay", "30", "--", str(y))
    xdotool("key", "Return", "Return")
    time.sleep(0.5)


def expect_verdict(app, changes, word):
    """The verdict reads the word, and a screen reader following the window
    heard it announced."""
    changes.pump()
    cells, names = read_window(app)
    if cells.get("verdict") != word:
        fail(f"the verdict reads {cells.get('verdict')!r}, not {word}")
    if word not in changes.heard:
        fail(f"the verdict {word} was not announced; heard {changes.heard}")
    return cells, names


@contextlib.contextmanager
def running(program, *arguments):
    """Runs the drill with accessibility on; yields the process, its window's
    X id and its accessible application, with the window focused."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    process = subprocess.Popen([program, *arguments], env=env)
    try:
        window = wait_for("the window", lambda: xdotool("search", "--onlyvisible", "--name",
                                                        "^Temarik$", check=False) or None)
        window = window.split()[0]
        xdotool("windowfocus", "--sync", window)
        app = wait_for("the program on the accessibility bus", find_app)
        yield process, window, app
        if process.poll() is not None:
            fail("the program ended")
    finally:
        process.terminate()
        process.wait(timeout=10)


# The parts of the help's window, as the program names them to tools that
# read the screen (a screen reader passes over them: they are heard in the
# news of the drill's window).
PRACTICE_PRESS = "にがて練習(N)"
LEAVE_PRESS = "練習をやめる(Q)"


def help_parts(app):
    """What the help's window shows, by name: {name: (x, y, w, h)} on the
    screen, shown parts only (a hidden part has no extent)."""
    parts = {}
    for node in walk(app):
        if node.name != "Temarik ヒント":
            continue
        for part in node:
            box = part.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.width > 0 and box.height > 0:
                parts[part.name] = (box.x, box.y, box.width, box.height)
    return parts


def run_line(app):
    """The run's line shown in the help's window, or ""."""
    for name in help_parts(app):
        if name.startswith("にがて練習 "):
            return name
    return ""


def press_in_help(pid, drill, app, name):
    """The press of that name where the help's window shows it, inside that
    window: its place on the screen."""
    helper = help_window(pid, drill)
    left, top, width, height = window_geometry(helper)
    box = wait_for(f"the press {name} in the help's window", lambda: help_parts(app).get(name))
    x, y, w, h = box
    if not (left <= x and x + w <= left + width and top <= y and y + h <= top + height):
        fail(f"the press {name} at {box} is not inside the help's window {left, top, width, height}")
    return box


def click(box):
    x, y, w, h = box
    xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    xdotool("click", "1")


def news_of(app, name):
    """The news a screen reader hears on the control of that name: its
    description."""
    for node in walk(app):
        if node.name == name and node.getState().contains(pyatspi.STATE_SHOWING):
            return node.description
    return None


def posed_problem(app, heading):
    """The cells once the problem under that heading is posed in all of them."""
    def posed():
        cells, _ = read_window(app)
        if cells.get("heading") == heading and all(cells.get(n) for n in ("row1", "op", "row2")):
            return cells
        return None
    return wait_for(f"the problem {heading}", posed)


def box_text(app, name):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TEXT and node.name == name:
            return node.queryText().getText(0, -1)
    fail(f"no box named {name}")


def typed_on_in_x_box(app, drill):
    """The keyboard still in the drill's window, in its χ box: a digit typed
    comes out there (and, the keys being taken in order, every key before it
    has been taken). The box is left empty again."""
    if xdotool("getwindowfocus") != drill:
        fail("the keyboard left the drill's window")
    xdotool("type", "--delay", "30", "--", "7")
    wait_for("the typed 7 in the χ box", lambda: box_text(app, "答えの χ の係数") == "7")
    xdotool("key", "BackSpace")
    wait_for("the χ box emptied", lambda: box_text(app, "答えの χ の係数") == "")


def judge(app, x, y, word):
    """Types the two coefficients, Enter in each, then 判定; waits for the
    verdict's word."""
    xdotool("type", "--delay", "30", "--", str(x))
    xdotool("key", "Return")
    xdotool("type", "--delay", "30", "--", str(y))
    xdotool("key", "Return", "Return")
    wait_for(f"the verdict {word}", lambda: read_window(app)[0].get("verdict") == word)
