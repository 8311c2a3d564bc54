#include "problem_text.h"

#include "drill_state.h"

namespace temarik {

namespace {

std::u16string DecimalText(int n) {
    const std::string ascii = std::to_string(n);
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string ProblemHeading(int problemNo) { return u"第" + DecimalText(problemNo) + u"問"; }

std::u16string OperatorMark(int op) { return op == opAdd ? u"＋)" : u"－)"; }

std::u16string XCoefText(int c) {
    if (c == 1) return u"";
    if (c == -1) return u"-";
    return DecimalText(c);
}

std::u16string YCoefText(int c) {
    if (c == 1) return u"+";
    if (c == -1) return u"-";
    return c > 1 ? u"+" + DecimalText(c) : DecimalText(c);
}

}  // namespace temarik
