#include "drill_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The face the layout was drawn for comes first; IPAGothic shares its
// metrics, and the other Japanese gothic faces keep the cells readable.
const QStringList& CandidateFamilies() {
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
    return families;
}

// Looked up once: asking the font system for a list of faces of which the
// first are missing costs a fallback search for every font made from it.
const QStringList& ResolvedFamilies() {
    static const QStringList resolved = [] {
        for (const QString& family : CandidateFamilies())
            if (QFontDatabase::hasFamily(family)) return QStringList{family};
        return CandidateFamilies();
    }();
    return resolved;
}

}  // namespace

QFont DrillFont(int pixelSize) {
    QFont font;
    font.setFamilies(ResolvedFamilies());
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Normal);
    font.setPixelSize(pixelSize);
    return font;
}
