#pragma once

#include <QPixmap>
#include <QRgb>

// A picture decoded when the program was built: 8-bit colour indices and
// their colour table.
struct BakedPicture {
    int width;
    int height;
    const uchar* pixels;
    const QRgb* colours;
    int colourCount;
};

extern const BakedPicture kTitleBanner;
extern const BakedPicture kCreditBanner;
extern const BakedPicture kWindowIcon;

QPixmap ToPixmap(const BakedPicture& picture);
