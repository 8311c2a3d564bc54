#include "spoken_text.h"

#include "problem_text.h"

namespace temarik {

std::u16string OperatorReading(int op) { return op == opAdd ? u"たす" : u"ひく"; }

std::u16string VerdictReading(bool right) { return right ? u"正解" : u"不正解"; }

std::u16string ProblemAnnouncement(const DrillState& state) {
    return ProblemHeading(state.problemNo) + u"、" +
           RowReading(static_cast<int>(state.a1), static_cast<int>(state.b1)) + u" " +
           OperatorReading(state.op) + u" " + RowReading(static_cast<int>(state.a2), state.b2);
}

std::u16string VerdictAnnouncement(bool right) {
    return right ? u"正解。出題で次の問題へ" : u"不正解。同じ問題をもう一度";
}

}  // namespace temarik
