#include "baked_pictures.h"

#include <QImage>
#include <QList>
#include <algorithm>
#include <cmath>

QImage ToImage(const BakedPicture& picture) {
    // Wraps the built-in data without copying it; a pixmap takes its own copy.
    if (!picture.colours)
        return QImage(picture.pixels, picture.width, picture.height, picture.width * 4,
                      QImage::Format_ARGB32_Premultiplied);
    QImage image(picture.pixels, picture.width, picture.height, picture.width,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
    return image;
}

QPixmap BannerFor(BakedPictures drawings, qreal ratio) {
    const int count = static_cast<int>(drawings.size());
    const int finer = std::clamp(static_cast<int>(std::ceil(ratio - 0.01)), 1, count);
    QImage image = ToImage(drawings[finer - 1]);
    const QSize device(static_cast<int>(std::lround(drawings[0].width * ratio)),
                       static_cast<int>(std::lround(drawings[0].height * ratio)));
    if (image.size() != device)
        image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon ToIcon(BakedPictures sizes, int largest) {
    QIcon icon;
    for (const BakedPicture& size : sizes) {
        icon.addPixmap(QPixmap::fromImage(ToImage(size)));
        if (size.width >= largest) break;
    }
    return icon;
}
