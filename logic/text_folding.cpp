#include "text_folding.h"

namespace temarik {

namespace {

bool IsTypedForMinus(char16_t c) {
    constexpr char16_t kHyphen = 0x2010;
    constexpr char16_t kHorizontalBar = 0x2015;
    return (c >= kHyphen && c <= kHorizontalBar) || c == u'\u2212' || c == u'\u30FC' ||
           c == u'\uFF70';
}

}  // namespace

char16_t FoldToAscii(char16_t c) {
    constexpr char16_t kFullWidthFirst = 0xFF01;
    constexpr char16_t kFullWidthLast = 0xFF5E;
    constexpr char16_t kFullWidthOffset = 0xFF01 - 0x21;
    if (c >= kFullWidthFirst && c <= kFullWidthLast)
        return static_cast<char16_t>(c - kFullWidthOffset);
    if (c == u'\u3000') return u' ';
    if (IsTypedForMinus(c)) return u'-';
    return c;
}

std::u16string FoldToAscii(std::u16string_view text) {
    std::u16string folded(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) folded[i] = FoldToAscii(text[i]);
    return folded;
}

bool IsBlank(char16_t folded) { return folded == u' ' || folded == u'\t' || folded == u'\n'; }

}  // namespace temarik
