#!/usr/bin/python3
"""Writes the page with its stylesheet inside it: the first screen then needs
no file but the page itself before it can be drawn. The Content-Security-
Policy allows that one style block by its hash, and no other style.

Usage: inline_style.py PAGE_HTML STYLESHEET OUT_HTML

The page names its stylesheet in one <link rel="stylesheet">, which is
replaced by a <style> holding the sheet without its comments and
indentation; the policy's style-src 'self' becomes the sheet's own
'sha256-...' source, as no stylesheet is fetched any more.
"""
import base64
import hashlib
import re
import sys


def compact(css):
    """The sheet without comments, indentation or blank lines. No string in
    the sheet holds "/*" or a line break, so this cannot change a value."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    lines = (line.strip() for line in css.splitlines())
    return "\n".join(line for line in lines if line)


def main(page_path, sheet_path, out_path):
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    with open(sheet_path, encoding="utf-8") as f:
        sheet = compact(f.read())
    if "</style" in sheet.lower():
        sys.exit("inline_style: the stylesheet would end its own <style> block")

    name = re.escape(sheet_path.rsplit("/", 1)[-1])
    link = re.compile(r'<link rel="stylesheet" href="' + name + r'">')
    if len(link.findall(page)) != 1:
        sys.exit(f"inline_style: {page_path} must link {sheet_path} exactly once")
    page = link.sub(lambda _: f"<style>{sheet}</style>", page)

    digest = base64.b64encode(hashlib.sha256(sheet.encode("utf-8")).digest()).decode()
    policy = re.compile(r"style-src 'self'")
    if len(policy.findall(page)) != 1:
        sys.exit(f"inline_style: {page_path} must have one style-src 'self' in its policy")
    page = policy.sub(lambda _: f"style-src 'sha256-{digest}'", page)

    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
