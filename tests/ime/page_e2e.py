#!/usr/bin/python3
"""Plays the web page in a browser's normal window (Chromium, Firefox ESR or
WebKitGTK's MiniBrowser) through IBus with Debian's two Japanese engines,
Mozc and Anthy, switched to hiragana mode, with real key presses and clicks,
and reads the page through the browser's own automation: what the boxes
hold, where the focus is, the verdict. Each browser is a small adapter that
starts it on the page and runs a script in it; the rounds are the same.
Mozc's rounds are played at a printed sheet's address, as a learner checks
their sheet from its code: the first problem posed must be the sheet's
first as the print page prints it.

Run by page_run.sh, inside an X server with a Japanese keyboard and a D-Bus
session, as a user other than root. Usage: page_e2e.py BROWSER SITE OUT
"""
import fcntl
import json
import os
import socket
import subprocess
import sys
import time
import unicodedata
import urllib.request

from ibus_typing import (DASHES, Face, Failure, commit_stays, fail, log, reads, run, start_ibus,
                         play_until_both_signs, switch_to_hiragana, type_answer_by_enter, typed,
                         use_engine, wait_for)
from site_server import serve  # noqa: E402
from row_reading import right_answer
from printed_sheet import heard_problem, printed_problems

BROWSER = sys.argv[1]
SITE = sys.argv[2]
OUT = sys.argv[3]
ENGINES = ("anthy", "mozc-jp")
# The engine whose rounds open the drill at a printed sheet's address, and
# the sheet: No.1, whose first answer has both signs, so that one round
# types both, as the rounds need.
SHEET_ENGINE = "mozc-jp"
SHEET = (1, 12)
# A key or click the input method may still be answering: how long a box must
# keep its text before it counts as settled.
SETTLE_SECONDS = 0.8


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          timeout=30).stdout.strip()


