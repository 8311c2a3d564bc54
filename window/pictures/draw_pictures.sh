#!/usr/bin/env bash
# Draws the window's banners and icon with ImageMagick and the IPAGothic face.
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

# Icon, 32 x 32 in 256 colours: the column sum on a green tile.
convert -size 32x32 xc:none -fill '#c0ffc0' -stroke '#208020' -strokewidth 2 \
    -draw 'roundrectangle 1,1 30,30 6,6' \
    -stroke none -font "$face" -fill '#d82020' -pointsize 15 -gravity north -annotate +0+1 'χｙ' \
    -fill '#202020' -draw 'rectangle 5,18 26,19' \
    -fill '#2040c0' -pointsize 11 -gravity south -annotate +0+1 '＋－' \
    -colors 256 PNG8:icon.png
