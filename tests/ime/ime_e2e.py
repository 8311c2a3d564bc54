#!/usr/bin/python3
"""Plays the drill through IBus with Debian's two Japanese engines, Mozc and
Anthy, switched to hiragana mode, with real key presses, and reads the window
as a screen reader does: what the boxes hold, where the focus is, the verdict.

Run by run_ime.sh, inside an X server with a Japanese keyboard and a D-Bus
session, as a user other than root. Usage: ime_e2e.py PROGRAM OUT
"""
import os
import signal
import subprocess
import sys
import time

import pyatspi

from drill_window import fail, find_app, read_window, right_answer, walk, xdotool
from ibus_typing import (Face, Failure, commit_stays, log, play_until_both_signs, reads,
                         start_ibus, switch_to_hiragana, type_answer_by_enter, typed, use_engine,
                         wait_for)

PROGRAM = sys.argv[1]
OUT = sys.argv[2]
RUNTIME = os.environ["XDG_RUNTIME_DIR"]
ENGINES = ("mozc-jp", "anthy")
BOXES = {"Text1": "答えの χ の係数", "Text2": "答えの ｙ の係数"}
# What outlives IBus: Mozc's server and renderer, and what the session bus
# started on demand.
DETACHED = {"mozc_server", "mozc_renderer", "at-spi-bus-laun", "at-spi2-registr",
            "dconf-service", "ibus-portal"}


def leftovers():
    """The processes the session's daemons left running (Mozc's server
    detaches itself): every process carrying this session's private runtime
    folder, but for this script's own ancestors, the X server and the session
    bus, by id and name."""
    marker = ("XDG_RUNTIME_DIR=" + RUNTIME).encode()
    keep = {os.getpid()}
    pid = os.getpid()
    while pid > 1:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
            pid = int(f.read().rsplit(")", 1)[1].split()[1])
        keep.add(pid)
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in keep:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
            with open(f"/proc/{entry}/comm", encoding="utf-8") as f:
                name = f.read().strip()
        except OSError:
            continue
        if marker in environ and name not in ("Xvfb", "dbus-daemon"):
            found[int(entry)] = name
    return found


def end_leftovers():
    """Lets IBus's helpers end with their daemon, then ends the rest."""
    deadline = time.monotonic() + 5
    while set(leftovers().values()) - DETACHED and time.monotonic() < deadline:
        time.sleep(0.1)
    left = leftovers()
    log("ending", " ".join(sorted(set(left.values()))))
    for pid in left:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