class DevTools:
    """Chromium's DevTools protocol over the pipe it reads on fd 3 and writes
    on fd 4: no port, no library."""

    def __init__(self, to_browser, from_browser):
        self.to_browser = to_browser
        self.from_browser = from_browser
        self.buffer = b""
        self.last_id = 0
        self.session = None

    def call(self, method, session=None, **params):
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.last_id:
                if "error" in reply:
                    fail(f"DevTools {method}: {reply['error']}")
                return reply["result"]

    def receive(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                fail("Chromium closed its DevTools pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def attach_page(self):
        def page():
            targets = self.call("Target.getTargets")["targetInfos"]
            return next((t["targetId"] for t in targets if t["type"] == "page"), None)
        target = wait_for("Chromium's page", page, 30)
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", self.session, expression=expression,
                           returnByValue=True)
        if "exceptionDetails" in result:
            fail(f"the page threw: {result['exceptionDetails'].get('exception')}")
        return result["result"].get("value")


# What a learner and a screen reader find on the page; the rows, operation and
# verdict as the page reads them to screen readers.
READ_PAGE = """JSON.stringify((() => {
  if (document.documentElement?.dataset.ready !== '1') return {};
  const at = (id) => document.getElementById(id);
  const reading = (id) => at(id).textContent;
  const active = document.activeElement;
  return {ready: true, text1: at('Text1').value, text2: at('Text2').value,
          focus: document.hasFocus() && active && active.id ? active.id : null,
          heading: at('Label1').textContent, row1: reading('Reading1'),
          op: reading('Reading2').split(' ')[0], row2: reading('Reading2').split(' ').slice(1).join(' '),
          verdict: reading('Reading14'), composing: window.composingIn ?? null};
})())"""

# Where an element's middle is, in the window's pixels.
MIDDLE_OF = """JSON.stringify((() => {
  const box = document.getElementById(%s).getBoundingClientRect();
  const top = outerHeight - innerHeight;
  return [Math.round(box.x + box.width / 2), Math.round(top + box.y + box.height / 2)];
})())"""


# The compositions the boxes show, as the page's own events report them, and
# the text typed past the input method: the test's record, kept beside the
# page and read once per check.
RECORD_COMPOSITIONS = """(() => {
  window.compositionsSeen = [];
  for (const type of ['compositionupdate', 'compositionend']) {
    document.addEventListener(type, (event) => window.compositionsSeen.push(
        [event.target.id, type, event.data]), true);
  }
  // Where a composition is open: a box's value shows the text composed too.
  document.addEventListener('compositionstart', (event) => {
    window.composingIn = event.target.id;
  }, true);
  document.addEventListener('compositionend', () => {
    window.composingIn = null;
  }, true);
  document.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertText') {
      window.compositionsSeen.push([event.target.id, 'insertText', event.data]);
    }
  }, true);
})()"""
COMPOSING = ("compositionupdate", "compositionend")
# null once the record is gone: the page was loaded anew since it was set.
TAKE_COMPOSITIONS = "JSON.stringify(window.compositionsSeen?.splice(0) ?? null)"


def log_file(name):
    return open(os.path.join(OUT, name), "w", encoding="utf-8")


# Every browser types through IBus by GTK's input module.
BROWSER_ENV = dict(os.environ, GTK_IM_MODULE="ibus")


class Chromium:
    """Debian's Chromium, read through its DevTools pipe."""
    window_class = "chromium"

    def __init__(self, url, engine):
        # Pipe ends above 4, so that placing them at 3 and 4 overwrites none.
        to_read, to_write, from_read, from_write = (
            fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (*os.pipe(), *os.pipe()))

        def plumb():
            os.dup2(to_read, 3)
            os.dup2(from_write, 4)
        profile = os.path.join(os.environ["HOME"], f"chromium-{engine}")
        command = ["chromium", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                   "--no-first-run", "--no-default-browser-check", "--password-store=basic",
                   "--ozone-platform=x11", "--disable-gpu", "--window-position=0,0",
                   "--window-size=800,600", url]
        if run("unshare", "--user", "true").returncode != 0:
            # Chromium's sandbox is built on user namespaces; where the
            # machine allows none, the browser runs without it, on the
            # drill's own page served on loopback alone.
            command.append("--no-sandbox")
        with log_file(f"chromium-{engine}.log") as f:
            self.process = subprocess.Popen(command, env=BROWSER_ENV, stdout=f,
                                            stderr=subprocess.STDOUT, preexec_fn=plumb,
                                            close_fds=False)
        for fd in (to_read, from_write):
            os.close(fd)
        self.tools = DevTools(to_write, from_read)
        self.tools.attach_page()

    def evaluate(self, expression):
        return self.tools.evaluate(expression)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Firefox:
    """Debian's Firefox ESR in a fresh profile, read through Marionette, its
    own automation protocol: JSON messages, each after its length, on a
    loopback port."""
    window_class = "firefox"
    PREFS = {
        "browser.aboutwelcome.enabled": False,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.enabled": False,
        "browser.translations.enable": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        # Anything that would leave the machine goes to a dead proxy.
        "network.proxy.type": 1,
        "network.proxy.http": "127.0.0.1",
        "network.proxy.http_port": 9,
        "network.proxy.ssl": "127.0.0.1",
        "network.proxy.ssl_port": 9,
        "network.proxy.no_proxies_on": "127.0.0.1",
        "marionette.port": 0,
        # Marionette's own choice of preferences fakes the window's focus,
        # and then GTK's input method never gets it.
        "remote.prefs.recommended": False,
    }

    def __init__(self, url, engine):
        profile = os.path.join(os.environ["HOME"], f"firefox-{engine}")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in self.PREFS.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # Firefox's own record of what the input method told it and what it
        # made of that, kept beside the test's other logs.
        env = dict(BROWSER_ENV, MOZ_LOG="IMEHandler:5,IMEStateManager:4,sync",
                   MOZ_LOG_FILE=os.path.join(OUT, f"firefox-{engine}-ime"))
        with log_file(f"firefox-{engine}.log") as f:
            self.process = subprocess.Popen(
                ["firefox-esr", "--marionette", "--no-remote", "--profile", profile,
                 "--width", "800", "--height", "600", url],
                env=env, stdout=f, stderr=subprocess.STDOUT)
        port_file = os.path.join(profile, "MarionetteActivePort")
        port = int(wait_for("Firefox's Marionette port", lambda: os.path.exists(port_file) and
                            open(port_file, encoding="utf-8").read().strip(), 60))
        # A new session waits for the browser to finish starting, which can
        # take tens of seconds on a busy machine.
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=120)
        self.buffer = b""
        self.last_id = 0
        self.receive()
        self.call("WebDriver:NewSession", {"strictFileInteractability": True})

    def receive(self):
        while b":" not in self.buffer:
            self.buffer += self.socket.recv(65536)
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.socket.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def call(self, command, params):
        self.last_id += 1
        message = json.dumps([0, self.last_id, command, params]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            reply = self.receive()
            if reply[0] == 1 and reply[1] == self.last_id:
                if reply[2]:
                    fail(f"Marionette {command}: {reply[2]}")
                return reply[3]

    def evaluate(self, expression):
        return self.call("WebDriver:ExecuteScript",
                         {"script": f"return {expression};", "args": []})["value"]

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait(timeout=10)


class WebKitGTK:
    """WebKitGTK's MiniBrowser, read through WebKitWebDriver."""
    window_class = "MiniBrowser"
    MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

    def __init__(self, url, engine):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        with log_file(f"webkitgtk-{engine}.log") as f:
            self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}"],
                                            env=BROWSER_ENV, stdout=f, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{port}"
        wait_for("WebKitWebDriver", lambda: self.ready(), 30)
        session = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": self.MINIBROWSER, "args": ["--automation"]}}}})
        self.base += f"/session/{session['sessionId']}"
        # MiniBrowser opens wider than the screen, which would cut 判定 off.
        self.call("POST", "/window/rect", {"x": 0, "y": 0, "width": 800, "height": 600})
        self.call("POST", "/url", {"url": url})

    def ready(self):
        try:
            return self.call("GET", "/status")
        except OSError:
            return None

    def call(self, method, path, body=None):
        request = urllib.request.Request(
            self.base + path, method=method,
            data=None if body is None else json.dumps(body).encode(),
            headers={"content-type": "application/json"})
        try:
            # A new session starts MiniBrowser, slow on a busy machine.
            with urllib.request.urlopen(request, timeout=120) as reply:
                return json.loads(reply.read())["value"]
        except urllib.error.HTTPError as error:
            fail(f"WebDriver {method} {path}: {error.read().decode()}")

    def evaluate(self, expression):
        return self.call("POST", "/execute/sync", {"script": f"return {expression};", "args": []})

    def close(self):
        try:
            self.call("DELETE", "")
        finally:
            self.process.terminate()
            self.process.wait(timeout=10)


