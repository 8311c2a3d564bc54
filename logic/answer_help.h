#pragma once

#include <string>

#include "drill_state.h"

namespace temarik {

// The slips a wrong coefficient can show, each decided from the typed value
// and the two rows' coefficients of its column alone.
enum class Slip {
    None,
    // A subtraction whose lower row kept its signs: the column was added.
    SignsNotChanged,
    // An addition whose column was subtracted.
    SubtractedInAddition,
    // The right size with the opposite sign (the column subtracted the
    // other way round, or both rows' signs changed).
    WrongSign,
    // A coefficient written without its 1 (χ, -ｙ) taken as 0.
    HiddenOneAsZero,
};

// The slip a wrong value in a column shows, from the column's coefficients
// in row 1 and row 2 and the operation.
Slip FindSlip(int op, int upper, int lower, double typed);

// What is wrong with an answer, column by column; `swapped` when the two
// answers stand in each other's box.
struct AnswerCheck {
    bool xRight = false, yRight = false;
    Slip xSlip = Slip::None, ySlip = Slip::None;
    bool swapped = false;
};
AnswerCheck CheckAnswer(const DrillState& problem, double x, double y);

// The help after the `wrongs`-th wrong answer to the problem (from 1),
// graded: the first names the column that is wrong and the slip, the second
// shows the worked step, and from the third, where `mayGiveAnswer`, the
// answer itself; otherwise the worked step again. "" for a right answer.
std::u16string HelpText(const DrillState& problem, double x, double y, int wrongs,
                        bool mayGiveAnswer);

// The words of a slip in the column named ("χ の係数"), as a teacher says it.
std::u16string SlipWords(Slip slip, std::u16string_view column);

}  // namespace temarik
