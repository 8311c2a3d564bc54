#include "answer_help.h"

#include <cmath>
#include <cstdlib>

#include "joined_text.h"
#include "problem_text.h"

namespace temarik {

namespace {

constexpr std::u16string_view kXColumn = u"χ の係数";
constexpr std::u16string_view kYColumn = u"ｙ の係数";

int Combine(int op, int upper, int lower) { return op == opAdd ? upper + lower : upper - lower; }

bool Is(double typed, int value) { return typed == static_cast<double>(value); }

// A column's sum as a textbook writes it out, "χ の係数は 3 + (-5)。": a
// negative second term in brackets, the blanks around + ones a line never
// breaks at.
std::u16string SumText(std::u16string_view column, int first, int second) {
    const bool negative = second < 0;
    return Joined({column, u"は ", NumberText(first), u"\u00a0+\u00a0", negative ? u"(" : u"",
                   NumberText(second), negative ? u")。" : u"。"});
}

// A row as the problem writes it: 3χ+2ｙ, -χ-5ｙ.
std::u16string RowText(int x, int y) { return Joined({XCoefText(x), u"χ", YCoefText(y), u"ｙ"}); }

std::u16string ColumnNews(const AnswerCheck& check) {
    if (check.swapped)
        return u"χ と ｙ の答えが入れかわっています。χ の係数は左の箱、ｙ "
               u"の係数は右の箱に入れよう。";
    if (!check.xRight && !check.yRight) return u"χ の係数も ｙ の係数も、ちがいます。";
    if (!check.xRight) return u"ｙ の係数は合っています。χ の係数を見直そう。";
    return u"χ の係数は合っています。ｙ の係数を見直そう。";
}

// The same slip in both columns is said once, for both.
std::u16string FirstHelp(const AnswerCheck& check) {
    const std::u16string news = ColumnNews(check);
    if (check.swapped) return news;
    if (!check.xRight && !check.yRight && check.xSlip == check.ySlip)
        return Joined({news, SlipWords(check.xSlip, u"χ と ｙ の係数")});
    return Joined({news, check.xRight ? u"" : SlipWords(check.xSlip, kXColumn),
                   check.yRight ? u"" : SlipWords(check.ySlip, kYColumn)});
}

// For a subtraction the problem turned into an addition, the lower row's
// signs changed; then each wrong column's sum written out.
std::u16string WorkedStep(const DrillState& p, const AnswerCheck& check) {
    const int a1 = static_cast<int>(p.a1), b1 = static_cast<int>(p.b1);
    const int a2 = static_cast<int>(p.a2), b2 = p.b2;
    const int sign = p.op == opAdd ? 1 : -1;
    const std::u16string rows = p.op == opAdd
                                    ? u"同じ文字の係数どうしをたします。"
                                    : Joined({u"下の式の各項の符号を変えて、たし算にします。\n",
                                              RowText(a1, b1), u" ＋) ", RowText(-a2, -b2), u"\n"});
    const bool x = !check.xRight || check.swapped, y = !check.yRight || check.swapped;
    return Joined({rows, x ? SumText(kXColumn, a1, sign * a2) : u"",
                   y ? SumText(kYColumn, b1, sign * b2) : u""});
}

std::u16string AnswerHelp(const DrillState& p) {
    const int x = Combine(p.op, static_cast<int>(p.a1), static_cast<int>(p.a2));
    const int y = Combine(p.op, static_cast<int>(p.b1), p.b2);
    return Joined({u"答えは χ の係数が ", NumberText(x), u"、ｙ の係数が ", y > 0 ? u"+" : u"",
                   NumberText(y), u"。入れて判定しよう。"});
}

}  // namespace

Slip FindSlip(int op, int upper, int lower, double typed) {
    const int right = Combine(op, upper, lower);
    if (Is(typed, right)) return Slip::None;
    if (op != opAdd && Is(typed, upper + lower)) return Slip::SignsNotChanged;
    if (op == opAdd && Is(typed, upper - lower)) return Slip::SubtractedInAddition;
    if (Is(typed, -right)) return Slip::WrongSign;
    if ((std::abs(upper) == 1 && Is(typed, Combine(op, 0, lower))) ||
        (std::abs(lower) == 1 && Is(typed, Combine(op, upper, 0))))
        return Slip::HiddenOneAsZero;
    return Slip::None;
}

AnswerCheck CheckAnswer(const DrillState& p, double x, double y) {
    const int a1 = static_cast<int>(p.a1), b1 = static_cast<int>(p.b1);
    const int a2 = static_cast<int>(p.a2), b2 = p.b2;
    const int rightX = Combine(p.op, a1, a2), rightY = Combine(p.op, b1, b2);
    AnswerCheck check;
    check.xRight = Is(x, rightX);
    check.yRight = Is(y, rightY);
    check.swapped = rightX != rightY && Is(x, rightY) && Is(y, rightX);
    if (!check.xRight) check.xSlip = FindSlip(p.op, a1, a2, x);
    if (!check.yRight) check.ySlip = FindSlip(p.op, b1, b2, y);
    return check;
}

std::u16string SlipWords(Slip slip, std::u16string_view column) {
    std::u16string_view words;
    switch (slip) {
        case Slip::SignsNotChanged:
            words =
                u"は、下の式の符号を変えずにたしたようです。ひき算は、下の式の各項の符号を変えてた"
                u"します。";
            break;
        case Slip::SubtractedInAddition:
            words = u"は、ひき算をしたようです。この問題はたし算です。";
            break;
        case Slip::WrongSign:
            words = u"は、大きさは合っていますが、符号が反対です。";
            break;
        case Slip::HiddenOneAsZero:
            words =
                u"で、数の書いていない文字を 0 としたようです。χ は 1χ、-ｙ は -1ｙ のことです。";
            break;
        case Slip::None:
            return u"";
    }
    return Joined({column, words});
}

std::u16string HelpText(const DrillState& problem, double x, double y, int wrongs,
                        bool mayGiveAnswer) {
    const AnswerCheck check = CheckAnswer(problem, x, y);
    if (check.xRight && check.yRight) return u"";
    if (wrongs <= 1) return FirstHelp(check);
    if (wrongs == 2 || !mayGiveAnswer) return WorkedStep(problem, check);
    return AnswerHelp(problem);
}

}  // namespace temarik
