#include "spoken_text.h"

#include <cstdlib>

#include "problem_text.h"

namespace temarik {

namespace {

constexpr std::u16string_view kMinus = u"マイナス ";
constexpr std::u16string_view kPlus = u"プラス ";

std::u16string Decimal(std::uint32_t n) {
    const std::string ascii = std::to_string(n);
    return std::u16string(ascii.begin(), ascii.end());
}

// The size of a coefficient as written before its letter: nothing for 1.
std::u16string Magnitude(int c) {
    const int size = std::abs(c);
    if (size == 1) return u"";
    return Decimal(static_cast<std::uint32_t>(size));
}

std::u16string SheetName(std::uint32_t number) { return u"プリント No." + Decimal(number); }

std::u16string Term(int c, std::u16string_view positiveSign, std::u16string_view letter) {
    std::u16string sign(c < 0 ? kMinus : c > 0 ? positiveSign : u"");
    return sign + Magnitude(c) + std::u16string(letter);
}

}  // namespace

std::u16string OperatorReading(int op) { return op == opAdd ? u"たす" : u"ひく"; }

std::u16string VerdictReading(bool right) { return right ? u"正解" : u"不正解"; }

// The χ term carries no sign when positive, as in the written row.
std::u16string RowReading(int x, int y) {
    return Term(x, u"", u"χ") + u" " + Term(y, kPlus, u"ｙ");
}

std::u16string ProblemAnnouncement(const DrillState& state) {
    return ProblemHeading(state.problemNo) + u"、" +
           RowReading(static_cast<int>(state.a1), static_cast<int>(state.b1)) + u" " +
           OperatorReading(state.op) + u" " + RowReading(static_cast<int>(state.a2), state.b2);
}

std::u16string VerdictAnnouncement(bool right) {
    return right ? u"正解。出題で次の問題へ" : u"不正解。同じ問題をもう一度";
}

std::u16string SheetTitle(std::uint32_t number) {
    return SheetName(number) + u" の答え合わせ - Temarik";
}

std::u16string SheetOpening(std::uint32_t number) { return SheetName(number) + u" の答え合わせ。"; }

std::u16string SheetEndAnnouncement(std::uint32_t number, std::u16string_view result,
                                    bool someWrong) {
    return SheetName(number) + u" の問題はこれで全部。" + std::u16string(result) +
           (someWrong ? u"。まちがえた問題をもう一度か、出題で次の問題へ" : u"出題で次の問題へ");
}

std::u16string SheetWrongAnnouncement() { return u"不正解。もう一度答えるか、つぎへで次の問題へ"; }

}  // namespace temarik