BROWSERS = {"chromium": Chromium, "firefox": Firefox, "webkitgtk": WebKitGTK}


class Page(Face):
    """The drill's page in a browser's normal window, typing through IBus, as
    a learner and a screen reader meet it."""

    def __init__(self, url, engine, sheet_first=None):
        self.browser = BROWSERS[BROWSER](url, engine)
        # The first problem the page must pose, when it is a sheet's.
        self.sheet_first = sheet_first
        wait_for("the page to be ready", lambda: self.read().get("ready"), 30)
        self.browser.evaluate(RECORD_COMPOSITIONS)
        self.window = wait_for(f"{BROWSER}'s window", lambda: xdotool(
            "search", "--onlyvisible", "--class", self.browser.window_class) or None).split()[-1]
        xdotool("windowfocus", "--sync", self.window)
        log("page up in", BROWSER)

    def close(self):
        self.browser.close()

    def read(self):
        return json.loads(self.browser.evaluate(READ_PAGE))

    def text(self, box):
        return self.read()[box.replace("Text", "text")]

    def focus(self):
        return self.read()["focus"]

    def state(self):
        page = self.read()
        return (f"the boxes hold {page['text1']!r} and {page['text2']!r}, the focus is in "
                f"{page['focus']}, the verdict reads {page['verdict']!r}")

    def keys(self, *keys):
        log("keys", *keys)
        xdotool("key", "--delay", "100", *keys)

    def click(self, element):
        x, y = json.loads(self.browser.evaluate(MIDDLE_OF % json.dumps(element)))
        log("click", element)
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def click_box(self, box):
        self.click(box)

    def wait_reads(self, box, value, what):
        """The box reads the value with no composition open in it: the input
        method has committed what it showed, and the next key starts anew."""
        def committed():
            page = self.read()
            return reads(page[box.replace("Text", "text")]) == value and page["composing"] != box
        self.wait(f"{box} to read {value}, committed ({what})", committed)

    def wait_focus_leaves(self, box, what):
        self.wait(f"the focus to leave {box} ({what})", lambda: self.read()["focus"] != box)

    def expect(self, box, value, what):
        """The box reads the value and keeps reading it: a deleted keystroke
        that the input method commits late is caught too."""
        deadline = time.monotonic() + SETTLE_SECONDS
        while True:
            if reads(self.text(box)) != value:
                fail(f"{what}: {box} holds {self.text(box)!r}, not {value!r}")
            if time.monotonic() > deadline:
                return
            time.sleep(0.1)

    def take_compositions(self):
        seen = json.loads(self.browser.evaluate(TAKE_COMPOSITIONS))
        if seen is None:
            fail("the page's record of its events is gone: the page was loaded anew; "
                 + self.state())
        return seen

    def composed_and_deleted(self, box, digit, what):
        """Whether the digit was shown composed in the box and the
        composition then emptied: the keystroke reached the input method and
        was deleted there, so the checks that follow are not idle. When not,
        what became of the digit instead: it went into the box as it is, past
        the input method, or the page saw nothing at all of it."""
        seen = self.take_compositions()
        wide = unicodedata.normalize("NFKC", digit).translate(
            {ord(c): ord(c) + 0xFEE0 for c in "0123456789"})
        composing = [data for target, kind, data in seen if target == box and kind in COMPOSING]
        if not any(wide in data or digit in data for data in composing if data):
            if [box, "insertText", digit] in seen:
                return f"the {digit} went into {box} past the input method"
            if not seen:
                return f"the page saw nothing of the {digit}"
            fail(f"{what}: the {digit} never reached {box}; events {seen}")
        if composing[-1:] != [""]:
            fail(f"{what}: the composition in {box} was not emptied; events {seen}")
        return None

    def expect_deleted(self, box, text, digit, what):
        """The digit, typed and deleted, is not in the box, which still reads
        the text and keeps reading it. Where the page saw the digit go
        through the input method, that is checked too; where it saw nothing
        of it, or saw it go in past the input method and out again, only the
        box can tell, and it is checked alone: what a learner sees."""
        self.expect(box, text, what)
        instead = self.composed_and_deleted(box, digit, what)
        if instead:
            log(f"{what}: {instead}; the box's text was checked alone")

    def delete_and_leave(self, box, digit, keys, what):
        """Types the keys, which compose the digit, delete it and leave the
        box, and checks that the digit stays deleted. Right after the focus
        has come to the box, a browser may not have handed it to the input
        method yet: the digit goes in as it is (Firefox), or the page sees
        neither the digit nor its deletion (WebKitGTK, seldom). The box must
        then be empty as well, and the keys are played again until the digit
        has gone through the input method."""
        for _ in range(3):
            self.take_compositions()
            self.keys(*keys)
            self.wait_focus_leaves(box, what)
            instead = self.composed_and_deleted(box, digit, what)
            self.expect(box, "", what)
            if not instead:
                return
            log(f"{what}: {instead}; again")
            self.click(box)
            self.wait_focus(box, "clicked")
        fail(f"{what}: the {digit} never went through the input method")

    def pose(self):
        """Poses the next problem from the pose button; the right answer."""
        heading = self.read()["heading"]
        self.click("Command1")
        self.wait("a new problem", lambda: self.read()["heading"] != heading)
        self.wait_focus("Text1", "posed")
        page = self.read()
        if self.sheet_first and page["heading"] == "第1問" and heard_problem(page) != self.sheet_first:
            fail(f"the first problem posed, {heard_problem(page)}, is not the sheet's first, "
                 f"{self.sheet_first}")
        return right_answer(page)


