#!/usr/bin/python3
"""Writes the site a teacher copies onto a web server, from the files the
build gathered in a stage folder under their plain names.

Usage: make_site.py STAGE SITE CONTROL_WORDS_H

- Every file but the two pages (the drill and the print page), the service
  worker, the manifest and the licences is named after its content (drill.js becomes drill.<12 hex digits>.js) and
  every reference to it is rewritten, the references inside the other files
  first. A name then never stands for two contents: a browser cannot put a
  file of one build together with a file of another, whatever order a copy
  of the site over an older one takes, and a server may let browsers keep
  those files for good.
- The pages lose the comments written for their readers here.
- The drill's stylesheet and each page's first script go inside the page,
  which its Content-Security-Policy allows by their hashes alone. The scripts lose
  their comments and indentation, which only the sources need, and the site's
  own scripts their blanks and long local names (minify_scripts.mjs).
- The print page's ranges and words are written in from the rules' headers.
- The service worker is stamped with this build's table of files and the
  start of their SHA-256 digests (a content name carries its own), against
  which it checks every file it keeps offline.
- Every text file gets a gzip and a brotli copy beside it.

The same stage gives the same site, byte for byte. SITE is emptied first;
it must be a folder this script made, or empty.
"""
import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

import brotli
import gzip
import subprocess

# Named after their content. Leaves first: a file is hashed only once the
# names it refers to are final.
CONTENT_NAMED = [
    "temarik.wasm",
    "temarik-forms.wasm",
    "temarik-print.wasm",
    "temarik-gothic.woff2",
    "temarik-gothic-print.woff2",
    "icon.svg",
    "icon-192.png",
    "icon-512.png",
    "rules.js",
    "drill.js",
    "print.css",
    "sheets.js",
    "qrcodegen.js",
    "print.js",
]
LICENCES = ["temarik-gothic-LICENSE.txt", "qrcodegen-LICENSE.txt"]
KEPT_NAMES = ["manifest.webmanifest", *LICENCES]
# What the page needs to play with the network off. The icon is kept too,
# once the page names it.
CORE = ["./", "drill.js", "rules.js", "temarik.wasm", "temarik-gothic.woff2", "manifest.webmanifest"]
# The site's own scripts, which are shortened: modules, and the pages' first
# scripts. The vendored library is kept as its authors wrote it.
MODULES = ["rules.js", "drill.js", "sheets.js", "print.js"]
FIRST_SCRIPTS = ["early.js", "print_early.js"]
TEXT_SUFFIXES = (".html", ".js", ".css", ".wasm", ".webmanifest", ".svg", ".txt")


def digest(data):
    return hashlib.sha256(data).digest()


def content_name(name, data):
    stem, dot, suffix = name.rpartition(".")
    return f"{stem}.{digest(data).hex()[:12]}.{suffix}"


# What content_name gives, as the service worker reads it.
CONTENT_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")


def rewrite_names(text, names):
    """Each plain name that stands alone (between quotes, blanks, commas,
    parentheses or after a slash) becomes its content name."""
    for plain, named in names.items():
        pattern = r"(?<=[\"'\s,(/])" + re.escape(plain) + r"(?=[\"'\s,)])"
        text = re.sub(pattern, named, text)
    return text


def csp_source(text):
    return "'sha256-" + base64.b64encode(digest(text.encode("utf-8"))).decode() + "'"


def compact_css(css):
    """The sheet without comments, indentation or blank lines. No string in
    the sheet holds "/*" or a line break, so this cannot change a value."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    lines = (line.strip() for line in css.splitlines())
    return "\n".join(line for line in lines if line)


def compact_page(page):
    """The page without the comments that stand on lines of their own,
    which are for its readers here, not for a browser."""
    return re.sub(r"^<!--.*?-->\n", "", page, flags=re.S | re.M)


def compact_script(js):
    """The script without its indentation and the comments that stand on
    lines of their own, but for a block that holds a copyright notice, which
    its licence asks to keep with the code. No string or template in the
    site's scripts spans lines, so this cannot change what they do."""
    kept, block = [], None
    for line in (line.strip() for line in js.splitlines()):
        if block is None and line.startswith("/*"):
            block = []
        if block is None:
            if line and not line.startswith("//"):
                kept.append(line)
            continue
        block.append(line)
        end = line.find("*/", 2 if len(block) == 1 else 0)
        if end == -1:
            continue
        if end != len(line) - 2:
            sys.exit(f"make_site: code after a comment on the same line: {line}")
        if any("Copyright" in part for part in block):
            kept.extend(block)
        block = None
    if block is not None:
        sys.exit("make_site: a script ends inside a comment")
    return "\n".join(kept)