class Drill(Face):
    """The running program as a learner and a screen reader meet it."""

    def __init__(self, engine):
        env = dict(os.environ, QT_IM_MODULE="ibus", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", QT_LOGGING_RULES="qt.qpa.input.methods=true")
        with open(os.path.join(OUT, f"program-{engine}.log"), "w", encoding="utf-8") as log_file:
            self.process = subprocess.Popen([PROGRAM], env=env, stderr=log_file)
        self.window = wait_for("the window", lambda: xdotool(
            "search", "--onlyvisible", "--name", "^Temarik$", check=False) or None).split()[0]
        xdotool("windowfocus", "--sync", self.window)
        self.app = wait_for("the program on the accessibility bus", find_app)
        log("program up")

    def close(self):
        if self.process.poll() is not None:
            fail("the program ended")
        self.process.terminate()
        self.process.wait(timeout=10)

    def nodes(self, role):
        return [n for n in walk(self.app) if n.getRole() == role
                and n.getState().contains(pyatspi.STATE_SHOWING)]

    def box(self, name):
        for node in self.nodes(pyatspi.ROLE_TEXT):
            if node.name == BOXES[name]:
                return node
        fail(f"no box {name} shown")

    def text(self, name):
        return self.box(name).queryText().getText(0, -1)

    def focus(self):
        for node in self.nodes(pyatspi.ROLE_TEXT) + self.nodes(pyatspi.ROLE_PUSH_BUTTON):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return next((k for k, v in BOXES.items() if v == node.name), node.name)
        return None

    def verdict(self):
        return read_window(self.app)[0].get("verdict")

    def keys(self, *keys, delay=100):
        log("keys", *keys)
        xdotool("key", "--delay", str(delay), *keys)

    def click(self, node):
        x, y, w, h = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        xdotool("mousemove", "--window", self.window, str(x + w // 2), str(y + h // 2),
                "click", "1")

    def click_box(self, name):
        self.click(self.box(name))

    def judge_button(self):
        return next(n for n in self.nodes(pyatspi.ROLE_PUSH_BUTTON) if n.name == "判定")

    def state(self):
        return (f"the boxes hold {self.text('Text1')!r} and {self.text('Text2')!r}, the focus "
                f"is in {self.focus()}, the verdict reads {self.verdict()!r}")

    def wait_focus_leaves(self, box, what):
        self.wait(f"the focus to leave {box} ({what})", lambda: self.focus() not in (box, None))

    def expect(self, box, value, what):
        """The box reads the value now, once the focus has settled."""
        if reads(self.text(box)) != value:
            fail(f"{what}: {box} holds {self.text(box)!r}, not {value}")

    def pose(self):
        """Poses the next problem from the pose button; the right answer."""
        heading = read_window(self.app)[0].get("heading")
        self.keys("Return")
        cells = self.wait("a new problem", lambda: (lambda c: c if "row1" in c and c.get(
            "heading") != heading else None)(read_window(self.app)[0]))
        self.wait_focus("Text1", "posed")
        return right_answer(cells)


def round_with_deletions(drill, engine):
    """Keystrokes deleted before committing, by BackSpace or by Escape out of
    the candidates, never come back when the focus leaves by Enter, Tab or a
    click; the commit Enter stays, with the candidate window open too."""
    x, y = drill.pose()
    switch_to_hiragana(drill, "; the program's input-method logs are in the test's output folder")
    keys, x_text = typed(x, plus=True)
    drill.keys(*keys)
    commit_stays(drill, "Text1", x_text, "χ typed")
    drill.keys("9", "BackSpace", "Return")
    drill.wait_focus("Text2", "Enter after a deleted 9")
    drill.expect("Text1", x_text, "Enter after a deleted 9")

    drill.keys("6", "BackSpace", "Tab")
    drill.wait_focus_leaves("Text2", "Tab after a deleted 6")
    drill.expect("Text2", "", "Tab after a deleted 6")
    drill.click_box("Text2")
    drill.wait_focus("Text2", "clicked")
    # A digit deleted and the answer typed on at once, faster than the
    # engine answers: nothing typed after the deletion may be lost or doubled.
    keys, y_text = typed(y, plus=False)
    drill.keys("4", "BackSpace", *keys, delay=0)
    drill.keys("space")
    commit_stays(drill, "Text2", y_text, "ｙ converted, candidates open")
    drill.keys("7", "space", "Escape", "Escape")
    log(engine, "boxes after the deletions:", repr(drill.text("Text1")), repr(drill.text("Text2")))
    drill.click(drill.judge_button())
    drill.wait("the verdict 正解 after a 7 cancelled out of the candidates and a click",
               lambda: drill.verdict() == "正解")
    return {x_text, y_text}


def plain_round(drill, engine):
    """A round typed entirely in hiragana mode, each box committed by one
    Enter and left by the next; a positive ｙ typed with its "+" keeps one."""
    x, y = drill.pose()
    x_text, y_text = type_answer_by_enter(drill, x, y)
    drill.wait_focus_leaves("Text2", "Enter in the ｙ box")
    drill.expect("Text2", y_text, "Enter in the ｙ box")
    if drill.text("Text2").count("+") + drill.text("Text2").count("＋") != (y > 0):
        fail(f"the ｙ box holds {drill.text('Text2')!r}")
    log(engine, "boxes judged:", repr(drill.text("Text1")), repr(drill.text("Text2")))
    drill.keys("Return")
    drill.wait("the verdict 正解", lambda: drill.verdict() == "正解")
    return {x_text, y_text}


def play(engine):
    started = time.monotonic()
    use_engine(engine)
    drill = Drill(engine)
    try:
        play_until_both_signs(lambda: plain_round(drill, engine),
                              round_with_deletions(drill, engine))
    finally:
        drill.close()
    log(engine, f"passed in {time.monotonic() - started:.1f}s")


def main():
    daemon = start_ibus(OUT, ENGINES)
    log("IBus is up")
    try:
        for engine in ENGINES:
            play(engine)
    finally:
        daemon.terminate()
        daemon.wait(timeout=10)
        end_leftovers()
    print("PASS")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        fail(str(failure))