def round_with_deletions(page, engine):
    """Keystrokes deleted before committing, by BackSpace or by Escape out of
    the candidates, never come back when the focus leaves by Enter, Tab or a
    click; the commit Enter stays, with the candidate window open too."""
    x, y = page.pose()
    switch_to_hiragana(page)
    keys, x_text = typed(x, plus=True)
    page.keys(*keys)
    commit_stays(page, "Text1", x_text, "χ typed")
    page.take_compositions()
    page.keys("9", "BackSpace", "Return")
    page.wait_focus("Text2", "Enter after a deleted 9")
    page.expect_deleted("Text1", x_text, "9", "Enter after a deleted 9")

    page.delete_and_leave("Text2", "6", ("6", "BackSpace", "Tab"), "Tab after a deleted 6")
    page.click("Text2")
    page.wait_focus("Text2", "clicked")
    page.delete_and_leave("Text2", "7", ("7", "space", "Escape", "Escape", "Tab"),
                          "Tab after a 7 cancelled out of the candidates")
    page.click("Text2")
    page.wait_focus("Text2", "clicked")

    keys, y_text = typed(y, plus=False)
    page.keys(*keys, "space")
    commit_stays(page, "Text2", y_text, "ｙ converted, candidates open")
    page.take_compositions()
    page.keys("8", "BackSpace")
    log(engine, "boxes after the deletions:", repr(page.text("Text1")), repr(page.text("Text2")))
    texts = {page.text("Text1"), page.text("Text2")}
    page.click("Command2")
    # Judging empties both boxes: a deleted 8 committed late would show.
    page.wait("the verdict 正解 after a click", lambda: page.read()["verdict"] == "正解")
    page.expect_deleted("Text2", "", "8", "a click after a deleted 8")
    return texts


