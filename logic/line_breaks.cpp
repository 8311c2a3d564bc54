#include "line_breaks.h"

namespace temarik {

namespace {

constexpr char16_t kWordJoiner = u'\u2060';
constexpr char16_t kNoBreak = u'\u00a0';

}  // namespace

std::u16string Unbroken(std::u16string_view text) {
    std::u16string unbroken;
    for (const char16_t c : text) {
        const bool blank = c == u' ';
        // A no-break space keeps its neighbours by itself, and a joiner
        // between the two halves of a surrogate pair would split it.
        const bool joins = !unbroken.empty() && !blank && unbroken.back() != kNoBreak &&
                           !(c >= 0xDC00 && c <= 0xDFFF);
        if (joins) unbroken += kWordJoiner;
        unbroken += blank ? kNoBreak : c;
    }
    return unbroken;
}

}  // namespace temarik
