#!/usr/bin/python3
"""Plays the web page by keyboard with Orca running, in Firefox or in
Chromium, as a learner who cannot see the screen does, and checks after each
step what Orca said and what the page holds: the problem spoken, the χ box
in focus mode with every typed key in it, the verdict, no control spoken
after 判定 takes the focus, and the page read once in browse mode. Chromium
opens the drill at a printed sheet's address, as a learner does from the
code on their sheet: Orca names the sheet and speaks its first problem as
the print page prints it. In Chromium, the site's folder opened from disk
then has Orca read which file to open instead.

Run by tests/orca/run_orca.sh, inside a private X server, D-Bus session and
home. Usage: orca_page_round.py BROWSER SITE OUT HOME
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from site_server import serve  # noqa: E402
from row_reading import right_answer  # noqa: E402
from printed_sheet import heard_problem, printed_problems  # noqa: E402
from orca_speech import Orca, expect_absent, fail, key, start, stop, type_text, wait_for, \
    xdotool  # noqa: E402

BROWSER, SITE, OUT, HOME = sys.argv[1:5]
X_BOX = "答えの χ の係数"
Y_BOX = "答えの ｙ の係数"
# Orca's own words for its two modes; its Japanese translation has none.
FOCUS_MODE = "Focus mode"
BROWSE_MODE = "Browse mode"
# The printed sheet whose address the page is opened at, if any: number and
# count.
SHEET = (101, 12) if BROWSER == "chromium" else None

# A fresh Firefox profile that opens the page and nothing else: no first-run
# pages, no telemetry, no translation offer, no safe-browsing lists.
FIREFOX_PREFS = {
    "browser.aboutwelcome.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "",
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "browser.translations.enable": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "app.update.auto": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
    "browser.startup.homepage": "about:blank",
    "browser.startup.page": 0,
}


def firefox(url):
    profile = os.path.join(HOME, "firefox")
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
        for name, value in FIREFOX_PREFS.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    return ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile, url]


def chromium(url, profile_name="chromium"):
    # The page is in Japanese and the browser's own words are English: no
    # offer to translate it.
    profile = os.path.join(HOME, profile_name)
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w", encoding="utf-8") as f:
        json.dump({"translate": {"enabled": False}}, f)
    command = ["chromium", f"--user-data-dir={profile}",
               "--no-first-run", "--no-default-browser-check", "--password-store=basic",
               "--disable-background-networking", "--disable-component-update",
               "--disable-features=Translate", "--ozone-platform=x11", "--disable-gpu",
               "--window-position=0,0", "--window-size=800,600", f"--app={url}"]
    if os.getuid() == 0:
        command.append("--no-sandbox")
    return command


BROWSERS = {"firefox": firefox, "chromium": chromium}


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


class Page:
    """The page as the browser exposes it on the accessibility bus."""

    def __init__(self):
        self.boxes = {}

    def document(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name.lower() == "orca":
                continue
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB and (
                        node.name == "Temarik" or node.name.endswith(" - Temarik")):
                    return node
        return None

    def box(self, name):
        try:
            box = self.boxes.get(name)
            if box is not None and box.name == name:
                return box
        except Exception:  # a box the browser has dropped: look for it again
            pass
        document = self.document()
        for node in walk(document) if document else ():
            if node.getRole() == pyatspi.ROLE_ENTRY and node.name == name:
                self.boxes[name] = node
                return node
        return None

    def focused(self):
        """What the browser says has the focus in the page, for a failure's
        message."""
        document = self.document()
        return [f"{node.getRoleName()} {node.name!r}" for node in walk(document or [])
                if node.getState().contains(pyatspi.STATE_FOCUSED)]

    def text(self, name):
        box = self.box(name)
        if box is None:
            return None
        text = box.queryText()
        return text.getText(0, text.characterCount)

    def expect_typed(self, step, name, typed, speech):
        """Types the text and waits until the box holds it, every key."""
        type_text(typed)
        deadline = time.monotonic() + 10
        while self.text(name) != typed:
            if time.monotonic() > deadline:
                fail(f"{step}: {name} holds {self.text(name)!r}, not {typed!r}; the focus is on "
                     f"{self.focused()}; Orca said {speech.everything_said()[speech.seen:]}")
            time.sleep(0.1)
        speech.after(f"{step}, typed {typed}", settle=0.5)


PROBLEM = re.compile(r"第(\d+)問、(.+?) (たす|ひく) (.+?)(?= \||$)")


def posed(step, speech, number, *heard):
    """Enter on 出題: Orca speaks the problem (after what else is to be
    heard), then the χ box in focus mode."""
    key("Return")
    said = speech.after(step, *heard, f"第{number}問、", X_BOX, FOCUS_MODE, settle=1.5)
    found = PROBLEM.search(said)
    if not found:
        fail(f"{step}: no problem in {said}")
    for mark in ("-", "+"):
        if mark in found.group(0):
            fail(f"{step}: a sign is spoken as a mark: {found.group(0)}")
    cells = {"row1": found.group(2), "op": found.group(3), "row2": found.group(4)}
    return cells, right_answer(cells)


def answered(step, speech, page, x, y):
    """χ, Enter, ｙ, Enter, each key in its box; Orca speaks 判定 and then
    nothing, however the page rewrites the ｙ box behind it."""
    page.expect_typed(step, X_BOX, str(x), speech)
    key("Return")
    speech.after(f"{step}, Enter in the χ box", Y_BOX)
    page.expect_typed(step, Y_BOX, str(y), speech)
    key("Return")
    said = speech.after(f"{step}, Enter in the ｙ box", "判定", settle=2.0)
    expect_absent(step, said.split("判定", 1)[1], X_BOX, Y_BOX, "エントリ", FOCUS_MODE)


def judged(step, speech, *expected):
    key("Return")
    return speech.after(step, *expected, settle=1.5)


def read_in_browse_mode(speech):
    """The page from the top, a line at a time as browse mode reads it, and
    one line past the end; everything said, one utterance an item."""
    speech.drain("before browse mode")
    key("ctrl+Home")
    lines = [speech.after("browse mode, top", settle=0.6)]
    while TITLE not in lines[0] and len(lines) < 3:  # the key's echo comes first
        lines = [speech.after("browse mode, top", settle=0.6)]
    while CREDIT not in lines[-1] and len(lines) < 20:
        key("Down")
        lines.append(speech.after("browse mode, next line", settle=0.6))
    key("Down")
    lines.append(speech.after("browse mode, past the end", settle=0.6))
    return [said for line in lines for said in line.split(" | ")]


TITLE = "Temarik 文字式のたし算・ひき算ドリル"
CREDIT = "筆算で練習しよう"
# What Orca adds as it reads: the key it heard, the controls' descriptions,
# and what it says at the end of the page.
ASIDES = {"left control", "問題の番号", "1行目の式", "1行目と2行目の計算 2行目の式",
          "判定の結果", "新しい問題を出します", "bottom"}


# The title banner is the page's level-one heading: Orca says so with
# Chromium, and with Firefox reads the banner's text alone. The problem
# number is the problem's level-two heading, and said to be in both.
AS_HEADINGS = {f"{TITLE} 画像 見出し level 1": TITLE, f"{TITLE} 見出し level 1": TITLE}
PROBLEM_HEADING = "第1問 見出し level 2"


def check_reading(said, cells, verdict, news):
    """Browse mode reads the screen once, in reading order, rows and the
    verdict as text, and nothing else: no single cell, no picture but the
    two banners, no empty region."""
    read = [s.strip().rstrip(".").strip() for s in said]
    read = [s for s in read if s and s not in ASIDES]
    for i, s in enumerate(read):
        for banner in (TITLE, CREDIT):
            if s == f"{banner} 画像":
                read[i] = banner
        read[i] = AS_HEADINGS.get(read[i], read[i])
    expected = [TITLE, PROBLEM_HEADING, cells["row1"], f"{cells['op']} {cells['row2']}",
                f"{X_BOX} エントリ", f"{Y_BOX} エントリ", verdict, "出題 プッシュボタン", CREDIT]
    # Past the drill, outside its landmark, the last news stays readable;
    # the help's region comes there first: on a printed sheet with the
    # problem's place on the sheet (a right answer leaves no help in it),
    # on the drill's own problems with the run of practice the × offered,
    # which stays on offer until the next problem.
    past = ["leaving main content", "region ヒント"]
    past += [f"No.{SHEET[0]} (1)/{SHEET[1]}"] if SHEET else ["にがて練習 プッシュボタン"]
    print("browse mode reads:", read, flush=True)
    if read not in (expected, expected + past, expected + past + [news]):
        fail(f"browse mode reads {read}, not {expected} (and then perhaps {past + [news]})")


def hush(speech):
    """Control until Orca stops reading. Chromium tells Orca the page has
    loaded up to three times (again as it turns more of its accessibility on
    for Orca, and once more a moment later, whatever the page does), and
    each time Orca starts reading it anew; one Control may stop one reading
    and leave the next going, which then puts Orca back in browse mode when
    it ends, behind 出題's focus move, and takes the next digit typed for a
    heading key. A learner who still hears the page read presses Control
    again."""
    for _ in range(5):
        key("ctrl")
        said = speech.after("Control", settle=1.5, quiet=True)
        if all(s.strip() == "left control" for s in said.split(" | ")):
            return
    fail(f"Orca went on reading the page after Control five times: {said}")


def play(speech, page):
    # A learner hears the page out, then stops Orca's reading with Control:
    # a key that stops it puts the focus where the reading stopped, which a
    # focus move of the page's own could race.
    said = speech.after("page ready", "出題", settle=2.5, quiet=True, seconds=90)
    expect_absent("page ready", said, "ステータス")
    hush(speech)

    if SHEET:
        number, count = SHEET
        cells, (x, y) = posed("Enter on 出題", speech, 1, f"No.{number}")
        first = printed_problems(SITE, number, count)[0]
        if heard_problem(cells) != first:
            fail(f"the first problem spoken, {cells}, is not sheet No.{number}'s first, {first}")
    else:
        cells, (x, y) = posed("Enter on 出題", speech, 1)
    answered("wrong answer", speech, page, x, y + 1)
    # After the verdict, what went wrong: the ｙ column, off by one. On a
    # sheet the learner may also go on (つぎへ).
    again = "つぎへ" if SHEET else "同じ問題"
    said = judged("judge, wrong", speech, "不正解", again, "ｙ の係数を見直そう", X_BOX, FOCUS_MODE)
    expect_absent("judge, wrong", said, "(?<!不)正解")

    answered("right answer", speech, page, x, y)
    # The news names 出題; Orca does not always announce the focus on it, as
    # it can take 出題 for 判定 replaced where it stood.
    said = judged("judge, right", speech, "正解。出題で次の問題へ")
    expect_absent("judge, right", said, "不正解")

    check_reading(read_in_browse_mode(speech), cells, "正解", "正解。出題で次の問題へ")

    key("shift+b")  # Orca's previous button: the focus back on 出題
    speech.after("back to the button", "出題")
    cells, (x, y) = posed("Enter on 出題 again", speech, 2)
    page.expect_typed("second problem", X_BOX, str(x), speech)
    # A printed sheet offers no run in its middle.
    if not SHEET:
        practised(speech, page, x, y)


RUN_LINE = re.compile(r"にがて練習 (.+?) (\d)/3。第(\d+)問、")


def practised(speech, page, x, y):
    """A × on the drill's own problem (one off in ｙ), then Tab to the press
    the help offers beneath it and Enter: Orca speaks the run's line before
    each problem it poses, once, and its end once, after the third right
    answer in a row."""
    key("Return")
    speech.after("second problem, Enter in the χ box", Y_BOX)
    page.expect_typed("second problem", Y_BOX, str(y + 1), speech)
    key("Return")
    speech.after("second problem, Enter in the ｙ box", "判定", settle=2.0)
    judged("second problem, wrong", speech, "不正解", "「にがて練習」で、同じところを練習できます",
           X_BOX, FOCUS_MODE)
    for _ in range(8):
        key("Tab")
        if "にがて練習" in speech.after("Tab towards the run", settle=1.0):
            break
    else:
        fail("Tab never reached the press that starts a run")
    number = 3
    for row in range(3):
        if row == 0:
            key("Return")
        said = speech.after(f"run, problem {number}", "にがて練習", f"第{number}問、", X_BOX,
                            settle=1.5)
        line = RUN_LINE.search(said)
        if not line or line.group(2) != str(row) or said.count("にがて練習") != 1:
            fail(f"run, problem {number}: the run's line not said once, at {row}/3: {said}")
        found = PROBLEM.search(said)
        if not found:
            fail(f"run, problem {number}: no problem in {said}")
        x, y = right_answer({"row1": found.group(2), "op": found.group(3),
                             "row2": found.group(4)})
        answered(f"run, problem {number}", speech, page, x, y)
        said = judged(f"run, problem {number}, right", speech, "正解")
        if row < 2:
            expect_absent(f"run, problem {number}, right", said, "できました")
            key("Return")  # 出題, which has the focus, poses the run's next
            number += 1
    if said.count("できました") != 1:
        fail(f"the run's end not said once after three right in a row: {said}")


def told_from_disk(speech):
    """The site's folder opened from disk in a window of its own, where
    Chromium refuses the drill's module: read from the top in browse mode,
    Orca says that the folder is meant for a web server and which file to
    open instead."""
    url = pathlib.Path(SITE, "index.html").as_uri()
    log = open(os.path.join(OUT, "chromium-from-disk.log"), "w", encoding="utf-8")
    browser = start(chromium(url, "chromium-from-disk"), stdout=log, stderr=subprocess.STDOUT)
    try:
        window = wait_for("the window of the page from disk", lambda: xdotool(
            "search", "--onlyvisible", "--pid", str(browser.pid), check=False) or None,
            seconds=120).split()[0]
        xdotool("windowfocus", "--sync", window)
        speech.drain("the page from disk")
        key("ctrl+Home")
        said = speech.after("from disk, top", settle=0.6)
        while "プッシュボタン" not in said and said.count(" | ") < 40:
            key("Down")
            said += " | " + speech.after("from disk, next line", settle=0.6)
        lines = "".join(s.strip().rstrip(".") for s in said.split(" | "))
        for words in ("ウェブサーバー", "temarik.html", "出題 プッシュボタン"):
            if words not in lines:
                fail(f"from disk: Orca did not read {words!r}: {said}")
        # 出題 is said to be unavailable (Orca's 無効) as it is read.
        if "無効" not in said.rsplit("出題", 1)[1]:
            fail(f"from disk: 出題 was not read as unavailable: {said}")
    finally:
        stop(browser)


def main():
    # The page loads once the browser's window has the focus, as a
    # learner's window has from the start: a window given the focus while
    # the page loads has Orca take the page as left, and keep quiet.
    gate = os.path.join(HOME, "window-focused")
    server, url = serve(SITE, gate)
    if SHEET:
        url += f"index.html?sheet={SHEET[0]}&problems={SHEET[1]}"
    browser = None
    try:
        with Orca(OUT, HOME) as speech:
            try:
                log = open(os.path.join(OUT, f"{BROWSER}.log"), "w", encoding="utf-8")
                browser = start(BROWSERS[BROWSER](url), stdout=log, stderr=subprocess.STDOUT)
                window = wait_for("the browser's window", lambda: xdotool(
                    "search", "--onlyvisible", "--pid", str(browser.pid), check=False) or None,
                    seconds=120).split()[0]
                xdotool("windowfocus", "--sync", window)
                open(gate, "w", encoding="utf-8").close()
                page = Page()
                wait_for("the page on the accessibility bus", page.document, seconds=120)
                try:
                    play(speech, page)
                except SystemExit:
                    print(f"the focus was on {page.focused()}; the boxes held "
                          f"{page.text(X_BOX)!r} and {page.text(Y_BOX)!r}", flush=True)
                    raise
                if browser.poll() is not None:
                    fail("the browser ended")
                if BROWSER == "chromium":
                    told_from_disk(speech)
            finally:
                subprocess.run(["import", "-window", "root", os.path.join(OUT, f"{BROWSER}.png")],
                               check=False)
                stop(browser)
    finally:
        stop(server)
    print("PASS")


if __name__ == "__main__":
    main()