def plain_round(page, engine):
    """A round typed entirely in hiragana mode, each box committed by one
    Enter and left by the next, judged right as typed."""
    x, y = page.pose()
    x_text, y_text = type_answer_by_enter(page, x, y)
    page.wait_focus("Command2", "Enter in the ｙ box")
    page.expect("Text2", y_text, "Enter in the ｙ box")
    texts = {page.text("Text1"), page.text("Text2")}
    log(engine, "boxes judged:", *map(repr, texts))
    page.keys("Return")
    page.wait("the verdict 正解", lambda: page.read()["verdict"] == "正解")
    return texts


def tab_leaves_page(page):
    """Tab past the ｙ box is the browser's, as on any web page: the page
    keeps no hold on the keyboard. A window with a toolbar takes the focus
    there; MiniBrowser under automation shows none, and brings it round to
    the page's first control, 判定."""
    page.pose()
    page.keys("Tab")
    page.wait_focus("Text2", "Tab in the χ box")
    page.keys("Tab")
    went = page.wait("the focus to leave the ｙ box for the toolbar or come round to 判定",
                     lambda: {None: "the browser", "Command2": "判定"}.get(page.read()["focus"]))
    log("Tab past the ｙ box went to", went)
    page.click("Text1")
    page.wait_focus("Text1", "clicked back into the page")


def minus_marks(texts):
    return {c for text in texts for c in text if c in DASHES}


def play(url, engine):
    """Rounds until the engine has typed a minus and a plus; the marks it
    typed for the minus."""
    started = time.monotonic()
    use_engine(engine)
    if engine == SHEET_ENGINE:
        number, count = SHEET
        page = Page(f"{url}index.html?sheet={number}&problems={count}", engine,
                    printed_problems(SITE, number, count)[0])
        log(f"the page opened at sheet No.{number}")
    else:
        page = Page(url, engine)
    try:
        texts = play_until_both_signs(lambda: plain_round(page, engine),
                                      round_with_deletions(page, engine))
        tab_leaves_page(page)
    finally:
        run("import", "-window", "root", os.path.join(OUT, f"{BROWSER}-{engine}.png"))
        page.close()
    log(BROWSER, engine, f"passed in {time.monotonic() - started:.1f}s; the minus typed as",
        " ".join(f"U+{ord(c):04X}" for c in sorted(minus_marks(texts))))
    return minus_marks(texts)


def main():
    daemon = start_ibus(OUT, ENGINES)
    server, url = serve(SITE)
    log("IBus is up, the page is served on", url)
    try:
        marks = {engine: play(url, engine) for engine in ENGINES}
        # In hiragana mode Anthy types the minus key as the long-vowel mark:
        # the rounds above judged it right, and they did meet it.
        if "\u30fc" not in marks["anthy"]:
            fail(f"Anthy typed the minus as {marks['anthy']}, not as ー")
    except Failure as failure:
        print("FAIL:", failure, flush=True)
        sys.exit(1)
    finally:
        server.terminate()
        daemon.terminate()
        daemon.wait(timeout=10)
    print("PASS")


if __name__ == "__main__":
    main()
