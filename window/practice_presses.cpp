/*
 * Builds the shortcut, caption and spoken keys from one letter, so they agree.
 */
#include "practice_presses.h"

QKeySequence PracticePress::keys() const {
    // Needs a capital A to Z: 'N' lies 13 past 'A', giving Key_N.
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (letter - 'A'))));
}

QString PracticePress::caption(const std::u16string& words) const {
    return QString::fromStdU16String(words) + QStringLiteral("(&") + QLatin1Char(letter) +
           QLatin1Char(')');
}

QString PracticePress::spokenKeys() const { return QStringLiteral("Alt+") + QLatin1Char(letter); }
