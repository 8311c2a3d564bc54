#pragma once

#include <string>

namespace temarik {

// The texts that show a posed problem in column form. A coefficient of 1 is
// not written, and the y column always carries its own sign, so rows read
// like 3χ+2ｙ or -χ-5ｙ. An answer key writes the results with the same
// texts, as the learner writes them under the rule.
std::u16string ProblemHeading(int problemNo);  // 第12問
std::u16string OperatorMark(int op);           // ＋) or －)
std::u16string XCoefText(int c);               // 5, -7, "" for 1, "-" for -1
std::u16string YCoefText(int c);               // +5, -7, "+" for 1, "-" for -1

// A whole number in ASCII digits, with a sign only when negative: 1, -1, 14.
std::u16string NumberText(int n);

}  // namespace temarik
