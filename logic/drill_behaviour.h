#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answer_help.h"
#include "double_click_guard.h"
#include "drill_screen.h"
#include "drill_state.h"
#include "problem_generation.h"
#include "random_source.h"
#include "result_handing.h"
#include "sheet_check.h"
#include "sheet_choice.h"
#include "slip_practice.h"
#include "worksheet.h"

namespace temarik {

// How the focus came into an answer box. Moving into it from elsewhere in
// the window (a click, Tab, or the program) blanks it; the focus coming back
// because the window was re-activated or a popup closed must not, or the
// learner's typing would be lost.
enum class Entry { MovedWithinWindow, Returned };

// What the two answer boxes hold at the moment of an event.
struct BoxTexts {
    std::u16string_view text1, text2;
};

// What the address asks of the drill besides its sheet.
struct DrillOptions {
    // Help after a × (hints=0 turns it off: a quiz, the plain ○/×).
    bool hints = true;
    // What the address asked that the drill could not take as written, and
    // what it does instead ("" when it took all of it).
    std::u16string addressNotice;
    // Where a reload comes back on the sheet, as the address kept it.
    std::optional<SheetProgress> progress;
    // The run of practice the address kept, to go on with.
    std::optional<PracticeRun> practice;
    // The teacher's form a sheet's result may be sent to, from its code.
    std::optional<FormTarget> form;
};

// The drill's behaviour, written once for every face: each operation is one
// event of the window, and afterwards screen() is what the window shows.
// A face hands in what the boxes hold now (the learner types into the face's
// own controls), then draws the screen that comes out.
//
// Given a printed sheet, the drill poses that sheet's problems first, in
// its order, as its first problems: a learner checks the sheet's answers
// against the drill's verdicts, problem by problem. Its own random
// problems follow. The sheet's check is marking: the first verdict on
// each problem is the paper's, after a × the learner may try again or go on
// (Next), and after the last the result says which were wrong, with the
// choice of doing those again (Again) or going on with 出題.
// A teacher may ask for one operation alone, for the sheet and the drill's
// own problems both.
class DrillBehaviour {
public:
    explicit DrillBehaviour(UniformSource& source, std::optional<SheetChoice> sheet = std::nullopt,
                            Operations ops = Operations::Both, DrillOptions options = {});

    const DrillScreen& screen() const { return screen_; }
    const DrillState& state() const { return state_; }
    const std::optional<SheetChoice>& sheet() const { return sheet_; }

    // "出題" activated, by the keyboard or by a pointer's press: a new
    // problem (the sheet's next while there is one), the boxes and the mark
    // blank, the focus into the χ box.
    void Pose(const std::optional<PointerPress>& press = std::nullopt);
    // "判定" activated: reads and judges both boxes.
    void Judge(BoxTexts now, const std::optional<PointerPress>& press = std::nullopt);
    // "つぎへ" activated after a × on a sheet: its next problem, or its
    // result after the last.
    void Next();
    // The wrong problems of a sheet again, from its result.
    void Again();
    // The press offered after a × (or with a sheet's result): a run of
    // problems that call for the step the help named, until three in a row
    // are right at the first try or ten are done.
    void StartPractice();
    // Leaves a run at any time, for the drill's own problems.
    void LeavePractice();
    // The focus came into a box.
    void EnterBox(Box box, Entry how, BoxTexts now);
    // Enter pressed in a box. A held (auto-repeated) Enter does nothing.
    void PressEnter(Box box, BoxTexts now, bool repeated = false);
    // Whether an Enter key press on a focused button activates it: a held
    // Enter would otherwise pose or judge again with every repeat.
    static bool ButtonTakesEnter(bool repeated) { return !repeated; }

private:
    void PoseNext();
    // The index of the sheet's next problem; its size when none is to come.
    std::size_t NextOnSheet() const;
    void ShowProblem();
    void ShowVerdict(bool right);
    void ShowHelp(TypedAnswer typed, const AnswerCheck& check, const BoxReading& x,
                  const BoxReading& y);
    void ShowResult();
    void ShowProgress();
    // The run's line and presses, and what a judged answer does to the run.
    void ShowPractice();
    void CountInRun(bool right);
    void OfferPractice(std::optional<PracticeKind> kind, std::u16string caption);
    // The sheet's line while problem `place` (from 1) is on screen or next.
    std::u16string SheetLineAt(int place) const;
    // Where problem `index` of the sheet stands among its wrong problems.
    std::size_t RedoIndex(std::size_t index) const;
    // Whether this pass over the sheet has judged problem `index` wrong.
    bool JudgedWrongInThisPass(std::size_t index) const;
    void BeginEvent(BoxTexts now);
    // Whether the button shown takes this press; when it does not, the
    // focus goes back where the press that showed the button sent it.
    bool TakesPress(const std::optional<PointerPress>& press);

    UniformSource& source_;
    std::optional<SheetChoice> sheet_;
    Operations ops_;
    DrillOptions options_;
    // Problem i of the sheet is the drill's problem i + 1.
    std::vector<SheetProblem> sheetProblems_;
    // Where the sheet's next problem is looked for, by index.
    std::size_t nextOnSheet_ = 0;
    // The sheet's problem on screen; none for the drill's own.
    std::optional<std::size_t> sheetShown_;
    // Doing the wrong ones again, which leaves the paper's marks as they are
    // and keeps the round's own in progress_.redo.
    bool again_ = false;
    // Whether the news has named the sheet yet.
    bool sheetNamed_ = false;
    SheetProgress progress_;
    // The × the problem on screen has had, which grade its help.
    int wrongs_ = 0;
    // The run of practice, kept until the next problem once it is over, and
    // the kind the press on screen would start.
    std::optional<PracticeRun> run_;
    std::optional<PracticeKind> offered_;
    DrillState state_;
    DrillScreen screen_;
    DoubleClickGuard doubleClick_;
};

}  // namespace temarik
