#pragma once

#include <QString>
#include <string_view>

#include "control_words.h"

// A text of the drill's catalogue as Qt holds it.
inline QString Words(std::u16string_view words) {
    return QString::fromUtf16(words.data(), static_cast<qsizetype>(words.size()));
}
