#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRgb>
#include <span>

// A picture decoded when the program was built: 8-bit colour indices and
// their colour table, or, for a picture of more than 256 colours, 32-bit
// premultiplied ARGB pixels and no table.
struct BakedPicture {
    int width;
    int height;
    const uchar* pixels;
    const QRgb* colours;
    int colourCount;
};

// One picture drawn more than once: a banner for device pixel ratios 1, 2
// and 3 in that order, or an icon at each of its sizes.
using BakedPictures = std::span<const BakedPicture>;

extern const BakedPictures kTitleBanner;
extern const BakedPictures kCreditBanner;
extern const BakedPictures kWindowIcon;

QImage ToImage(const BakedPicture& picture);

// A banner for a screen of this device pixel ratio, shown at the banner's
// own size in the layout's pixels: the drawing made for the ratio, or, for a
// ratio between two drawings, the finer one brought down to it.
QPixmap BannerFor(BakedPictures drawings, qreal ratio);

// The icon at every size it was drawn at, smallest first, up to the first
// that is at least `largest` pixels: the sizes a desktop shows a window's
// icon at on a screen of the window's density, and no larger ones, which
// every start would otherwise convert and send.
QIcon ToIcon(BakedPictures sizes, int largest);
