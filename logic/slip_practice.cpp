#include "slip_practice.h"

#include <algorithm>
#include <cstdlib>

#include "control_words.h"
#include "joined_text.h"
#include "problem_text.h"

namespace temarik {

namespace {

int Sign(int n) { return (n > 0) - (n < 0); }

bool HasOne(int a) { return a == 1 || a == -1; }

// The operation a kind keeps to, or the teacher's choice for one about any.
Operations OperationsFor(PracticeKind kind, Operations ops) {
    switch (kind) {
        case PracticeKind::LowerSigns:
        case PracticeKind::Subtracting:
            return Operations::SubOnly;
        case PracticeKind::NegativeAdded:
        case PracticeKind::Adding:
            return Operations::AddOnly;
        case PracticeKind::HiddenOne:
        case PracticeKind::CrossingZero:
            break;
    }
    return ops;
}

bool IsKind(char16_t letter) {
    for (const PracticeKind kind :
         {PracticeKind::LowerSigns, PracticeKind::NegativeAdded, PracticeKind::HiddenOne,
          PracticeKind::CrossingZero, PracticeKind::Adding, PracticeKind::Subtracting})
        if (letter == static_cast<char16_t>(kind)) return true;
    return false;
}

// A whole number of one or two digits at the start of `text`, and how many
// characters it took; -1 where there is none.
int ReadSmallWhole(std::u16string_view text, std::size_t& used) {
    int value = 0;
    used = 0;
    while (used < text.size() && used < 2 && text[used] >= u'0' && text[used] <= u'9')
        value = value * 10 + (text[used++] - u'0');
    return used == 0 ? -1 : value;
}

}  // namespace

std::u16string_view PracticeKindName(PracticeKind kind) {
    switch (kind) {
        case PracticeKind::LowerSigns:
            return u"ひき算の符号";
        case PracticeKind::NegativeAdded:
            return u"たし算の負の項";
        case PracticeKind::HiddenOne:
            return u"係数が\u00a01\u00a0の項";
        case PracticeKind::CrossingZero:
            return u"答えの符号";
        case PracticeKind::Adding:
            return u"たし算の計算";
        case PracticeKind::Subtracting:
            return u"ひき算の計算";
    }
    return u"";
}

bool AreKindLetters(std::u16string_view letters) {
    return std::all_of(letters.begin(), letters.end(), IsKind);
}

std::optional<PracticeKind> KindForSlip(Slip slip, int op) {
    switch (slip) {
        case Slip::SignsNotChanged:
            return PracticeKind::LowerSigns;
        case Slip::SubtractedInAddition:
            return PracticeKind::NegativeAdded;
        case Slip::HiddenOneAsZero:
            return PracticeKind::HiddenOne;
        case Slip::WrongSign:
            return PracticeKind::CrossingZero;
        case Slip::OneOff:
            return op == opSub ? PracticeKind::Subtracting : PracticeKind::Adding;
        case Slip::None:
        case Slip::NoNumber:
        case Slip::EmptyBox:
            break;
    }
    return std::nullopt;
}

std::optional<PracticeKind> KindForAnswer(const AnswerCheck& check, int op) {
    if (check.swapped) return std::nullopt;
    if (auto kind = KindForSlip(check.xSlip, op)) return kind;
    return KindForSlip(check.ySlip, op);
}

bool CallsFor(PracticeKind kind, const DrillState& problem) {
    const int a1 = static_cast<int>(problem.a1);
    const int b1 = static_cast<int>(problem.b1);
    const int a2 = static_cast<int>(problem.a2);
    const int b2 = problem.b2;
    const bool negativeBelow = a2 < 0 || b2 < 0;
    const int sign = problem.op == opSub ? -1 : 1;
    switch (kind) {
        case PracticeKind::LowerSigns:
            return problem.op == opSub && negativeBelow;
        case PracticeKind::NegativeAdded:
            return problem.op == opAdd && negativeBelow;
        case PracticeKind::HiddenOne:
            return HasOne(a1) || HasOne(b1) || HasOne(a2) || HasOne(b2);
        case PracticeKind::CrossingZero:
            return Sign(a1 + sign * a2) != Sign(a1) || Sign(b1 + sign * b2) != Sign(b1);
        case PracticeKind::Adding:
            return problem.op == opAdd;
        case PracticeKind::Subtracting:
            return problem.op == opSub;
    }
    return false;
}

void PosePractice(DrillState& state, UniformSource& source, PracticeKind kind, Operations ops) {
    const std::int16_t number = state.problemNo;
    const Operations keptTo = OperationsFor(kind, ops);
    do {
        state.problemNo = number;
        PoseProblem(state, source, keptTo);
    } while (!CallsFor(kind, state));
}

std::u16string PracticeQuery(const PracticeRun& run) {
    const std::u16string kind(1, static_cast<char16_t>(run.kind));
    return Joined({u"practice=", kind, u".", NumberText(run.done), u".", NumberText(run.inARow)});
}

std::optional<PracticeRun> ReadPracticeRun(std::u16string_view text) {
    if (text.size() < 5 || !IsKind(text[0]) || text[1] != u'.') return std::nullopt;
    std::size_t used = 0;
    const int done = ReadSmallWhole(text.substr(2), used);
    const std::size_t afterDone = 2 + used;
    if (done < 0 || afterDone >= text.size() || text[afterDone] != u'.') return std::nullopt;
    const int inARow = ReadSmallWhole(text.substr(afterDone + 1), used);
    if (inARow < 0 || afterDone + 1 + used != text.size()) return std::nullopt;
    PracticeRun run{static_cast<PracticeKind>(text[0]), done, inARow};
    if (inARow > done || run.Over()) return std::nullopt;
    return run;
}

std::u16string PracticeLine(const PracticeRun& run) {
    const std::u16string_view name = PracticeKindName(run.kind);
    constexpr std::u16string_view back = u"\n出題を押すと、いつもの問題にもどります。";
    if (run.Mastered()) return Joined({u"にがて練習 ", name, u"：できました！", back});
    if (run.Over())
        return Joined({u"にがて練習 ", name, u"：", NumberText(PracticeRun::kMostProblems),
                       u"\u00a0問やりました。先生に聞いてみよう。", back});
    return Joined({u"にがて練習 ", name, u" ", NumberText(run.inARow), u"/",
                   NumberText(PracticeRun::kInARow)});
}

std::u16string PracticeAfterHelpCaption() { return u"にがて練習"; }
std::u16string PracticeAfterSheetCaption() { return u"まちがえた種類を練習"; }
std::u16string LeavePracticeCaption() { return std::u16string(words::kLeavePractice); }

}  // namespace temarik
