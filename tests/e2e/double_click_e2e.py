#!/usr/bin/python3
"""A double click on 出題 and one on 判定, made by a real pointer on the real
program under an X server: the second click of each lands on the button
that the first one put in that place, and must do nothing there.

Run inside an X server and a D-Bus session: tests/e2e/run_e2e.sh does both.
"""
import sys
import time

from drill_window import fail, read_window, right_answer, running, wait_for, walk, xdotool

PROGRAM = sys.argv[1]
# The middle of the place 出題 and 判定 share, in the window's pixels.
BUTTONS = (248, 136)
# Longer than any double-click interval a desktop sets by default.
PAST_A_DOUBLE_CLICK = 1.2


def settle(app):
    time.sleep(0.5)
    return read_window(app)


def news_of_x_box(app):
    """What a screen reader is told with the χ box: the news of the verdict
    and the help after a ×."""
    for node in walk(app):
        if node.name == "答えの χ の係数":
            return node.description
    fail("no χ box")


def main():
    with running(PROGRAM) as (_, window, app):
        xdotool("mousemove", "--window", window, *map(str, BUTTONS))
        xdotool("click", "--repeat", "2", "--delay", "50", "1")
        cells, names = wait_for("a posed problem", lambda: (
            lambda r: r if "row1" in r[0] else None)(read_window(app)))
        cells, names = settle(app)
        if cells.get("verdict"):
            fail(f"a double click on 出題 judged the problem at once: {cells.get('verdict')}")
        if cells["heading"] != "第1問" or names["button"] != {"判定"}:
            fail(f"after a double click on 出題: {cells['heading']}, buttons {names['button']}")

        # The focus went back into the χ box: the answer is typed straight in.
        x, y = right_answer(cells)
        xdotool("type", "--delay", "30", "--", str(x))
        xdotool("key", "Return")
        xdotool("type", "--delay", "30", "--", str(y))
        xdotool("key", "Return")
        time.sleep(0.3)
        xdotool("click", "--repeat", "2", "--delay", "50", "1")
        cells, names = settle(app)
        if cells.get("verdict") != "正解":
            fail(f"the answer typed after the double click reads {cells.get('verdict')!r}")
        if cells["heading"] != "第1問" or names["button"] != {"出題"}:
            fail(f"a double click on 判定 posed the next problem: {cells['heading']}")

        # A click of its own, once the double click is over, poses as ever.
        time.sleep(PAST_A_DOUBLE_CLICK)
        xdotool("click", "1")
        cells, names = wait_for("the next problem", lambda: (
            lambda r: r if r[0].get("heading") == "第2問" else None)(read_window(app)))
        if names["button"] != {"判定"}:
            fail(f"a click after the double click did not pose: {names['button']}")

        # A wrong answer leaves 判定 in its place and empties the boxes: the
        # second click must not judge them, or a second × would bring the
        # worked step before the first help was heard.
        x, y = right_answer(cells)
        xdotool("type", "--delay", "30", "--", str(x))
        xdotool("key", "Return")
        xdotool("type", "--delay", "30", "--", str(y + 1))
        xdotool("key", "Return")
        time.sleep(0.3)
        xdotool("click", "--repeat", "2", "--delay", "50", "1")
        cells, names = settle(app)
        news = news_of_x_box(app)
        if cells.get("verdict") != "不正解" or not news.startswith("不正解"):
            fail(f"a wrong answer judged by a double click reads {cells.get('verdict')!r}: {news!r}")
        if "見直そう" not in news or "各項の符号を変えて" in news or "係数どうし" in news:
            fail(f"a double click on 判定 after a wrong answer judged twice: {news!r}")
    print("PASS")


if __name__ == "__main__":
    main()
