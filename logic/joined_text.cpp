#include "joined_text.h"

namespace temarik {

std::u16string Joined(std::initializer_list<std::u16string_view> pieces) {
    std::size_t length = 0;
    for (const std::u16string_view piece : pieces) length += piece.size();
    std::u16string text;
    text.reserve(length);
    for (const std::u16string_view piece : pieces) text.append(piece);
    return text;
}

}  // namespace temarik
