#!/usr/bin/env bash
# Draws the window's banners with ImageMagick and the IPAGothic face, and
# renders the icon with rsvg-convert (librsvg2-bin).
# The pictures are committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
face=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

# Title banner, 275 x 65: a red plate with a bevelled edge, dark lettering.
convert -size 275x65 xc:'#d82020' -raise 5 \
    -font "$face" -fill '#3a0808' \
    -pointsize 30 -gravity north -annotate +0+5 'Temarik' \
    -pointsize 13 -gravity south -annotate +0+7 '文字式のたし算・ひき算ドリル' \
    +dither -colors 64 GIF:title.gif

# Credit banner, 277 x 26: a red strip, light lettering.
convert -size 277x26 xc:'#c01818' \
    -font "$face" -fill '#fff4e0' -pointsize 12 -gravity center \
    -annotate +0+0 '筆算で練習しよう  Temarik 2026' \
    +dither -colors 32 GIF:credit.gif

# Icon: one drawing, icon.svg, rendered at every size the desktop asks for,
# and as the window's own 32 x 32 icon in 256 colours.
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icon.svg -o "icons/${size}x${size}.png"
done
convert icons/32x32.png -colors 256 GIF:icon.gif
