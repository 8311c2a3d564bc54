#include "problem_text.h"

#include "drill_state.h"
#include "joined_text.h"

namespace temarik {

// Written digit by digit: std::to_string would bring the C library's
// formatting, and its locale, into the page's WebAssembly.
std::u16string NumberText(int n) {
    char16_t digits[12];
    char16_t* end = digits + 12;
    char16_t* first = end;
    // Counted in the negative range, which holds every int.
    int rest = n < 0 ? n : -n;
    do {
        *--first = static_cast<char16_t>(u'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0) *--first = u'-';
    return std::u16string(first, end);
}

std::u16string ProblemHeading(int problemNo) {
    return Joined({u"第", NumberText(problemNo), u"問"});
}

std::u16string OperatorMark(int op) { return op == opAdd ? u"＋)" : u"－)"; }

std::u16string XCoefText(int c) {
    if (c == 1) return u"";
    if (c == -1) return u"-";
    return NumberText(c);
}

std::u16string YCoefText(int c) {
    if (c == 1) return u"+";
    if (c == -1) return u"-";
    return Joined({c > 1 ? u"+" : u"", NumberText(c)});
}

}  // namespace temarik
