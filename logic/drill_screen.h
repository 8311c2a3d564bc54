#pragma once

#include <string>

namespace temarik {

// The controls that can take the keyboard focus, in tab order.
// Next and Again are the sheet check's own (つぎへ, and the wrong problems
// again), drawn by the faces that play a printed sheet.
// Practice and Leave start and leave a run of practice on a slip.
enum class Focusable { None, Command1, Command2, Text1, Text2, Next, Again, Practice, Leave };

// The answer boxes.
enum class Box { Text1, Text2 };

// Everything a face shows, as plain data: each face (the Qt window, the web
// page) draws exactly this and decides nothing of its own.
struct DrillScreen {
    // Captions of the column calculation (Label1, Label3, Label4 to Label7).
    std::u16string heading;
    std::u16string operatorMark = u"＋)";
    std::u16string a1Text, b1Text, a2Text, b2Text;
    // What the two answer boxes hold.
    std::u16string text1, text2;
    // The verdict mark (Label14): "", "○" or "×".
    std::u16string verdictMark;

    // The heading, both rows, the rule, the answer row and the verdict cell:
    // hidden until the first problem, then shown for good.
    bool drillShown = false;
    // "出題" (Command1) is shown when true, "判定" (Command2) when false.
    bool poseShown = true;
    // Where the last event sent the focus; None when it left it alone.
    Focusable focusTo = Focusable::None;

    // What a screen reader reads: each row whole, the operation and the
    // verdict in words, and the news the last event brought, to be spoken
    // at once ("" when there is none).
    std::u16string row1Reading, row2Reading;
    std::u16string operatorReading;  // たす or ひく
    std::u16string verdictReading;   // "", 正解 or 不正解
    std::u16string announcement;

    // What went wrong, after a ×: the column, the slip, then a worked step,
    // then (not on a printed sheet) the answer; "" otherwise. Also spoken,
    // after the verdict, in the announcement.
    std::u16string help;
    // On a printed sheet, where the learner is ("No.101 (4)/12") or, once
    // it is done, its result; the words saying an address's sheet could not
    // be read; "" for the drill's own problems.
    std::u16string sheetLine;
    // Shown after a × on a printed sheet: go on to its next problem.
    bool nextShown = false;
    // Shown with a sheet's result when some of it was wrong: those again.
    bool againShown = false;
    // A run of practice on the step the help named: the press that starts
    // one (after a ×, until the next problem; with a sheet's result) and its
    // caption, the press that leaves one, and the line saying where the run
    // stands or how it ended ("" without a run).
    bool practiceShown = false;
    std::u16string practiceCaption;
    bool leaveShown = false;
    std::u16string practiceLine;
    // With a sheet's result on screen: the result as one line, to copy or
    // share, and the address that opens the teacher's form with it filled
    // in, where the sheet's code carried one ("" otherwise, and for both
    // while the sheet is not done).
    std::u16string resultLine;
    std::u16string formAddress;
    // What the page's address keeps, whole: how far the sheet has come
    // ("at=4&marks=oox") and the run of practice ("practice=s.4.2"), joined
    // by "&"; a name it does not hold is to be removed. "" for neither.
    std::u16string progress;

    bool operator==(const DrillScreen&) const = default;
};

}  // namespace temarik
