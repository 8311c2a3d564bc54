#include "baked_pictures.h"

#include <QImage>
#include <QList>

QPixmap ToPixmap(const BakedPicture& picture) {
    // Wraps the built-in data without copying it; the pixmap takes its own copy.
    QImage image(picture.pixels, picture.width, picture.height, picture.width,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
    return QPixmap::fromImage(image);
}
