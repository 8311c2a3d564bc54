#include "drill_font.h"

#include <QStringList>

QFont DrillFont(int pixelSize) {
    // The face the layout was drawn for comes first; IPAGothic shares its
    // metrics, and the other Japanese gothic faces keep the cells readable.
    static const QStringList families{
        QStringLiteral(u"ＭＳ ゴシック"),
        QStringLiteral("MS Gothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
    };
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Normal);
    font.setPixelSize(pixelSize);
    return font;
}
