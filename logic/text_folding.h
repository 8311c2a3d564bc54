#pragma once

#include <string>
#include <string_view>

namespace temarik {

// What a Japanese input method types is often full-width: folds the
// full-width forms U+FF01..U+FF5E to their ASCII counterparts, the
// ideographic space to a blank and the minus sign U+2212 to "-". Every other
// character, including lone surrogates, passes through unchanged.
char16_t FoldToAscii(char16_t c);
std::u16string FoldToAscii(std::u16string_view text);

// The characters that reading a number skips wherever they stand.
bool IsBlank(char16_t folded);

}  // namespace temarik
