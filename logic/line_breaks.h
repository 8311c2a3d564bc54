#pragma once

#include <string>
#include <string_view>

namespace temarik {

// A text that a line is never broken inside, however narrow the room it is
// shown in: a term (-χ), an expression ((3χ-ｙ)+(χ-4ｙ)) or a sum
// (3 + (-5)) split over two lines reads as two pieces. Each blank becomes a
// no-break space, and a word joiner (U+2060, unseen and unspoken) stands
// between every two other characters.
std::u16string Unbroken(std::u16string_view text);

// A blank that no line breaks at, between a number and the word that goes
// with it (0 と, 1 だけ).
inline constexpr std::u16string_view kNoBreakSpace = u"\u00a0";

}  // namespace temarik
