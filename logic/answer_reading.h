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

// The answer box a text was typed into: each column has its own letter.
enum class Column { X, Y };

// Whether a folded character is a column's letter as a learner may type
// it: χ (or a Latin x, either case) and ｙ (or y).
bool IsLetterOf(Column column, char16_t folded);

// What an answer box holds, as the help after a × must know it: an empty
// box stands for the coefficient 1, and a box with no number at its start
// is read as 0, which is no slip of the learner's to name.
enum class BoxContent { Empty, Written, NoNumber };

struct BoxReading {
    double value = 1.0;
    BoxContent content = BoxContent::Empty;
};

// The coefficient an answer box stands for: an empty box is 1, and a lone
// sign is 1 or -1, just as the problem rows write those coefficients; so is
// a sign with the box's own letter ("-ｙ", "χ", "+y"), which is how the rows
// write the term. Blanks are skipped here as everywhere in reading a
// number: a box of blanks is an empty box, and "- " a lone sign.
BoxReading ReadBox(std::u16string_view text, Column column);
double ReadAnswerBox(std::u16string_view text, Column column);

// The y box's text once Enter is pressed in it: a positive answer gets a
// leading "+" unless it already has one, so the box never reads differently
// afterwards.
std::u16string PrefixPlus(std::u16string_view text);

}  // namespace temarik
