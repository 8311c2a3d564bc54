#pragma once

#include <string>
#include <string_view>

namespace temarik {

// What a Japanese input method types is often full-width: folds the
// full-width forms U+FF01..U+FF5E to their ASCII counterparts and the
// ideographic space to a blank. Every dash a learner may type for a minus
// folds to "-": the minus sign U+2212, the hyphens and dashes U+2010..U+2015,
// and the long-vowel marks "ー" U+30FC and "ｰ" U+FF70, which an input method
// in hiragana mode types for the "-" key. Every other character, including
// lone surrogates, passes through unchanged.
char16_t FoldToAscii(char16_t c);
std::u16string FoldToAscii(std::u16string_view text);

// The characters that reading a number skips wherever they stand.
bool IsBlank(char16_t folded);

}  // namespace temarik
