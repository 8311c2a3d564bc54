#!/usr/bin/python3
"""Makes the whole drill one HTML file that plays when opened from disk.

    make_single_file.py SITE OUT.html

Read from a finished site (build-web/site/), the same build a server holds:
its page, with the stylesheet and the first script already inside, gets the
modules, the WebAssembly, the face and the pictures inside it too.

A page opened from disk has no origin a browser lets it load from: Chromium
refuses module scripts and fetch() from file:// URLs. So the modules become
one inline module with no import, the WebAssembly, the face and the
pictures data: URLs, and the page's Content-Security-Policy allows exactly
these: its scripts and its style by their hashes, data: for the rest, and
compiling WebAssembly. Nothing names another file: no manifest, no service
worker (the file is its own offline copy), no preload. The face's licence
and the program's go inside as a comment, as the face's licence asks.

Every change below is made where it is expected exactly once; a site that
no longer looks as this script expects stops it, rather than giving a file
that fails in a learner's browser.
"""

import base64
import hashlib
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[1]
TYPES = {".gif": "image/gif", ".png": "image/png", ".svg": "image/svg+xml",
         ".woff2": "font/woff2", ".wasm": "application/wasm"}
HASHED = r"[0-9a-f]{12}"


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.names = sorted(p.name for p in folder.iterdir())

    def one(self, pattern):
        """The one file whose name matches pattern."""
        found = [n for n in self.names if re.fullmatch(pattern, n)]
        if len(found) != 1:
            sys.exit(f"make_single_file: {len(found)} files match {pattern} in {self.folder}")
        return found[0]

    def text(self, name):
        return (self.folder / name).read_text(encoding="utf-8")

    def data_url(self, name):
        kind = TYPES[Path(name).suffix]
        encoded = base64.b64encode((self.folder / name).read_bytes()).decode("ascii")
        return f"data:{kind};base64,{encoded}"


def replace_once(text, old, new, what):
    count = text.count(old)
    if count != 1:
        sys.exit(f"make_single_file: {what} found {count} times, not once")
    return text.replace(old, new)


def sub_once(text, pattern, new, what):
    result, count = re.subn(pattern, lambda _: new, text, flags=re.DOTALL)
    if count != 1:
        sys.exit(f"make_single_file: {what} found {count} times, not once")
    return result


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def module_bundle(site):
    """drill.js with rules.js before it, as one module that imports nothing."""
    rules_name = site.one(rf"rules\.{HASHED}\.js")
    rules = replace_once(site.text(rules_name), "export async function loadRules(",
                         "async function loadRules(", "rules.js's export")
    drill = site.text(site.one(rf"drill\.{HASHED}\.js"))
    drill = replace_once(drill, f"import {{ loadRules }} from './{rules_name}';\n", "",
                         "drill.js's import of the rules")
    drill = replace_once(drill, "if ('serviceWorker' in navigator) keepOffline();\n", "",
                         "drill.js's call that keeps the site offline")
    return rules + "\n" + drill


def single_file(site):
    page = site.text("index.html")

    # What names other files of the site, and means nothing from disk.
    for rel in ("manifest", "apple-touch-icon", "preload", "modulepreload"):
        page = sub_once(page, rf'<link rel="{rel}"[^>]*>\n', "", f'<link rel="{rel}">')
    icon = site.one(rf"icon\.{HASHED}\.svg")
    page = replace_once(page, f'href="{icon}"', f'href="{site.data_url(icon)}"', "the icon")

    face = site.one(rf"temarik-gothic\.{HASHED}\.woff2")
    page = replace_once(page, f'url("{face}")', f'url("{site.data_url(face)}")', "the face")
    for picture in [n for n in site.names if re.fullmatch(rf"(title|credit)(@[23]x)?\.{HASHED}\.(gif|png)", n)]:
        page = page.replace(picture, site.data_url(picture))

    wasm = site.one(rf"temarik\.{HASHED}\.wasm")
    page = replace_once(page, f"const wasm = '{wasm}';", f"const wasm = '{site.data_url(wasm)}';",
                        "the first script's name of the rules")
    bundle = module_bundle(site)
    if "</script" in bundle.lower():
        sys.exit("make_single_file: the modules hold </script, which would end them inside the page")
    page = sub_once(page, r'<script type="module" src="[^"]*"></script>',
                    f'<script type="module">{bundle}</script>', "the page's module")

    styles = re.findall(r"<style>(.*?)</style>", page, flags=re.DOTALL)
    scripts = re.findall(r"<script(?: type=\"module\")?>(.*?)</script>", page, flags=re.DOTALL)
    if len(styles) != 1 or len(scripts) != 2 or "<script src" in page or " style=" in page:
        sys.exit("make_single_file: the page's scripts and styles are not the ones expected")
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(sha256(s) for s in scripts) + " 'wasm-unsafe-eval'",
        "style-src " + sha256(styles[0]),
        "img-src data:",
        "font-src data:",
        # The first script fetches the rules from their data: URL.
        "connect-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = sub_once(page, r'<meta http-equiv="Content-Security-Policy" content="[^"]*">',
                    f'<meta http-equiv="Content-Security-Policy" content="{policy}">', "the policy")

    licences = "\n\n".join([
        "Temarik\n\n" + (SOURCE / "LICENSE").read_text(encoding="utf-8").strip(),
        site.text("temarik-gothic-LICENSE.txt").strip(),
    ])
    if "-->" in licences:
        sys.exit("make_single_file: a licence holds -->, which would end its comment")
    page = replace_once(page, "</html>\n", f"</html>\n<!--\n{licences}\n-->\n", "the page's end")

    left = [n for n in site.names if (re.search(rf"\.{HASHED}\.", n) or n == "manifest.webmanifest") and n in page]
    if left:
        sys.exit(f"make_single_file: the page still names {', '.join(left)}")
    return page


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    site = Site(Path(sys.argv[1]))
    if "index.html" not in site.names:
        sys.exit(f"make_single_file: {sys.argv[1]} holds no built site")
    out = Path(sys.argv[2])
    part = out.with_name(out.name + ".part")
    part.write_text(single_file(site), encoding="utf-8")
    part.chmod(0o644)
    part.replace(out)


if __name__ == "__main__":
    main()
