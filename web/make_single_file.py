#!/usr/bin/python3
"""Makes the whole drill one HTML file that plays when opened from disk,
and the print page another that makes and prints its sheets from disk.

    make_single_file.py SITE DRILL.html PRINT.html

Read from a finished site (build-web/site/), the same build a server holds:
each page, with its first script (and the drill's stylesheet) already
inside, gets its modules, its WebAssembly, its stylesheet, its face and its
icon inside it too. The print page in one file draws the same sheets
as the site's, from the same WebAssembly.

A page opened from disk has no origin a browser lets it load from: Chromium
refuses module scripts and fetch() from file:// URLs. So the modules become
one inline module with no import, the WebAssembly, the face and the icon
data: URLs, and the page's Content-Security-Policy allows exactly
these: its scripts and its style by their hashes, data: for the rest, and
compiling WebAssembly. Nothing names another file: no manifest, no service
worker (the file is its own offline copy), no preload. A page in one file
has nothing to fetch that a browser could refuse, so the words its first
script has for a page opened from disk, which point to these files, give
way to words for a browser that cannot run it at all. The program's
licence, the face's and, in the print page, that of the library that makes
its QR codes go inside as a comment, as the licences ask.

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
TYPES = {".png": "image/png", ".svg": "image/svg+xml",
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


def bundle(site, libraries, main, kept_offline):
    """The page's module with the modules it imports before it, as one
    module that imports nothing and keeps nothing offline. For each module
    imported, libraries holds its name, its export as it writes it and as
    the bundle writes it, and what the page's module imports of it under
    the same name; kept_offline is the pattern of the call to drop. Each
    module imported runs in a function of its own, which gives back what it
    exports: the site's modules are shortened one by one, and two of them
    may each have a name of their own that is the same."""
    second = site.text(site.one(rf"{main}\.{HASHED}\.js"))
    parts = []
    for library, exported, inside, imported in libraries:
        first = site.text(site.one(rf"{library}\.{HASHED}\.js"))
        binding = imported.strip("{}")
        body = replace_once(first, exported, inside, f"{library}.js's export")
        parts.append(f"const {binding} = (() => {{\n{body}\nreturn {binding};\n}})();")
        second = sub_once(second, rf"import ?{re.escape(imported)} ?from'\./{library}\.{HASHED}\.js';", "",
                          f"{main}.js's import of {library}.js")
    second = sub_once(second, kept_offline, "", f"{main}.js's call that keeps the site offline")
    result = "\n".join([*parts, second])
    if re.search(r"(^|[;}])(import|export)\b", result, flags=re.MULTILINE):
        sys.exit("make_single_file: the modules still import or export something")
    if "</script" in result.lower():
        sys.exit("make_single_file: the modules hold </script, which would end them inside the page")
    return result


def no_longer_from_disk(page, disk_file):
    """The first script's words for a page opened from disk, which send the
    reader to this very file, as words for a browser that cannot run it."""
    return sub_once(page, rf"'このページは、[^']*{re.escape(disk_file)} を開いてください。'",
                    "'このブラウザーでは、このページを動かせませんでした。"
                    "Chrome、Edge、Firefox などの新しいブラウザーで開いてください。'",
                    "the first script's words for a page opened from disk")


def without_links_elsewhere(page, site, rels):
    """The page without what names other files of the site and means
    nothing from disk (rels: how many links of each kind it holds), and
    with its icon inside it."""
    for rel, count in rels.items():
        page, found = re.subn(rf'<link rel="{rel}"[^>]*>\n', "", page)
        if found != count:
            sys.exit(f'make_single_file: <link rel="{rel}"> found {found} times, not {count}')
    icon = site.one(rf"icon\.{HASHED}\.svg")
    return replace_once(page, f'href="{icon}"', f'href="{site.data_url(icon)}"', "the icon")


def with_module_inside(page, module):
    return sub_once(page, r'<script type="module" src="[^"]*"></script>',
                    f'<script type="module">{module}</script>', "the page's module")


def with_policy_and_licences(page, site, licence_files):
    """The page's Content-Security-Policy for what is inside it, and the
    licences at its end."""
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
        # The scripts fetch the rules from their data: URL.
        "connect-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = sub_once(page, r'<meta http-equiv="Content-Security-Policy" content="[^"]*">',
                    f'<meta http-equiv="Content-Security-Policy" content="{policy}">', "the policy")

    licences = "\n\n".join([
        "Temarik\n\n" + (SOURCE / "LICENSE").read_text(encoding="utf-8").strip(),
        *(site.text(name).strip() for name in licence_files),
    ])
    if "-->" in licences:
        sys.exit("make_single_file: a licence holds -->, which would end its comment")
    page = replace_once(page, "</html>\n", f"</html>\n<!--\n{licences}\n-->\n", "the page's end")

    left = [n for n in site.names if (re.search(rf"\.{HASHED}\.", n) or n == "manifest.webmanifest") and n in page]
    if left:
        sys.exit(f"make_single_file: the page still names {', '.join(left)}")
    return page


def drill_file(site):
    page = without_links_elsewhere(site.text("index.html"), site,
                                   {"manifest": 1, "preload": 1, "modulepreload": 1})
    face = site.one(rf"temarik-gothic\.{HASHED}\.woff2")
    page = replace_once(page, f'url("{face}")', f'url("{site.data_url(face)}")', "the face")

    # One file carries one module, the drill's with the teacher's form, in
    # place of the drill's own: the first script then asks for it at every
    # address.
    wasm = site.one(rf"temarik\.{HASHED}\.wasm")
    forms = site.one(rf"temarik-forms\.{HASHED}\.wasm")
    page = replace_once(page, f"'{wasm}'", f"'{site.data_url(forms)}'",
                        "the first script's name of the rules")
    page = replace_once(page, f"'{forms}'", "''", "the first script's name of the rules with forms")
    page = no_longer_from_disk(page, "temarik.html")
    rules = ("rules", "export async function loadRules(", "async function loadRules(", "{loadRules}")
    module = bundle(site, [rules], "drill", r"if\('serviceWorker'in navigator\)[\w$]+\(\);?")
    return with_policy_and_licences(with_module_inside(page, module), site, ["temarik-gothic-LICENSE.txt"])


def print_file(site):
    page = without_links_elsewhere(site.text("print.html"), site, {"preload": 1, "modulepreload": 2})
    face = site.one(rf"temarik-gothic-print\.{HASHED}\.woff2")
    sheet = site.one(rf"print\.{HASHED}\.css")
    style = replace_once(site.text(sheet), f'url("{face}")', f'url("{site.data_url(face)}")', "the print face")
    if "</style" in style.lower():
        sys.exit("make_single_file: the print stylesheet holds </style, which would end it inside the page")
    page = replace_once(page, f'<link rel="stylesheet" href="{sheet}">', f"<style>{style}</style>",
                        "the print stylesheet's link")
    page = no_longer_from_disk(page, "temarik-print.html")

    sheets = ("sheets", "export async function loadSheets(", "async function loadSheets(", "{loadSheets}")
    codes = ("qrcodegen", "export default qrcodegen;", "", "qrcodegen")
    module = bundle(site, [sheets, codes], "print", r"if\('serviceWorker'in navigator\)[\w$]+\(\);?")
    wasm = site.one(rf"temarik-print\.{HASHED}\.wasm")
    module = replace_once(module, f"loadSheets('{wasm}')", f"loadSheets('{site.data_url(wasm)}')",
                          "print.js's name of its rules")
    return with_policy_and_licences(with_module_inside(page, module), site,
                                    ["temarik-gothic-LICENSE.txt", "qrcodegen-LICENSE.txt"])


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    site = Site(Path(sys.argv[1]))
    if "index.html" not in site.names:
        sys.exit(f"make_single_file: {sys.argv[1]} holds no built site")
    for make, out in ((drill_file, sys.argv[2]), (print_file, sys.argv[3])):
        write_whole(Path(out), make(site))


def write_whole(out, text):
    """Written aside and moved into place: no half-written file under the name."""
    part = out.with_name(out.name + ".part")
    part.write_text(text, encoding="utf-8")
    part.chmod(0o644)
    part.replace(out)


if __name__ == "__main__":
    main()
