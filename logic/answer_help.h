#pragma once

#include <string>
#include <string_view>

#include "answer_reading.h"
#include "drill_state.h"

namespace temarik {

// What a wrong coefficient shows, each decided from what its box held and
// the two rows' coefficients of its column alone.
enum class Slip {
    None,
    // A subtraction whose lower row kept its signs: the column was added.
    SignsNotChanged,
    // An addition whose column was subtracted.
    SubtractedInAddition,
    // The right absolute value with the opposite sign (the column subtracted
    // the other way round, or both rows' signs changed).
    WrongSign,
    // A term written without its 1 (χ, -ｙ) taken as 0.
    HiddenOneAsZero,
    // One away from the right value, with no slip to name.
    OneOff,
    // Not slips of the learner's: the box held no number, which reads as 0,
    // or nothing at all, which reads as 1. Neither value is to be taken for
    // a slip it happens to match.
    NoNumber,
    EmptyBox,
};

// The slip a wrong box shows in a column, from the column's coefficients in
// row 1 and row 2 and the operation.
Slip FindSlip(int op, int upper, int lower, const BoxReading& typed);

// The answer in the two boxes, as typed and as read.
struct TypedAnswer {
    std::u16string_view x, y;
};

// What is wrong with an answer, column by column; `swapped` when the two
// answers stand in each other's box and that, rather than a slip in each
// column, is what explains them.
struct AnswerCheck {
    bool xRight = false, yRight = false;
    Slip xSlip = Slip::None, ySlip = Slip::None;
    bool swapped = false;
};
AnswerCheck CheckAnswer(const DrillState& problem, TypedAnswer typed);
AnswerCheck CheckAnswer(const DrillState& problem, const BoxReading& x, const BoxReading& y);

// The help after the `wrongs`-th wrong answer to the problem (from 1),
// graded: the first names the column that is wrong and the slip, the second
// shows the worked step, and from the third, where `mayGiveAnswer`, the
// answer itself; otherwise the worked step again. "" for a right answer.
std::u16string HelpText(const DrillState& problem, TypedAnswer typed, int wrongs,
                        bool mayGiveAnswer);
// The same from the boxes as already read and checked, for a judge that
// has done both.
std::u16string HelpText(const DrillState& problem, const AnswerCheck& check, const BoxReading& x,
                        const BoxReading& y, int wrongs, bool mayGiveAnswer);

// The answer as it was typed, for the help to keep in view once the boxes
// are emptied: "あなたの答え：5χ +16ｙ".
std::u16string TypedAnswerLine(TypedAnswer typed);

}  // namespace temarik
