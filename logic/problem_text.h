#pragma once

#include <string>

namespace temarik {

// The texts that show a posed problem in column form. A coefficient of 1 is
// not written, and the y column always carries its own sign, so rows read
// like 3χ+2ｙ or -χ-5ｙ.
std::u16string ProblemHeading(int problemNo);  // 第12問
std::u16string OperatorMark(int op);           // ＋) or －)
std::u16string XCoefText(int c);               // 5, -7, "" for 1, "-" for -1
std::u16string YCoefText(int c);               // +5, -7, "+" for 1, "-" for -1

// A result written out as a number, 1 and -1 too, as an answer key gives
// it: the ｙ one with its sign, as a ｙ term is written.
std::u16string ResultXText(int c);  // 1, -1, 14
std::u16string ResultYText(int c);  // +1, -1, +14

}  // namespace temarik
