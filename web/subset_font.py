#!/usr/bin/python3
"""Makes the page's face: the glyphs of IPAGothic that the drill shows, its
banners' lettering (the strings its stylesheet writes) included, and a
learner types, as WOFF2, with the IPA Font Licence beside it; and the print
page's face, the same but for the banners, with every character of the
print page's sources, which its sheets print.

Usage: subset_font.py IPAG_TTF DEBIAN_COPYRIGHT DRILL_CSS OUT_WOFF2
                      OUT_LICENCE OUT_PRINT_WOFF2 PRINT_SOURCE...

The IPA Font Licence lets a derived font be passed on under three conditions
this script meets: it carries a name of its own ("Temarik Gothic", neither
the original's name nor one containing it), it comes with the licence, and
with a way back to the original (the notice at the top of the licence file).
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Temarik Gothic"
POSTSCRIPT_NAME = "TemarikGothic-Regular"

# What the drill shows: the heading, the marks, the letters, the buttons;
# and what a learner types, as ASCII or as an input method's full-width
# forms, the minus sign, the ideographic space and the long vowel mark that
# a kana keyboard gives for "-". The drill's face also letters its banners,
# which the print page does not show.
DRILL_TEXT = "第問出題判定χｙ○×＋－)"
TYPED_TEXT = (
    "".join(chr(c) for c in range(0x20, 0x7F))
    + "０１２３４５６７８９＋－．，ｅＥｄＤ（）"
    + "\u2212\u3000ー"
)

NOTICE = """\
The faces beside this file, temarik-gothic.<12 hex digits>.woff2 and
temarik-gothic-print.<12 hex digits>.woff2 ("Temarik Gothic"; the digits
are the start of each one's SHA-256), are Derived Programs of IPAGothic
(ipag.ttf, IPAfont 003.03): subsets of its glyphs, made with fontTools by
web/subset_font.py in Temarik's sources. It is licensed under
the IPA Font License Agreement v1.0 below.

To use the original instead, get IPAGothic (ipag.ttf) from
https://moji.or.jp/ipafont/ or Debian's package fonts-ipafont-gothic. In
Temarik's sources, point the src of the @font-face rule in web/drill.css at
it (url("ipag.ttf") format("truetype")), build the site again with
script/web and put ipag.ttf beside its index.html. Do not edit the built
index.html by hand: the build puts the stylesheet inside it and allows it
by its hash, so the page's Content-Security-Policy would refuse a changed
stylesheet, and the service worker, which checks every file it keeps
offline against its digest, would refuse a changed page.

このファイルの隣のフォント temarik-gothic.<16進12桁>.woff2 と
temarik-gothic-print.<16進12桁>.woff2（数字は SHA-256 の先頭）は IPAゴシック（ipag.ttf、IPAフォント 003.03）の派生プログラム（グ
リフの部分集合）です。下記の IPAフォントライセンスv1.0 に従います。元のフォ
ントに置き換えるには、ipag.ttf を入手し、Temarik のソースの web/drill.css
にある @font-face の src をそれに向け（url("ipag.ttf") format("truetype")）、
script/web でサイトを作り直して、その index.html の隣に ipag.ttf を置いてく
ださい。出来上がった index.html を直接書き換えないでください。スタイルシー
トはビルド時にページへ埋め込まれ、そのハッシュで許可されているため、書き換
えるとページの Content-Security-Policy がスタイルシートを拒み、オフライン用
のファイルを要約値で確かめる Service Worker もページを拒みます。

"""


def licence_text(debian_copyright):
    """The IPA-1 licence text from Debian's copyright file, unindented: the
    stand-alone paragraph whose first line names it and the rest indent it."""
    with open(debian_copyright, encoding="utf-8") as copyright_file:
        lines = copyright_file.read().splitlines()
    for start, line in enumerate(lines[:-1]):
        if line == "License: IPA-1" and lines[start + 1].startswith(" "):
            break
    else:
        sys.exit(f"{debian_copyright}: no IPA-1 licence text")
    text = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        text.append("" if line == " ." else line[1:])
    return "\n".join(text).rstrip() + "\n"


def rename(font):
    """Gives the subset its own name, as the licence asks of a derived font."""
    names = {1: FAMILY, 3: f"{FAMILY} 003.03 subset", 4: FAMILY, 6: POSTSCRIPT_NAME}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
        elif record.nameID in (16, 17, 18, 21, 22):
            record.string = FAMILY


def save_subset(source, text, out_font):
    options = subset.Options()
    options.flavor = "woff2"
    # The page is drawn scaled; hinting for one pixel size does not help it.
    options.hinting = False
    options.name_languages = ["*"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # with the licence's description and address
    # Both pages write across alone: the vertical metrics and the glyph
    # substitutions for vertical writing (the face's only ones) are 0.35 KB
    # of a first visit that nothing would draw with.
    options.drop_tables += ["vhea", "vmtx", "GSUB", "GDEF"]
    # The original's date, not today's: the same sources make the same font,
    # and an unchanged font leaves the service worker's cache as it is.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    rename(font)
    font.flavor = "woff2"
    font.save(out_font)


def lettering(sheet):
    """What the stylesheet writes itself: the banners' lettering, the
    strings of its `content` declarations."""
    with open(sheet, encoding="utf-8") as sheet_file:
        written = re.findall(r'\bcontent:\s*"([^"\\]*)"', sheet_file.read())
    if not written:
        sys.exit(f"{sheet}: no lettering written by the stylesheet")
    return "".join(written)


def main(source, debian_copyright, drill_sheet, out_font, out_licence, out_print_font, *print_sources):
    save_subset(source, lettering(drill_sheet) + DRILL_TEXT + TYPED_TEXT, out_font)
    print_text = ""
    for name in print_sources:
        with open(name, encoding="utf-8") as print_source:
            print_text += print_source.read()
    save_subset(source, DRILL_TEXT + TYPED_TEXT + print_text, out_print_font)
    with open(out_licence, "w", encoding="utf-8") as licence_file:
        licence_file.write(NOTICE + licence_text(debian_copyright))


if __name__ == "__main__":
    if len(sys.argv) < 8:
        sys.exit(__doc__)
    main(*sys.argv[1:])
