#pragma once

#include <string>
#include <string_view>

namespace temarik {

// The value of the number a text begins with, 0 when it begins with none.
// Blanks anywhere are skipped ("1 2" reads 12); after an optional sign comes
// a run of digits with at most one "." and an optional exponent (E or D in
// either case); whatever follows is ignored ("-4χ" reads -4). Full-width
// forms read as their ASCII counterparts. The decimal point is "." whatever
// the locale, and no radix prefix is honoured.
double ReadLeadingNumber(std::u16string_view text);

// The leading number of a text as ReadLeadingNumber takes it apart before
// converting it: its sign, and its magnitude in plain ASCII with "e" for the
// exponent ("12.5e-3"), the form strtod reads under the "C" locale; with no
// digit in it when the text begins with no number.
struct LeadingNumberText {
    bool negative = false;
    std::string magnitude;
};
LeadingNumberText ScanLeadingNumber(std::u16string_view text);

// The coefficient an answer box stands for: an empty box is 1, and a lone
// sign is 1 or -1, just as the problem rows write those coefficients. Blanks
// are skipped here as everywhere in reading a number: a box of blanks is an
// empty box, and "- " a lone sign.
double ReadAnswerBox(std::u16string_view text);

// The y box's text once Enter is pressed in it: a positive answer gets a
// leading "+" unless it already has one, so the box never reads differently
// afterwards.
std::u16string PrefixPlus(std::u16string_view text);

}  // namespace temarik
