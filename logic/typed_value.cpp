#include "typed_value.h"

#include <limits>

#include "text_folding.h"

namespace temarik {

namespace {

// What trim() takes from either end of a text NFKC has folded: the white
// space and line ends of the language the pages are written in.
bool IsTrimmed(char16_t c) {
    constexpr std::u16string_view kBlanks =
        u"\t\n\v\f\r \u00a0\u1680\u2028\u2029\u202f\u205f\u3000\ufeff";
    return (c >= 0x2000 && c <= 0x200A) || kBlanks.find(c) != std::u16string_view::npos;
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// A character as NFKC writes it, where that is ASCII typed full width. The
// dashes that FoldToAscii takes for a minus (a learner's answer may hold
// them) stay as typed: NFKC keeps them.
char16_t Folded(char16_t c) {
    const char16_t ascii = FoldToAscii(c);
    return ascii != u'-' || c == u'\uFF0D' ? ascii : c;
}

}  // namespace

double TypedWholeNumber(std::u16string_view text) {
    text = Trimmed(text);
    const char16_t sign = text.empty() ? 0 : Folded(text.front());
    if (sign == u'-' || sign == u'+') text.remove_prefix(1);
    double number = text.empty() ? std::numeric_limits<double>::quiet_NaN() : 0;
    for (const char16_t c : text) {
        const char16_t digit = Folded(c);
        if (digit < u'0' || digit > u'9') return std::numeric_limits<double>::quiet_NaN();
        number = number * 10 + (digit - u'0');
    }
    return sign == u'-' ? -number : number;
}

bool IsTypedWord(std::u16string_view text, std::u16string_view word) {
    text = Trimmed(text);
    if (text.size() != word.size()) return false;
    // Only 'A' and 'a' give 'a' with the lower-case bit set, and so on.
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((Folded(text[i]) | 0x20) != word[i]) return false;
    return true;
}

}  // namespace temarik