def imported_names(code):
    """The names a module imports, under which another module exports them."""
    found = re.findall(r"^import\s*(?:\{([^}]*)\}|([\w$]+))\s*from\b", code, flags=re.M)
    return sorted({name.strip() for listed, default in found for name in (listed or default).split(",")})


def shortened(scripts):
    """scripts: {name: (code, is_module)}. Each script with its blanks and
    long local names gone, by Debian's terser (minify_scripts.mjs); what one
    module imports of another keeps its name, as a page in one file bundles
    them as they are."""
    given = {
        "scripts": {name: {"code": code, "module": module} for name, (code, module) in scripts.items()},
        "kept": sorted({name for code, module in scripts.values() if module for name in imported_names(code)}),
    }
    here = os.path.dirname(os.path.abspath(__file__))
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    done = subprocess.run(["node", os.path.join(here, "minify_scripts.mjs")], input=json.dumps(given).encode(),
                          capture_output=True, env=env, check=False)
    if done.returncode != 0:
        sys.exit(f"make_site: the scripts could not be shortened:\n{done.stderr.decode(errors='replace')}")
    return json.loads(done.stdout)


def replace_once(page, pattern, replacement, what):
    found = re.findall(pattern, page)
    if len(found) != 1:
        sys.exit(f"make_site: the page must hold {what} exactly once")
    return re.sub(pattern, lambda _: replacement, page)


def page_with_inlined(page, script_name, script, sheet_name=None, sheet=None):
    """The page with its first script, and its stylesheet where one is
    given, inside it, each allowed by its hash."""
    if "</script" in script.lower() or (sheet and "</style" in sheet.lower()):
        sys.exit("make_site: an inlined file would end its own block")
    if sheet is not None:
        page = replace_once(page, rf'<link rel="stylesheet" href="{re.escape(sheet_name)}">',
                            f"<style>{sheet}</style>", "the stylesheet's link")
        page = replace_once(page, r"style-src 'self'", f"style-src {csp_source(sheet)}", "style-src 'self'")
    page = replace_once(page, rf'<script src="{re.escape(script_name)}"></script>', f"<script>{script}</script>",
                        "the first script's element")
    return replace_once(page, r"script-src 'self'", f"script-src 'self' {csp_source(script)}",
                        "script-src 'self'")


def service_worker(template, contents, names):
    table = {"./": contents["index.html"], "print.html": contents["print.html"]}
    table.update({names.get(n, n): contents[names.get(n, n)] for n in CORE[1:]})
    table.update({names[n]: contents[names[n]] for n in CONTENT_NAMED if names[n] not in table})
    files = {name: digest(data).hex() for name, data in table.items()}
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    # A name made by content_name holds its own digest's start; the others'
    # are given to 96 bits, past any chance of taking one build's file for
    # another's.
    kept_names = {name: files[name][:24] for name in files if not CONTENT_NAME.search(name)}
    stamps = {
        "@BUILD@": build,
        "@FILES@": json.dumps(sorted(files)),
        "@DIGESTS@": json.dumps(kept_names, sort_keys=True),
        "@CORE@": json.dumps([names.get(n, n) for n in CORE]),
    }
    for mark, value in stamps.items():
        if template.count(mark) != 1:
            sys.exit(f"make_site: the service worker must hold {mark} exactly once")
        template = template.replace(mark, value)
    return template


def fresh_folder(site):
    if os.path.isdir(site) and os.listdir(site) and not os.path.exists(os.path.join(site, "sw.js")):
        sys.exit(f"make_site: {site} is neither empty nor a site this script made")
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)


