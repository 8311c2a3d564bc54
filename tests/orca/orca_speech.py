"""Orca as a test hears it: started on a private accessibility bus, with its
debug log read back for what it said. Shared by the window's and the page's
rounds; needs an X server and a D-Bus session (run_orca.sh gives both)."""
import os
import re
import subprocess
import time

import speechd

# The rounds put tests/e2e on the path first.
from drill_window import fail, wait_for  # noqa: E402,F401  (the rounds take them from here)

# Orca logs each utterance as a SPEECH OUTPUT line, and what it reads by
# itself when a page has loaded (its Say All) as WEB SAY ALL lines.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{'established|"
                    r"WEB SAY ALL: \[.*?\] '(.*)' \(\d+-\d+, current")
# Orca writes its debug log through a buffered file; loaded from Orca's
# settings folder, this has it write each line at once, as the test reads the
# log while Orca runs.
LINE_BY_LINE_LOG = """import orca.debug as debug
if debug.debugFile:
    debug.debugFile.flush()
    debug.debugFile = open(debug.debugFile.name, "a", buffering=1, encoding="utf-8")
"""




def xdotool(*args, check=True):
    return subprocess.run(["xdotool", *args], check=check, capture_output=True,
                          text=True, timeout=30).stdout.strip()


def key(*names):
    xdotool("key", "--delay", "80", *names)


def type_text(text):
    xdotool("type", "--delay", "60", "--", text)


def start(command, **kwargs):
    kwargs.setdefault("stdout", subprocess.DEVNULL)
    kwargs.setdefault("stderr", subprocess.DEVNULL)
    return subprocess.Popen(command, **kwargs)


def stop(*processes):
    for process in processes:
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


def expect_absent(step, text, *unwanted):
    for pattern in unwanted:
        if re.search(pattern, text):
            fail(f"{step}: Orca said {pattern!r}: {text}")


class Speech:
    """What Orca has said, read from its debug log."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def everything_said(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return [m.group(1) or m.group(2) for m in map(SPOKEN.search, log) if m]
        except FileNotFoundError:
            return []

    def after(self, step, *expected, settle=1.0, seconds=20, quiet=False):
        """Waits until Orca has said something since the last step, holding
        each expected text, then a moment more for what follows (quiet: until
        it has said nothing for that moment); returns it."""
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
        while quiet and len(self.everything_said()) > self.seen + len(said):
            said = self.everything_said()[self.seen:]
            if time.monotonic() > deadline + seconds:
                fail(f"{step}: Orca never stopped talking: {said}")
            time.sleep(settle)
        said = self.everything_said()[self.seen:]
        self.seen += len(said)
        print(f"{step}: {said}", flush=True)
        return " | ".join(said)

    def drain(self, step, quiet=1.5, seconds=30):
        """Lets Orca finish what it still has to say of the steps before,
        which on a busy machine may come late: waits until it has said
        nothing new for a moment, and takes that as said."""
        deadline = time.monotonic() + seconds
        count = len(self.everything_said())
        while True:
            time.sleep(quiet)
            now = len(self.everything_said())
            if now == count:
                break
            if time.monotonic() > deadline:
                fail(f"{step}: Orca never stopped talking: {self.everything_said()[self.seen:]}")
            count = now
        said = self.everything_said()[self.seen:]
        self.seen += len(said)
        print(f"{step}: {said}", flush=True)


class Orca:
    """The accessibility bus and Orca on it, logging to OUT/orca-debug.log,
    its settings in HOME/orca."""

    def __init__(self, out, home):
        self.log = os.path.join(out, "orca-debug.log")
        self.prefs = os.path.join(home, "orca")
        self.bus = self.speech = self.orca = None

    def __enter__(self):
        self.bus = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # Orca would start speech-dispatcher itself, but gives up on it after
        # ten seconds, and stays silent for good, on a busy machine.
        self.speech = start(["speech-dispatcher", "--run-single", "--timeout", "0"])
        wait_for("speech-dispatcher", speech_dispatcher_answers, seconds=120)
        os.makedirs(self.prefs, exist_ok=True)
        with open(os.path.join(self.prefs, "orca-customizations.py"), "w",
                  encoding="utf-8") as f:
            f.write(LINE_BY_LINE_LOG)
        if os.path.exists(self.log):
            os.remove(self.log)
        self.orca = start(["orca", "-u", self.prefs, "--debug-file", self.log])
        speech = Speech(self.log)
        wait_for("Orca to start", speech.everything_said, seconds=120)
        return speech

    def __exit__(self, *exc):
        stop(self.orca, self.speech, self.bus)


def speech_dispatcher_answers():
    try:
        speechd.SSIPClient("temarik-test", autospawn=False).close()
    except (OSError, speechd.SSIPCommunicationError):
        return False
    return True
