#!/usr/bin/python3
"""Sends a few thousand random real key presses and clicks to the running
drill through the X server, then checks that it is still alive, still
answers, and shows a sane state, reading it as a screen reader does.

Run inside an X server and a D-Bus session: tests/e2e/run_e2e.sh does both.
Usage: monkey_x11.py PROGRAM [OUT] — TEMARIK_MONKEY_SEED picks the series.
"""
import os
import random
import sys
import time

from drill_window import answer, fail, read_window, right_answer, running, wait_for, xdotool

PROGRAM = sys.argv[1]
SEED = int(os.environ.get("TEMARIK_MONKEY_SEED", "20261213"))
EVENTS = int(os.environ.get("TEMARIK_MONKEY_X11_EVENTS", "3000"))
BATCH = 60

KEYS = ["Return", "Return", "KP_Enter", "space", "Tab", "shift+Tab", "BackSpace", "Escape",
        "Left", "Delete", "plus", "minus", "period", "x", "e"] + [str(d) for d in range(10)] * 2


def random_batch(rng):
    """One xdotool command line of random key presses and clicks."""
    words = []
    for _ in range(BATCH):
        if rng.random() < 0.7:
            words += ["key", "--delay", "2", rng.choice(KEYS)]
        else:
            words += ["mousemove", str(rng.randrange(288)), str(rng.randrange(247)), "click", "--delay", "1", "1"]
    return words


def sane(cells, names):
    if len(names["button"]) != 1 or not names["button"] <= {"出題", "判定"}:
        return f"the buttons read {names['button']}"
    if cells.get("verdict", "") not in ("", "正解", "不正解"):
        return f"the verdict reads {cells.get('verdict')!r}"
    if "heading" in cells and not (cells["heading"].startswith("第") and cells["heading"].endswith("問")):
        return f"the heading reads {cells['heading']!r}"
    return None


def main():
    rng = random.Random(SEED)
    with running(PROGRAM) as (program, _, app):
        sent = 0
        while sent < EVENTS:
            xdotool(*random_batch(rng))
            sent += BATCH
            if program.poll() is not None:
                fail(f"seed {SEED}: the program ended after about {sent} events")
        time.sleep(0.5)
        cells, names = read_window(app)
        problem = sane(cells, names)
        if problem:
            fail(f"seed {SEED}: after {sent} random events {problem}")
        print(f"seed {SEED}: {sent} random events, then {cells.get('heading', 'no problem yet')}")

        # Still answers: pose if need be, and answer the problem right.
        xdotool("mousemove", "0", "0")
        if "出題" in names["button"]:
            xdotool("key", "Escape")
            xdotool("mousemove", "248", "136", "click", "1")
        cells, names = wait_for("a problem to answer", lambda: (
            lambda r: r if "判定" in r[1]["button"] and "row1" in r[0] else None)(read_window(app)))
        xdotool("mousemove", "50", "190", "click", "1")
        x, y = right_answer(cells)
        answer(x, y)
        cells, names = read_window(app)
        if cells.get("verdict") != "正解" or names["button"] != {"出題"}:
            fail(f"seed {SEED}: the right answer {x}, {y} to {cells} was not judged right")
    print("PASS")


if __name__ == "__main__":
    main()
