#pragma once

#include <string_view>

namespace temarik {

// A value as a hand typed it into an address, read as the pages read what
// is typed (normalize("NFKC").trim()): through a Japanese input method its
// digits, signs and letters come full width, and blanks around it do not
// count. Of what NFKC folds, the full-width forms alone are taken
// (text_folding.h), which is what an input method types.

// A whole number so typed, with a sign or not ("12", "+5", "-3", "１２");
// NaN for anything else: a fraction, an exponent, a blank inside, nothing.
// One too large for a double is an infinity.
double TypedWholeNumber(std::u16string_view text);

// Whether the text is that word so typed, in any case ("ＳＵＢ" is "sub");
// `word` is in lower-case ASCII letters.
bool IsTypedWord(std::u16string_view text, std::u16string_view word);

}  // namespace temarik