# The drill's words for its controls, kept once for both faces
# (logic/control_words.h): each `kName = u"…";` there fills {{kName}} in the
# page. A word the page asks for that the catalogue lacks, or one that is
# not plain text, stops the build rather than ship a page that says
# "{{kName}}".
WORD = re.compile(r'^inline constexpr std::u16string_view (k\w+) = u"([^"\\]*)";$', re.M)


def catalogue(path):
    with open(path, encoding="utf-8") as f:
        return dict(WORD.findall(f.read()))


def with_words(page, words):
    def word(match):
        if match.group(1) not in words:
            sys.exit(f"make_site: the page asks for {match.group(0)}, which logic/control_words.h lacks")
        return html.escape(words[match.group(1)])

    return re.sub(r"\{\{(k\w+)\}\}", word, page)


# The print page's ranges and words, each written once in the rules'
# headers (logic/print_settings.h, with the sheets' ranges in worksheet.h
# and sheet_choice.h) as "inline constexpr TYPE kName = VALUE;".
PRINT_SETTINGS = ("print_settings.h", "worksheet.h", "sheet_choice.h")
SETTING = re.compile(r'^inline constexpr (?:std::u16string_view|int|std::uint32_t) (k\w+) = (?:u"([^"\\]*)"|(\d+));$',
                     re.M)


def with_print_settings(page, logic):
    """The print page with each {{kName}} in it written out from the rules' headers."""
    settings = {}
    for header in PRINT_SETTINGS:
        with open(os.path.join(logic, header), encoding="utf-8") as f:
            settings.update({name: word or number for name, word, number in SETTING.findall(f.read())})

    def setting(match):
        if match.group(1) not in settings:
            sys.exit(f"make_site: the print page asks for {match.group(0)}, which none of {PRINT_SETTINGS} holds")
        return html.escape(settings[match.group(1)])

    return re.sub(r"\{\{(k\w+)\}\}", setting, page)


def main(stage, site, words_path):
    def read(name):
        with open(os.path.join(stage, name), "rb") as f:
            return f.read()

    names = {}
    contents = {}
    # Shortening keeps every string as it is, so the names in them are
    # rewritten after it.
    scripts = shortened({name: (read(name).decode("utf-8"), name in MODULES) for name in MODULES + FIRST_SCRIPTS})
    for name in CONTENT_NAMED:
        data = read(name)
        if name in scripts:
            data = rewrite_names(scripts[name], names).encode("utf-8")
        elif name.endswith(".js"):
            data = compact_script(rewrite_names(data.decode("utf-8"), names)).encode("utf-8")
        elif name.endswith(".css"):
            data = compact_css(rewrite_names(data.decode("utf-8"), names)).encode("utf-8")
        names[name] = content_name(name, data)
        contents[names[name]] = data

    def first_script(name):
        return rewrite_names(scripts[name], names)

    sheet = rewrite_names(compact_css(read("drill.css").decode("utf-8")), names)
    drill_page = with_words(read("index.html").decode("utf-8"), catalogue(words_path))
    page = page_with_inlined(compact_page(drill_page), "early.js", first_script("early.js"),
                             "drill.css", sheet)
    contents["index.html"] = rewrite_names(page, names).encode("utf-8")
    print_page = with_print_settings(compact_page(read("print.html").decode("utf-8")), os.path.dirname(words_path))
    page = page_with_inlined(print_page, "print_early.js", first_script("print_early.js"))
    contents["print.html"] = rewrite_names(page, names).encode("utf-8")
    contents["manifest.webmanifest"] = rewrite_names(read("manifest.webmanifest").decode("utf-8"),
                                                     names).encode("utf-8")
    for name in LICENCES:
        contents[name] = read(name)
    template = read("service_worker.js").decode("utf-8")
    worker = shortened({"sw.js": (service_worker(template, contents, names), False)})["sw.js"]
    contents["sw.js"] = worker.encode("utf-8")

    fresh_folder(site)
    for name, data in sorted(contents.items()):
        write(os.path.join(site, name), data)
        if name.endswith(TEXT_SUFFIXES):
            write(os.path.join(site, name + ".gz"), gzip.compress(data, compresslevel=9, mtime=0))
            write(os.path.join(site, name + ".br"), brotli.compress(data, quality=11))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
