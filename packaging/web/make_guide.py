#!/usr/bin/python3
"""Makes the teachers' guide a page a teacher opens by double click.

    make_guide.py [--beside FOLDER] GUIDE.md OUT.html

The guide is written in Markdown, which nothing on a school's PC opens; the
page is what a browser shows from disk, on screen and on A4. It asks for
nothing: its pictures are inside it as data: URLs, its one style is allowed
by its hash, it has no script, and its policy allows nothing else. A link
to another file stays relative, to the file beside the page in the zip.

--beside FOLDER: every relative link must name a file in FOLDER, the
folder the page will be in; one that does not stops the script, rather than
giving teachers a link that leads nowhere.

guide_page() gives the page and its links, for a packer that checks them
against the names it packs (link_target()).

The same guide gives the same bytes: nothing here depends on the time, the
machine or the order of a directory.
"""

import base64
import hashlib
import html
import re
import struct
import sys
import unicodedata
from pathlib import Path
from urllib.parse import unquote, urlsplit

import markdown
from markdown.extensions import Extension
from markdown.extensions.toc import TocExtension, slugify_unicode
from markdown.treeprocessors import Treeprocessor

# The Japanese faces school PCs and tablets already have (Windows', macOS'
# and iPadOS', ChromeOS' and Android's, Debian's): the page carries no face
# of its own and reads as any Japanese document does there.
STYLE = """\
:root { color-scheme: light dark; }
body {
  margin: 0 auto; padding: 1.5em 1em 3em; max-width: 40em;
  font-family: "BIZ UDPGothic", "Hiragino Sans", "Hiragino Kaku Gothic ProN",
    "Yu Gothic", Meiryo, "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic",
    "IPAPGothic", sans-serif;
  line-height: 1.8; overflow-wrap: break-word;
}
h1 { font-size: 1.6em; line-height: 1.4; }
h2 { font-size: 1.3em; margin-top: 2.2em; padding-bottom: .2em; border-bottom: 1px solid #8888; }
h3 { font-size: 1.1em; margin-top: 1.8em; }
h4 { font-size: 1em; margin-top: 1.5em; }
code, pre {
  font-family: "BIZ UDGothic", Consolas, "Noto Sans Mono CJK JP", "IPAGothic", monospace;
  font-size: .9em;
}
code { padding: 0 .2em; border-radius: .2em; background: #8882; overflow-wrap: anywhere; }
pre { padding: .6em .8em; overflow-x: auto; line-height: 1.5; background: #8881; border: 1px solid #8886; }
pre code { padding: 0; background: none; font-size: 1em; }
table { display: block; overflow-x: auto; border-collapse: collapse; margin: 1em 0; }
th, td { padding: .3em .6em; border: 1px solid #888; vertical-align: top; }
th { background: #8882; text-align: left; }
img { display: block; max-width: 100%; height: auto; border: 1px solid #888; }
nav { margin: 1.5em 0; padding: .2em 1em; border: 1px solid #8886; }
nav ul { padding-left: 1.2em; }
.toctitle { font-weight: bold; }
@page { size: A4; margin: 16mm 15mm; }
@media print {
  :root { color-scheme: light; }
  body { max-width: none; padding: 0; font-size: 10.5pt; line-height: 1.6; }
  nav { display: none; }
  a { color: inherit; text-decoration: none; }
  a[href^="http"]::after { content: " (" attr(href) ")"; }
  pre { white-space: pre-wrap; overflow: visible; }
  table { display: table; }
  table, pre, img, tr { break-inside: avoid; }
  h2, h3, h4 { break-after: avoid; }
}
"""
PICTURES = {".png": "image/png"}


class Gathered(Treeprocessor):
    """Puts each picture inside the page and notes the page's title and the
    files it links to."""

    def __init__(self, md, folder):
        super().__init__(md)
        self.folder = folder

    def run(self, root):
        heading = next(root.iter("h1"), None)
        if heading is None:
            sys.exit("make_guide: the guide has no heading to name its page")
        self.md.guide_title = "".join(heading.itertext()).strip()
        for picture in root.iter("img"):
            path = picture_file(self.folder, picture.get("src", ""))
            picture.set("src", data_url(path))
            width, height = png_size(path)
            # The page keeps the picture's place before it is drawn.
            picture.set("width", str(width))
            picture.set("height", str(height))
        self.md.guide_links = [a.get("href", "") for a in root.iter("a")]
        join_wide_lines(root)


def wide(c):
    return bool(c) and unicodedata.east_asian_width(c) in "FWH"


