#include "answer_help.h"

#include <cmath>
#include <cstdlib>

#include "joined_text.h"
#include "line_breaks.h"
#include "problem_text.h"
#include "text_folding.h"

namespace temarik {

namespace {

constexpr std::u16string_view kXColumn = u"χ の係数";
constexpr std::u16string_view kYColumn = u"ｙ の係数";
constexpr std::u16string_view kBothColumns = u"χ と ｙ の係数";

int Combine(int op, int upper, int lower) { return op == opAdd ? upper + lower : upper - lower; }

bool Is(double typed, int value) { return typed == static_cast<double>(value); }

// One column of the problem: its letter and its coefficients in row 1 and
// row 2.
struct ProblemColumn {
    Column column;
    int upper, lower;
};

ProblemColumn XOf(const DrillState& p) {
    return {Column::X, static_cast<int>(p.a1), static_cast<int>(p.a2)};
}
ProblemColumn YOf(const DrillState& p) {
    return {Column::Y, static_cast<int>(p.b1), static_cast<int>(p.b2)};
}

std::u16string_view LetterOf(Column column) { return column == Column::X ? u"χ" : u"ｙ"; }

// A term as the rows write it (χ, -χ, +ｙ), and with its 1 written out
// (1χ, -1χ, +1ｙ).
std::u16string WrittenTerm(Column column, int c) {
    return Joined({column == Column::X ? XCoefText(c) : YCoefText(c), LetterOf(column)});
}
std::u16string TermWithOne(Column column, int c) {
    return Joined({column == Column::Y && c > 0 ? u"+" : u"", NumberText(c), LetterOf(column)});
}

// A row as the problem writes it, in brackets: (3χ+2ｙ), (-χ-5ｙ).
std::u16string Bracketed(int x, int y) {
    return Joined({u"(", WrittenTerm(Column::X, x), WrittenTerm(Column::Y, y), u")"});
}

// The terms whose unwritten 1 taking as 0 makes the value typed: the upper
// row's, the lower row's, or both where either would (χ and -χ added, 1
// typed).
struct HiddenTerms {
    int terms[2] = {0, 0};
    int count = 0;
};
HiddenTerms HiddenOnes(int op, const ProblemColumn& c, double typed) {
    HiddenTerms hidden;
    if (std::abs(c.upper) == 1 && Is(typed, Combine(op, 0, c.lower)))
        hidden.terms[hidden.count++] = c.upper;
    if (std::abs(c.lower) == 1 && Is(typed, Combine(op, c.upper, 0)) &&
        (hidden.count == 0 || hidden.terms[0] != c.lower))
        hidden.terms[hidden.count++] = c.lower;
    return hidden;
}

// "項 χ を 0 としたようです。χ は 1χ のことです。", each term named.
std::u16string HiddenOneWords(int op, const ProblemColumn& c, double typed) {
    std::u16string named, meant;
    const HiddenTerms hidden = HiddenOnes(op, c, typed);
    for (int i = 0; i < hidden.count; ++i) {
        const int term = hidden.terms[i];
        const std::u16string written = Unbroken(WrittenTerm(c.column, term));
        named = Joined({named, named.empty() ? u"" : u"、", written});
        meant = Joined({meant, meant.empty() ? u"" : u"、", written, kNoBreakSpace, u"は",
                        kNoBreakSpace, Unbroken(TermWithOne(c.column, term))});
    }
    return Joined({u"で、係数の 1\u00a0が省かれた項 ", named, u" を 0", kNoBreakSpace,
                   u"としたようです。", meant, u" のことです。"});
}

// What follows the column's name in the words of its slip; "" for none.
std::u16string SlipWords(Slip slip, int op, const ProblemColumn& c, double typed) {
    switch (slip) {
        case Slip::SignsNotChanged:
            return u"を、ひく式の符号を変えずにたしたようです。";
        case Slip::SubtractedInAddition:
            return u"を、ひいて求めたようです。この問題はたし算です。";
        case Slip::WrongSign:
            return u"は、絶対値は合っていますが、符号が反対です。";
        case Slip::HiddenOneAsZero:
            return HiddenOneWords(op, c, typed);
        case Slip::OneOff:
            return Joined({u"は、おしい！ 1", kNoBreakSpace, u"だけちがいます。"});
        case Slip::NoNumber:
            return u"の箱は、数として読めませんでした。数字と符号で答えよう。";
        case Slip::EmptyBox:
            return Joined({u"の箱が空でした。空の箱は 1", kNoBreakSpace, u"として判定します。"});
        case Slip::None:
            break;
    }
    return u"";
}

// Slips that explain the number typed in their column by themselves.
bool Explains(Slip slip) {
    return slip == Slip::SignsNotChanged || slip == Slip::SubtractedInAddition ||
           slip == Slip::WrongSign || slip == Slip::HiddenOneAsZero;
}

std::u16string ColumnNews(const AnswerCheck& check) {
    if (check.swapped)
        return u"χ と ｙ の答えが入れかわっています。χ の係数は左の箱、ｙ "
               u"の係数は右の箱に入れよう。";
    if (!check.xRight && !check.yRight) return u"χ の係数も ｙ の係数も、ちがいます。";
    if (!check.xRight) return u"ｙ の係数は合っています。χ の係数を見直そう。";
    return u"χ の係数は合っています。ｙ の係数を見直そう。";
}

// The same words for both columns are said once, for both.
std::u16string FirstHelp(const DrillState& p, const AnswerCheck& check, const BoxReading& x,
                         const BoxReading& y) {
    const std::u16string news = ColumnNews(check);
    if (check.swapped) return news;
    const std::u16string xWords = SlipWords(check.xSlip, p.op, XOf(p), x.value);
    const std::u16string yWords = SlipWords(check.ySlip, p.op, YOf(p), y.value);
    if (!check.xRight && !check.yRight && xWords == yWords && !xWords.empty())
        return Joined({news, kBothColumns, xWords});
    const bool sayX = !check.xRight && !xWords.empty(), sayY = !check.yRight && !yWords.empty();
    return Joined({news, sayX ? kXColumn : u"", sayX ? xWords : u"", sayY ? kYColumn : u"",
                   sayY ? yWords : u""});
}

// A column's sum as a textbook writes it out, "χ の係数は 3 + (-5)。": a
// negative second term in brackets, the sum on one line.
std::u16string SumText(std::u16string_view column, int first, int second) {
    const bool negative = second < 0;
    return Joined({column, u"は ",
                   Unbroken(Joined({NumberText(first), u" + ", negative ? u"(" : u"",
                                    NumberText(second), negative ? u")" : u""})),
                   u"。"});
}

// The rows as one expression; a subtraction turned into the addition with
// the lower row's signs changed. Then each wrong column's sum written out.
std::u16string WorkedStep(const DrillState& p, const AnswerCheck& check) {
    const ProblemColumn x = XOf(p), y = YOf(p);
    const std::u16string upper = Bracketed(x.upper, y.upper);
    const std::u16string rows =
        p.op == opAdd
            ? Joined({u"同じ文字の係数どうしをたします。\n",
                      Unbroken(Joined({upper, u"+", Bracketed(x.lower, y.lower)})), u"\n"})
            : Joined({u"ひき算は、ひく式の各項の符号を変えて加えます。\n",
                      Unbroken(Joined({upper, u"-", Bracketed(x.lower, y.lower)})), u"\n",
                      Unbroken(Joined({u"=", upper, u"+", Bracketed(-x.lower, -y.lower)})), u"\n"});
    const int sign = p.op == opAdd ? 1 : -1;
    const bool showX = !check.xRight || check.swapped, showY = !check.yRight || check.swapped;
    return Joined({rows, showX ? SumText(kXColumn, x.upper, sign * x.lower) : u"",
                   showY ? SumText(kYColumn, y.upper, sign * y.lower) : u""});
}

std::u16string AnswerHelp(const DrillState& p) {
    const ProblemColumn x = XOf(p), y = YOf(p);
    return Joined({u"答えは χ の係数が ", NumberText(Combine(p.op, x.upper, x.lower)),
                   u"、ｙ の係数が ", NumberText(Combine(p.op, y.upper, y.lower)),
                   u"。入れて判定しよう。"});
}

// A box's text as the learner typed it, without its blanks and cut short
// when long (ten full-width characters fit the narrowest room the help
// has), then its column's letter unless it ends with that already.
constexpr std::size_t kShownUnits = 10;
std::u16string TypedTerm(std::u16string_view typed, Column column) {
    std::u16string shown;
    for (const char16_t c : typed) {
        if (IsBlank(FoldToAscii(c)) || c < u' ' || c == u'\u007f') continue;
        if (shown.size() == kShownUnits) {
            // A pair of surrogates stays whole or goes whole.
            if (shown.back() >= 0xD800 && shown.back() <= 0xDBFF) shown.pop_back();
            return Unbroken(Joined({shown, u"…", LetterOf(column)}));
        }
        shown += c;
    }
    if (shown.empty()) return u"（空）";
    const bool lettered = IsLetterOf(column, FoldToAscii(shown.back()));
    return Unbroken(Joined({shown, lettered ? u"" : LetterOf(column)}));
}

}  // namespace

Slip FindSlip(int op, int upper, int lower, const BoxReading& typed) {
    const int right = Combine(op, upper, lower);
    const double v = typed.value;
    if (Is(v, right)) return Slip::None;
    if (typed.content == BoxContent::NoNumber) return Slip::NoNumber;
    if (typed.content == BoxContent::Empty) return Slip::EmptyBox;
    if (op != opAdd && Is(v, upper + lower)) return Slip::SignsNotChanged;
    if (op == opAdd && Is(v, upper - lower)) return Slip::SubtractedInAddition;
    if (Is(v, -right)) return Slip::WrongSign;
    if ((std::abs(upper) == 1 && Is(v, Combine(op, 0, lower))) ||
        (std::abs(lower) == 1 && Is(v, Combine(op, upper, 0))))
        return Slip::HiddenOneAsZero;
    if (std::abs(v - right) == 1) return Slip::OneOff;
    return Slip::None;
}

AnswerCheck CheckAnswer(const DrillState& p, TypedAnswer typed) {
    return CheckAnswer(p, ReadBox(typed.x, Column::X), ReadBox(typed.y, Column::Y));
}

AnswerCheck CheckAnswer(const DrillState& p, const BoxReading& x, const BoxReading& y) {
    const ProblemColumn cx = XOf(p), cy = YOf(p);
    const int rightX = Combine(p.op, cx.upper, cx.lower),
              rightY = Combine(p.op, cy.upper, cy.lower);
    AnswerCheck check;
    check.xRight = Is(x.value, rightX);
    check.yRight = Is(y.value, rightY);
    if (!check.xRight) check.xSlip = FindSlip(p.op, cx.upper, cx.lower, x);
    if (!check.yRight) check.ySlip = FindSlip(p.op, cy.upper, cy.lower, y);
    // Answers that stand in each other's box, where a slip in each column
    // does not explain them as well: 3 and -3 typed as -3 and 3 are most
    // likely a subtraction taken the other way round.
    const bool bothWritten = x.content == BoxContent::Written && y.content == BoxContent::Written;
    check.swapped = bothWritten && rightX != rightY && Is(x.value, rightY) && Is(y.value, rightX) &&
                    !(Explains(check.xSlip) && Explains(check.ySlip));
    return check;
}

std::u16string HelpText(const DrillState& problem, TypedAnswer typed, int wrongs,
                        bool mayGiveAnswer) {
    const BoxReading x = ReadBox(typed.x, Column::X), y = ReadBox(typed.y, Column::Y);
    return HelpText(problem, CheckAnswer(problem, x, y), x, y, wrongs, mayGiveAnswer);
}

std::u16string HelpText(const DrillState& problem, const AnswerCheck& check, const BoxReading& x,
                        const BoxReading& y, int wrongs, bool mayGiveAnswer) {
    if (check.xRight && check.yRight) return u"";
    if (wrongs <= 1) return FirstHelp(problem, check, x, y);
    if (wrongs == 2 || !mayGiveAnswer) return WorkedStep(problem, check);
    return AnswerHelp(problem);
}

std::u16string TypedAnswerLine(TypedAnswer typed) {
    return Joined(
        {u"あなたの答え：", TypedTerm(typed.x, Column::X), u" ", TypedTerm(typed.y, Column::Y)});
}

}  // namespace temarik
