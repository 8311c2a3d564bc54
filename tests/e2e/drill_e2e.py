#!/usr/bin/python3
"""Plays one problem on the real program under an X server, with real key
presses, reading the window as a screen reader does, and checks screenshots.

Run inside an X server and a D-Bus session: tests/e2e/run_e2e.sh does both.
"""
import os
import subprocess
import sys

from drill_window import (LEAVE_PRESS, PRACTICE_PRESS, NameChanges, answer, box_text,
                          check_help_beneath, click, expect_verdict, fail, help_parts,
                          help_window, judge, news_of, posed_problem, press_in_help,
                          read_window, right_answer, run_line, running, typed_on_in_x_box,
                          wait_for, window_geometry, xdotool)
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
        press_in_help(process.pid, window, app, PRACTICE_PRESS)

        answer(x, y)
        _, names = expect_verdict(app, changes, "正解")
        if names["button"] != {"出題"}:
            fail("出題 does not come back after a right answer")
        right = screenshot(window, "e2e-right.png")
        if share(right, 216, 160, 65, 49) < 0.03:
            fail("the ○ is not drawn")
        # The help goes with the ○; the run is offered until the next problem.
        press_in_help(process.pid, window, app, PRACTICE_PRESS)
        wait_for("the help's window to hold the press alone",
                 lambda: set(help_parts(app)) == {PRACTICE_PRESS})
        xdotool("key", "Return")
        posed_problem(app, "第2問")
        help_window(process.pid, window, shown=False)
        check_practice_runs(process.pid, window, app, changes, drill_place)
    check_plain_verdicts()
    print("PASS")


class Drill:
    """The running drill as the practice rounds play it, problem by problem."""

    def __init__(self, pid, window, app, number):
        self.pid, self.window, self.app, self.number = pid, window, app, number

    def problem(self):
        return posed_problem(self.app, f"第{self.number}問")

    def next_problem(self, *keys):
        """The keys (or nothing: the caller has pressed) pose the next problem."""
        if keys:
            xdotool("key", *keys)
        self.number += 1
        return self.problem()

    def wrong(self):
        x, y = right_answer(self.problem())
        judge(self.app, x, y + 1, "不正解")

    def right(self):
        x, y = right_answer(self.problem())
        judge(self.app, x, y, "正解")

    def line(self, ending):
        return wait_for(f"the run's line ending {ending!r}",
                        lambda: (lambda line: line if line.endswith(ending) else None)(
                            run_line(self.app)))

    def window_gone(self):
        help_window(self.pid, self.window, shown=False)


def play_run_to_its_end(drill):
    """Three right at the first try: the line counts them, 練習をやめる is
    offered and the news opens with the line; then the end, in two lines."""
    kind = drill.line(" 0/3").rsplit(" ", 1)[0]
    for in_a_row in range(3):
        drill.problem()
        drill.line(f" {in_a_row}/3")
        press_in_help(drill.pid, drill.window, drill.app, LEAVE_PRESS)
        if PRACTICE_PRESS in help_parts(drill.app):
            fail("a run is offered inside a run")
        news = news_of(drill.app, "答えの χ の係数")
        if not news.startswith(f"{kind} {in_a_row}/3。第{drill.number}問、") or news.count(kind) != 1:
            fail(f"the news of a problem of the run is {news!r}")
        typed_on_in_x_box(drill.app, drill.window)
        drill.right()
        if in_a_row < 2:
            drill.next_problem("Return")
    end = drill.line("出題を押すと、いつもの問題にもどります。")
    if end != f"{kind}：できました！\n出題を押すと、いつもの問題にもどります。":
        fail(f"the run ends with {end!r}")
    if LEAVE_PRESS in help_parts(drill.app):
        fail("練習をやめる is still offered after the run's end")
    news = news_of(drill.app, "出題")
    if news is None or news.count("できました！") != 1:
        fail(f"the end of the run is heard as {news!r}")
    print("a run played to its end:", end.replace("\n", " / "))
    drill.next_problem("Return")
    drill.window_gone()


def check_practice_runs(pid, window, app, changes, drill_place):
    """Runs of practice started and left by their keys and by clicks on the
    presses in the help's window, the keyboard staying in the drill's."""
    drill = Drill(pid, window, app, 2)

    drill.wrong()
    press_in_help(pid, window, app, PRACTICE_PRESS)
    drill.next_problem("alt+n")
    play_run_to_its_end(drill)

    drill.wrong()
    click(press_in_help(pid, window, app, PRACTICE_PRESS))
    drill.next_problem()
    drill.line(" 0/3")
    typed_on_in_x_box(app, window)
    drill.wrong()
    if not any(name.startswith("あなたの答え") for name in help_parts(app)):
        fail(f"no help beside the run's line after a × in a run: {help_parts(app)}")
    click(press_in_help(pid, window, app, LEAVE_PRESS))
    drill.next_problem()
    drill.window_gone()
    typed_on_in_x_box(app, window)
    print("a run started and left by clicks on its presses")

    drill.wrong()
    drill.next_problem("alt+n")
    drill.line(" 0/3")
    drill.next_problem("alt+q")
    drill.window_gone()
    typed_on_in_x_box(app, window)
    print("a run started by Alt+N and left by Alt+Q")

    if window_geometry(window) != drill_place:
        fail(f"the drill's window moved or changed size: {window_geometry(window)}")
    heading = f"第{drill.number}問"
    wait_for(f"the heading {heading} heard", lambda: changes.pump(0.1) or heading in changes.heard)
    told = [name for name in changes.heard if name and name.startswith(("にがて練習", "あなたの答え"))]
    if told:
        fail(f"the help's window was heard: {told}")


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
        xdotool("key", "alt+n")
        typed_on_in_x_box(app, window)
        help_window(process.pid, window, shown=False)
        if read_window(app)[0].get("heading") != "第1問":
            fail("--no-hints: Alt+N posed another problem")
        print("--no-hints: a × and no help window; Alt+N starts no run")


if __name__ == "__main__":
    main()