def text_pieces(element, in_code=False):
    """Where each piece of text under element is, in reading order, and
    whether it is code."""
    code = in_code or element.tag in ("code", "pre")
    yield element, "text", code
    for child in element:
        yield from text_pieces(child, code)
        yield child, "tail", code


def join_wide_lines(root):
    """Takes out the guide's line breaks between two Japanese characters.
    Japanese puts no space between words, but browsers show most breaks of
    the Markdown's lines as one."""
    pieces = [(e, a, code) for e, a, code in text_pieces(root) if getattr(e, a)]
    texts = [getattr(e, a) for e, a, _ in pieces]
    for i, (element, attribute, code) in enumerate(pieces):
        text = texts[i]
        # A piece of white space alone is what parts blocks, not a line.
        if code or not text.strip():
            continue
        before = texts[i - 1][-1] if i else ""
        after = texts[i + 1][0] if i + 1 < len(texts) else ""

        def joined(m):
            previous = text[m.start() - 1] if m.start() else before
            following = text[m.end()] if m.end() < len(text) else after
            return "" if wide(previous) and wide(following) else m.group()
        setattr(element, attribute, re.sub(r"\n[ \t]*", joined, text))


class Guide(Extension):
    def __init__(self, folder):
        super().__init__()
        self.folder = folder

    def extendMarkdown(self, md):
        # HTML written in the guide is shown as text: the page's policy
        # would refuse a script or a style in it, and a teacher reads a tag
        # name there as words.
        md.preprocessors.deregister("html_block")
        md.inlinePatterns.deregister("html")
        # After the inline patterns, which make the pictures and links.
        md.treeprocessors.register(Gathered(md, self.folder), "guide", 1)


def picture_file(folder, src):
    """The file of a picture the guide shows; one from elsewhere would be a
    request the page must not make."""
    parts = urlsplit(src)
    path = folder / unquote(parts.path)
    if parts.scheme or parts.netloc or path.suffix not in PICTURES or not path.is_file():
        sys.exit(f"make_guide: the picture {src} is not a PNG file beside the guide")
    return path


def data_url(path):
    encoded = base64.b64encode(path.read_bytes()).decode("ascii")
    return f"data:{PICTURES[path.suffix]};base64,{encoded}"


def png_size(path):
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"make_guide: {path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def link_target(href):
    """The path, inside the page's folder, of the file a link names, or None
    for a link within the page or to elsewhere."""
    parts = urlsplit(href)
    if parts.scheme or parts.netloc or not parts.path:
        return None
    return unquote(parts.path)


def guide_page(guide):
    """The page, and the links it holds, made from the Markdown file guide."""
    md = markdown.Markdown(extensions=[
        "tables",
        # Headings get ids from their own words, in Japanese as written, and
        # the sections a list of contents at the top.
        TocExtension(slugify=slugify_unicode, toc_depth="2-2", title="目次"),
        Guide(guide.parent),
    ], extension_configs={"tables": {"use_align_attribute": True}})
    body = md.convert(guide.read_text(encoding="utf-8"))
    if " style=" in body or "<script" in body:
        sys.exit("make_guide: the guide's HTML holds a style or a script, which the page's policy refuses")
    # The contents go before the first section, after the guide's opening.
    first = body.find("<h2")
    contents = f'<nav aria-label="目次">\n{md.toc}</nav>\n'
    body = body[:first] + contents + body[first:] if first >= 0 else body
    policy = "; ".join([
        "default-src 'none'",
        "style-src " + sha256(STYLE),
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = f"""\
<!doctype html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="{policy}">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<meta name="color-scheme" content="light dark">
<title>{html.escape(md.guide_title)}</title>
<style>{STYLE}</style>
</head>
<body>
<main>
{body}
</main>
</body>
</html>
"""
    return page, md.guide_links


def missing_beside(links, folder):
    """The relative links that name no file in folder."""
    folder = folder.resolve()
    missing = []
    for href in dict.fromkeys(links):
        target = link_target(href)
        if target is None:
            continue
        path = (folder / target).resolve()
        if target.startswith("/") or not path.is_relative_to(folder) or not path.is_file():
            missing.append(href)
    return missing


def main():
    args = sys.argv[1:]
    beside = None
    if args[:1] == ["--beside"] and len(args) > 1:
        beside, args = Path(args[1]), args[2:]
    if len(args) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    guide, out = Path(args[0]), Path(args[1])
    page, links = guide_page(guide)
    if beside is not None:
        missing = missing_beside(links, beside)
        if missing:
            sys.exit(f"make_guide: the guide links to what is not in {beside}: {', '.join(missing)}")
    part = out.with_name(out.name + ".part")
    part.write_text(page, encoding="utf-8")
    part.chmod(0o644)
    part.replace(out)


if __name__ == "__main__":
    main()
