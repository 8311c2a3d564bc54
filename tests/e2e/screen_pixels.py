"""Starting the drill under a given environment and reading its window's
pixels from a screenshot: shared by the theme and scale end-to-end tests.
Needs an X server, xdotool and ImageMagick."""
import contextlib
import os
import subprocess
import time

from drill_window import fail, wait_for, xdotool


@contextlib.contextmanager
def drill_window(program, **environment):
    """Runs the drill with extra environment variables; yields its window's
    X id, focused."""
    process = subprocess.Popen([program], env=dict(os.environ, **environment))
    try:
        window = wait_for("the window", lambda: xdotool("search", "--onlyvisible", "--name",
                                                        "^Temarik$", check=False) or None)
        window = window.split()[0]
        xdotool("windowfocus", "--sync", window)
        time.sleep(0.3)
        yield window
        if process.poll() is not None:
            fail("the program ended")
    finally:
        process.terminate()
        process.wait(timeout=10)


class Shot:
    """A screenshot of one window, as rows of (r, g, b) pixels."""

    def __init__(self, window, path):
        subprocess.run(["import", "-window", window, path], check=True, timeout=30)
        self.path = path
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        self.rows = [[tuple(raw[(y * self.width + x) * 3:(y * self.width + x) * 3 + 3])
                      for x in range(self.width)] for y in range(self.height)]

    def area(self, x, y, w, h):
        """The pixels of a rectangle, row by row."""
        return [row[x:x + w] for row in self.rows[y:y + h]]

    def pixels(self, x, y, w, h):
        return [p for row in self.area(x, y, w, h) for p in row]


def luminance(colour):
    """WCAG 2's relative luminance of an sRGB colour."""
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def background_and_ink(pixels):
    """The commonest colour of an area, and the one that stands out most
    from it: the text's own colour where the text has solid strokes."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    ground = max(counts, key=counts.get)
    ink = max(counts, key=lambda p: contrast(p, ground))
    return ground, ink


def check_help_drawn(shot, place, least=4.5):
    """The help's window drawn with text on a ground of its own, not the
    drill's green; returns its ground."""
    left, top, width, height = place
    ground, ink = background_and_ink(shot.pixels(left + 2, top + 2, width - 4, height - 4))
    ratio = contrast(ground, ink)
    print(f"help: {ink} on {ground}: {ratio:.2f} : 1")
    if ground == (192, 255, 192):
        fail("the help stands on the drill's green, not in a window of its own")
    if ratio < least:
        fail(f"the help is {ink} on {ground}: contrast {ratio:.2f} < {least}")
    return ground
