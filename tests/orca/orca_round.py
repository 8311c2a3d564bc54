#!/usr/bin/python3
"""Plays one round of the drill by keyboard with Orca running, as a learner
who cannot see the window does, and checks what Orca says after each step:
the problem when it is posed, the verdict and where the focus went after
judging, and the whole window once, in reading order, in flat review.

Run by tests/orca/run_orca.sh, inside a private X server, D-Bus session and
home. Prints what Orca said at each step.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from drill_window import fail, read_window, right_answer, wait_for, xdotool, find_app  # noqa: E402

PROGRAM, OUT, HOME = sys.argv[1], sys.argv[2], sys.argv[3]
LOG = os.path.join(OUT, "orca-debug.log")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{'established")
# Orca writes its debug log through a buffered file; loaded from Orca's
# settings folder, this has it write each line at once, as the test reads the
# log while Orca runs.
LINE_BY_LINE_LOG = """import orca.debug as debug
if debug.debugFile:
    debug.debugFile.flush()
    debug.debugFile = open(debug.debugFile.name, "a", buffering=1, encoding="utf-8")
"""


class Speech:
    """What Orca has said, read from its debug log."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def everything_said(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return [m.group(1) for m in map(SPOKEN.search, log) if m]
        except FileNotFoundError:
            return []

    def after(self, step, *expected, settle=1.0, seconds=20):
        """Waits until Orca has said something since the last step, holding
        each expected text, then a moment more for what follows; returns it."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.everything_said()[self.seen:]
            text = " | ".join(said)
            if said and all(e in text for e in expected):
                break
            if time.monotonic() > deadline:
                fail(f"{step}: Orca did not say {[e for e in expected if e not in text]}; "
                     f"it said: {said}")
            time.sleep(0.1)
        time.sleep(settle)
        said = self.everything_said()[self.seen:]
        self.seen += len(said)
        print(f"{step}: {said}", flush=True)
        return " | ".join(said)


def key(*names):
    xdotool("key", "--delay", "80", *names)


def type_text(text):
    xdotool("type", "--delay", "60", "--", text)


def start(command, **kwargs):
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            **kwargs)


def expect_absent(step, text, *unwanted):
    for pattern in unwanted:
        if re.search(pattern, text):
            fail(f"{step}: Orca said {pattern!r}: {text}")


def play(speech, app):
    said = speech.after("window appears", "出題", "新しい問題を出します")

    key("Return")
    cells = wait_for("a posed problem", lambda: (lambda c: c if "row1" in c else None)(
        read_window(app)[0]))
    problem = f"第1問、{cells['row1']} {cells['op']} {cells['row2']}"
    said = speech.after("Enter on 出題", problem, "答えの χ の係数")
    for mark in ("-", "+"):
        if mark in problem:
            fail(f"a sign is spoken as a mark: {problem}")
    x, y = right_answer(cells)

    type_text(str(x))
    key("Return")
    speech.after("Enter in the χ box", "答えの ｙ の係数")

    type_text(str(y + 1))
    key("Return")
    speech.after("Enter in the ｙ box", "判定")

    key("Return")
    said = speech.after("judge, wrong", "不正解", "同じ問題", "答えの χ の係数")
    expect_absent("judge, wrong", said, "(?<!不)正解")

    type_text(str(x))
    key("Return")
    speech.after("Enter in the χ box again", "答えの ｙ の係数")
    type_text(str(y))
    key("Return")
    speech.after("Enter in the ｙ box again", "判定")
    key("Return")
    said = speech.after("judge, right", "正解", "出題", "次の問題")
    expect_absent("judge, right", said, "不正解")
    flat_review(speech, cells, "正解")

    key("Return")
    cells = wait_for("the second problem", lambda: (lambda c: c if c.get("heading") == "第2問"
                                                     else None)(read_window(app)[0]))
    speech.after("Enter on 出題 again",
                 f"第2問、{cells['row1']} {cells['op']} {cells['row2']}", "答えの χ の係数")


def review_line(speech, key_name, what):
    """Moves flat review a line and returns the line Orca reads."""
    key(key_name)
    return speech.after(f"flat review, {what}", settle=0.5).strip()


def flat_review(speech, cells, verdict):
    """Orca's flat review, line by line from the top: each thing read once,
    rows whole, row 2 with its operation, and the rule not read at all."""
    top = "Temarik 文字式のたし算・ひき算ドリル"
    bottom = "筆算で練習しよう"
    for _ in range(10):  # up from the focus, a line at a time, to the top
        if review_line(speech, "KP_Home", "previous line") == top:
            break
    else:
        fail("flat review never reached the title")
    lines = [top]
    while lines[-1] != bottom and len(lines) < 10:
        lines.append(review_line(speech, "KP_Page_Up", "next line"))
    print("flat review:", lines, flush=True)
    expected = [top, cells["heading"], None, f"{cells['op']} {cells['row2']}", verdict,
                "答えの χ の係数 答えの ｙ の係数", bottom]
    if len(lines) != len(expected):
        fail(f"flat review reads {len(lines)} lines, not {len(expected)}: {lines}")
    for line, wanted in zip(lines, expected):
        if wanted is not None and line != wanted:
            fail(f"flat review reads {line!r} where {wanted!r} belongs: {lines}")
    # The pose button stands beside row 1 on the screen, so it shares its line.
    if not re.fullmatch(re.escape(cells["row1"]) + " (出題|判定)", lines[2]):
        fail(f"flat review reads row 1 as {lines[2]!r}")


def main():
    bus = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    orca = program = None
    try:
        prefs = os.path.join(HOME, "orca")
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
            f.write(LINE_BY_LINE_LOG)
        if os.path.exists(LOG):
            os.remove(LOG)
        orca = start(["orca", "-u", prefs, "--debug-file", LOG])
        speech = Speech(LOG)
        wait_for("Orca to start", lambda: speech.everything_said(), seconds=60)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        program = start([PROGRAM], env=env)
        window = wait_for("the window", lambda: xdotool(
            "search", "--onlyvisible", "--name", "^Temarik$", check=False) or None).split()[0]
        xdotool("windowfocus", "--sync", window)
        app = wait_for("the program on the accessibility bus", find_app)
        play(speech, app)
        if program.poll() is not None:
            fail("the program ended")
    finally:
        for process in (program, orca, bus):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
    print("PASS")


if __name__ == "__main__":
    main()
