#!/usr/bin/env bash
# Draws the window's banners with ImageMagick and the IPAGothic face, and
# renders the icon with rsvg-convert (librsvg2-bin). zopflipng (zopfli)
# packs the banners' PNGs again.
# Each banner is drawn at 1x (GIF) and again at 2x and 3x (title@2x.png, ...)
# with every size and offset multiplied, so a screen with a device pixel ratio
# of 2 or 3 shows lettering drawn for it rather than a 1x picture blown up.
# The pictures are committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
face=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

# Title banner, 275 x 65 at 1x: a red plate with a bevelled edge, dark lettering.
draw_title() {
    local s=$1 out=$2
    convert -size $((275 * s))x$((65 * s)) xc:'#d82020' -raise $((5 * s)) \
        -font "$face" -fill '#3a0808' \
        -pointsize $((30 * s)) -gravity north -annotate +0+$((5 * s)) 'Temarik' \
        -pointsize $((13 * s)) -gravity south -annotate +0+$((7 * s)) '文字式のたし算・ひき算ドリル' \
        +dither -colors 64 -define png:exclude-chunks=date,time "$out"
}

# Credit banner, 277 x 26 at 1x: a red strip, light lettering.
draw_credit() {
    local s=$1 out=$2
    convert -size $((277 * s))x$((26 * s)) xc:'#c01818' \
        -font "$face" -fill '#fff4e0' -pointsize $((12 * s)) -gravity center \
        -annotate +0+0 '筆算で練習しよう  Temarik 2026' \
        +dither -colors 32 -define png:exclude-chunks=date,time "$out"
}

# The PNGs carry no time stamp, so drawing them again gives the same bytes.
draw_title 1 GIF:title.gif
draw_credit 1 GIF:credit.gif
for s in 2 3; do
    draw_title $s "PNG8:title@${s}x.png"
    draw_credit $s "PNG8:credit@${s}x.png"
done
# The same pixels, palette and colour chunks in a fifth fewer bytes than
# ImageMagick packs them: the page's banners are much of its first visit.
for png in title@2x.png title@3x.png credit@2x.png credit@3x.png; do
    zopflipng -y --iterations=15 --filters=01234mepb --keepchunks=gAMA,cHRM "$png" "$png" >/dev/null
done

# Icon: one drawing, icon.svg, rendered at every size the desktop asks for,
# and as the window's own 32 x 32 icon in 256 colours.
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icon.svg -o "icons/${size}x${size}.png"
done
convert icons/32x32.png -colors 256 GIF:icon.gif
