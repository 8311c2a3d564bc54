#include "spoken_text.h"

#include <cstdlib>

#include "joined_text.h"
#include "problem_text.h"
#include "sheet_check.h"

namespace temarik {

namespace {

constexpr std::u16string_view kMinus = u"マイナス ";
constexpr std::u16string_view kPlus = u"プラス ";

// Sheet numbers stay far below where an int stops.
std::u16string SheetName(std::uint32_t number) {
    return Joined({u"プリント No.", NumberText(static_cast<int>(number))});
}

// The size of a coefficient is said as written before its letter: nothing
// for 1.
std::u16string Term(int c, std::u16string_view positiveSign, std::u16string_view letter) {
    const int size = std::abs(c);
    return Joined({c < 0   ? kMinus
                   : c > 0 ? positiveSign
                           : u"",
                   size == 1 ? u"" : NumberText(size), letter});
}

}  // namespace

std::u16string OperatorReading(int op) { return op == opAdd ? u"たす" : u"ひく"; }

std::u16string VerdictReading(bool right) { return right ? u"正解" : u"不正解"; }

// The χ term carries no sign when positive, as in the written row.
std::u16string RowReading(int x, int y) {
    return Joined({Term(x, u"", u"χ"), u" ", Term(y, kPlus, u"ｙ")});
}

std::u16string ProblemAnnouncement(const DrillState& state) {
    return Joined({ProblemHeading(state.problemNo), u"、",
                   RowReading(static_cast<int>(state.a1), static_cast<int>(state.b1)), u" ",
                   OperatorReading(state.op), u" ",
                   RowReading(static_cast<int>(state.a2), state.b2)});
}

std::u16string VerdictAnnouncement(bool right) {
    return right ? u"正解。出題で次の問題へ" : u"不正解。同じ問題をもう一度";
}

std::u16string SheetTitle(std::uint32_t number) {
    return Joined({SheetName(number), u" の答え合わせ - Temarik"});
}

std::u16string SheetOpening(std::uint32_t number) {
    return Joined({SheetName(number), u" の答え合わせ。"});
}

std::u16string SheetEndAnnouncement(std::uint32_t number, std::u16string_view result,
                                    bool someWrong) {
    const bool ended = !result.empty() && result.back() == u'。';
    return Joined({SheetName(number), u" の問題はこれで全部。", result, ended ? u"" : u"。",
                   SheetEndChoices(someWrong)});
}

std::u16string SpokenLines(std::u16string_view text) {
    std::u16string spoken(text);
    for (char16_t& c : spoken)
        if (c == u'\n') c = u' ';
    return spoken;
}

std::u16string SheetWrongAnnouncement() { return u"不正解。もう一度答えるか、つぎへで次の問題へ"; }

}  // namespace temarik
