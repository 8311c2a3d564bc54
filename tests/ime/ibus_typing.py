"""Typing through IBus with Debian's Japanese engines, as a learner does:
shared by the window's and the page's input-method tests. What reads the
screen is passed in as a face, an object with the methods text(box),
keys(*keys), click_box(box), wait(what, probe), wait_focus(box, what) and
wait_reads(box, text, what), so the steps read the same on either."""
import os
import subprocess
import time
import unicodedata

# The Japanese layout gives Mozc the 半角/全角 key; it starts in direct input.
MOZC_CONFIG = """engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "jp"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: False
"""
# Every mark an engine may type for a minus, the long-vowel mark among them.
DASHES = "\u2010\u2011\u2012\u2013\u2014\u2015\u2212\u30fc"
START = time.monotonic()


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def log(*words):
    print(f"[{time.monotonic() - START:5.1f}s]", *words, flush=True)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=30)


def poll(probe, seconds):
    """The probe's first true answer within the seconds, or None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    return None


def wait_for(what, probe, seconds=10):
    return poll(probe, seconds) or fail("timed out waiting for " + what)


def reads(text):
    """A box's text as plain ASCII, as the drill reads it: full-width forms
    folded and every dash typed for a minus made "-"."""
    folded = unicodedata.normalize("NFKC", text)
    return "".join("-" if c in DASHES else c for c in folded)


def start_ibus(out, engines):
    """IBus's daemon, its log in out, once its panel is up and has switched
    to the first of the engines. The panel switches to that engine as it
    starts, and to it again whenever the engine in use is not among them: a
    panel slow to start on a busy machine would otherwise take back an
    engine chosen before it came up, and the keyboard layout with it."""
    config = os.path.join(os.environ["HOME"], ".config", "mozc")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "ibus_config.textproto"), "w", encoding="utf-8") as f:
        f.write(MOZC_CONFIG)
    listed = "[" + ", ".join(f"'{engine}'" for engine in engines) + "]"
    written = run("dconf", "write", "/desktop/ibus/general/preload-engines", listed)
    if written.returncode != 0:
        fail("cannot choose IBus's engines: " + written.stderr)
    with open(os.path.join(out, "ibus.log"), "w", encoding="utf-8") as ibus_log:
        daemon = subprocess.Popen(["ibus-daemon", "--xim", "--replace", "--verbose"],
                                  stdout=ibus_log, stderr=subprocess.STDOUT)
    wait_for("IBus", lambda: run("ibus", "list-engine").returncode == 0, 30)
    wait_for_panel(engines[0])
    return daemon


def wait_for_panel(first_engine):
    """The panel is up and has chosen its own engine, which it does once."""
    import gi
    gi.require_version("IBus", "1.0")
    from gi.repository import IBus
    bus = IBus.Bus.new()
    wait_for("IBus's panel", lambda: bus.is_connected() and bus.name_has_owner(
        IBus.SERVICE_PANEL), 30)
    wait_for("IBus's panel to choose " + first_engine,
             lambda: run("ibus", "engine").stdout.strip() == first_engine, 30)


def use_engine(name):
    def chosen():
        run("ibus", "engine", name)
        return run("ibus", "engine").stdout.strip() == name
    wait_for("the engine " + name, chosen, 30)


def typed(value, plus):
    """The keys for a coefficient, and the text they should read as."""
    sign = ["minus"] if value < 0 else ["plus"] if plus else []
    text = ("-" if value < 0 else "+" if plus else "") + str(abs(value))
    return sign + list(str(abs(value))), text


def switch_to_hiragana(face, where_to_look=""):
    """Presses 半角/全角 in the χ box until a 1 typed next is composed and
    committed as "１". An engine's first key can go by unseen while its server
    starts; then the 1 is typed directly and its Enter moves on."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        face.keys("Zenkaku_Hankaku", "1", "Return")
        probe = face.wait("the probe 1 in the χ box", lambda: face.text("Text1"))
        if probe == "１":
            face.wait_focus("Text1", "the probe's commit Enter")
            face.keys("BackSpace")
            face.wait_reads("Text1", "", "the probe deleted")
            return
        log("not in hiragana mode yet: the probe typed", repr(probe))
        face.click_box("Text1")
        face.wait_focus("Text1", "clicked back")
        face.wait_reads("Text1", "", "entering the box blanks it")
        time.sleep(1)
    fail("半角/全角 did not switch the engine to hiragana mode; engine "
         f"{run('ibus', 'engine').stdout.strip()}, keyboard {run('setxkbmap', '-query').stdout}"
         + where_to_look)


def commit_stays(face, box, text, what):
    """The Enter that commits a composition only commits."""
    face.keys("Return")
    face.wait_reads(box, text, what)
    face.wait_focus(box, what + ": the commit Enter kept the focus")


class Face:
    """The waits both faces share; a face defines text(box), focus() and
    state(), the last for the message when a wait times out."""

    def wait(self, what, probe, seconds=10):
        return poll(probe, seconds) or fail(f"timed out waiting for {what}; {self.state()}")

    def wait_focus(self, where, what):
        self.wait(f"the focus in {where} ({what})", lambda: self.focus() == where)

    def wait_reads(self, box, value, what):
        self.wait(f"{box} to read {value} ({what})", lambda: reads(self.text(box)) == value)


def type_answer_by_enter(face, x, y):
    """Types the answer x, y entirely in hiragana mode, each box committed
    by one Enter and left by the next, a positive coefficient with its "+";
    the texts the boxes should read as."""
    keys, x_text = typed(x, plus=True)
    face.keys(*keys)
    commit_stays(face, "Text1", x_text, "χ typed")
    if any(c.isascii() for c in face.text("Text1")):
        fail(f"the χ box holds {face.text('Text1')!r}: not typed in hiragana mode")
    face.keys("Return")
    face.wait_focus("Text2", "Enter in the χ box")
    keys, y_text = typed(y, plus=True)
    face.keys(*keys)
    commit_stays(face, "Text2", y_text, "ｙ typed")
    face.keys("Return")
    return x_text, y_text


# A round whose answer lacks the sign still wanted comes at most 28 % of the
# time: the drill poses both result coefficients negative in 27.8 % of its
# problems and both positive in 22.4 %. All of this many rounds lack it with a
# chance below 1e-16, so reaching the bound means the rounds are broken.
MOST_ROUNDS_FOR_BOTH_SIGNS = 30


def play_until_both_signs(play_round, texts):
    """Plays rounds, each typing a "+" before a positive coefficient and a
    minus before a negative one, until the texts typed so far hold both
    signs; every text typed."""
    for _ in range(MOST_ROUNDS_FOR_BOTH_SIGNS):
        if {"+", "-"} <= set(reads("".join(texts))):
            return texts
        texts |= play_round()
    fail(f"{MOST_ROUNDS_FOR_BOTH_SIGNS} rounds and no answer with both signs: {sorted(texts)}")
