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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from drill_window import read_window, right_answer, find_app  # noqa: E402
from orca_speech import Orca, expect_absent, fail, key, start, stop, type_text, wait_for, \
    xdotool  # noqa: E402

PROGRAM, OUT, HOME = sys.argv[1], sys.argv[2], sys.argv[3]


def posed(cells, heading):
    """The cells once the problem under heading is posed in all of them, or
    None: on a busy machine the accessibility bus may hand over the rows
    before the heading, or the other way round."""
    wanted = ("heading", "row1", "op", "row2")
    if cells.get("heading") == heading and all(cells.get(name) for name in wanted):
        return cells
    return None


def play(speech, app):
    said = speech.after("window appears", "出題", "新しい問題を出します")

    key("Return")
    cells = wait_for("a posed problem", lambda: posed(read_window(app)[0], "第1問"))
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
    said = speech.after("judge, wrong", "不正解", "同じ問題", "答えの χ の係数",
                        "Alt+N でにがて練習")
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
    cells = wait_for("the second problem", lambda: posed(read_window(app)[0], "第2問"))
    speech.after("Enter on 出題 again",
                 f"第2問、{cells['row1']} {cells['op']} {cells['row2']}", "答えの χ の係数")
    return cells


def answer(speech, step, x, y):
    """Types both coefficients and judges, hearing each box and 判定 come."""
    type_text(str(x))
    key("Return")
    speech.after(f"{step}: Enter in the χ box", "答えの ｙ の係数")
    type_text(str(y))
    key("Return")
    speech.after(f"{step}: Enter in the ｙ box", "判定")
    key("Return")


def heard_once(step, said, pattern):
    found = re.findall(pattern, said)
    if len(found) != 1:
        fail(f"{step}: Orca said {pattern!r} {len(found)} times: {said}")


def practice(speech, app, cells):
    """A run of practice by keyboard alone: Alt+N, named after the ×, starts
    it; the run's line is heard once with each of its problems, and its end
    once, with the last ○."""
    x, y = right_answer(cells)
    answer(speech, "第2問 wrong", x, y + 1)
    speech.after("judge, wrong on 第2問", "不正解", "Alt+N でにがて練習")
    key("alt+n")
    for number in (3, 4, 5):
        heading = f"第{number}問"
        cells = wait_for(heading, lambda: posed(read_window(app)[0], heading))
        where = f"{number - 3}/3"
        # Alt+N typed in the χ box leaves the focus there: the first problem
        # comes as news told where the focus is; the others as the focus
        # comes back from 出題.
        expected = [where, heading] + (["Alt+Q で練習をやめる"] if number == 3 else ["答えの χ の係数"])
        said = speech.after(f"the run's {heading}", *expected)
        heard_once(f"the run's {heading}", said, r"にがて練習 [^|。]+? " + where)
        x, y = right_answer(cells)
        answer(speech, heading, x, y)
        if number < 5:
            speech.after(f"judge, right on {heading}", "正解", "出題")
            key("Return")
    said = speech.after("judge, the run's last", "正解", "できました！", "出題を押すと")
    heard_once("the run's end", said, "できました！")
    key("Return")
    cells = wait_for("第6問", lambda: posed(read_window(app)[0], "第6問"))
    said = speech.after("Enter on 出題 after the run", f"第6問、{cells['row1']}", "答えの χ の係数")
    expect_absent("after the run", said, "にがて練習")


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
    program = None
    with Orca(OUT, HOME) as speech:
        try:
            env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
            program = start([PROGRAM], env=env)
            window = wait_for("the window", lambda: xdotool(
                "search", "--onlyvisible", "--name", "^Temarik$", check=False) or None).split()[0]
            xdotool("windowfocus", "--sync", window)
            app = wait_for("the program on the accessibility bus", find_app)
            practice(speech, app, play(speech, app))
            if program.poll() is not None:
                fail("the program ended")
        finally:
            stop(program)
    print("PASS")


if __name__ == "__main__":
    main()
