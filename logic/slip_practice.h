#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "answer_help.h"
#include "drill_state.h"
#include "problem_generation.h"
#include "random_source.h"

namespace temarik {

// The step a run of practice is about, named by the slip the help found.
// Each letter is how the page's address keeps it.
enum class PracticeKind : char16_t {
    // Signs not changed: subtractions whose lower row has a negative term.
    LowerSigns = u's',
    // Subtracted in an addition: additions with a negative term below.
    NegativeAdded = u'a',
    // A hidden 1 taken as 0: rows with χ, -χ, ｙ or -ｙ.
    HiddenOne = u'h',
    // A wrong sign: a result whose sign is not row 1's (it crosses zero).
    CrossingZero = u'z',
    // One off: more of the same operation.
    Adding = u'p',
    Subtracting = u'm',
};

// The kind that practises the slip of a column in a problem of operation
// `op`; none for what is not a slip of the learner's (an empty box, no
// number).
std::optional<PracticeKind> KindForSlip(Slip slip, int op);

// The kind an answer's check calls for: the χ column's slip first, then the
// ｙ column's; none where the two answers were swapped.
std::optional<PracticeKind> KindForAnswer(const AnswerCheck& check, int op);

// Whether each character is a kind's letter.
bool AreKindLetters(std::u16string_view letters);

// Whether a posed problem calls for the kind's step.
bool CallsFor(PracticeKind kind, const DrillState& problem);

// Poses the next problem of a run: problems as PoseProblem poses them (one
// number further, its acceptance rules), drawn until one calls for the
// kind's step. `ops` is what the teacher allows; a kind about one operation
// keeps to it.
void PosePractice(DrillState& state, UniformSource& source, PracticeKind kind, Operations ops);

// A run of practice: three right at the first try in a row ends it,
// mastered; ten problems without that end it too, with the advice to ask a
// teacher.
struct PracticeRun {
    static constexpr int kInARow = 3;
    static constexpr int kMostProblems = 10;

    PracticeKind kind = PracticeKind::LowerSigns;
    // Problems answered right so far, and how many of the last of them were
    // right at the first try in a row.
    int done = 0;
    int inARow = 0;

    bool Mastered() const { return inARow >= kInARow; }
    bool Over() const { return Mastered() || done >= kMostProblems; }
    bool operator==(const PracticeRun&) const = default;
};

// The run as the page's address keeps it, "practice=s.4.2" (kind, done, in
// a row), and read back: nullopt for anything that is not a run in progress.
std::u16string PracticeQuery(const PracticeRun& run);
std::optional<PracticeRun> ReadPracticeRun(std::u16string_view text);

// The step in a few words: 「ひき算の符号」.
std::u16string_view PracticeKindName(PracticeKind kind);

// What the learner sees and hears of a run: where it stands
// ("にがて練習 ひき算の符号 2/3"), and how it ended.
std::u16string PracticeLine(const PracticeRun& run);

// The presses that start a run: beneath the help, and at a sheet's end.
std::u16string PracticeAfterHelpCaption();
std::u16string PracticeAfterSheetCaption();
std::u16string LeavePracticeCaption();

}  // namespace temarik
