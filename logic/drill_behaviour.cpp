#include "drill_behaviour.h"

#include <algorithm>

#include "answer_help.h"
#include "answer_reading.h"
#include "joined_text.h"
#include "judging.h"
#include "problem_generation.h"
#include "problem_text.h"
#include "spoken_text.h"

namespace temarik {

namespace {

// Numbered by its place on the sheet, as the paper numbers it; a sheet's few
// stay far below where the counter stops.
void PoseFromSheet(DrillState& state, const SheetProblem& problem, std::size_t index) {
    state.problemNo = static_cast<std::int16_t>(index + 1);
    state.op = static_cast<std::int16_t>(problem.op);
    state.a1 = static_cast<float>(problem.a1);
    state.b1 = static_cast<float>(problem.b1);
    state.a2 = static_cast<float>(problem.a2);
    state.b2 = static_cast<std::int16_t>(problem.b2);
}

// The kind named most often, the first named of those tied; none for none.
std::optional<PracticeKind> MostFrequent(std::u16string_view letters) {
    std::optional<PracticeKind> best;
    std::ptrdiff_t most = 0;
    for (const char16_t letter : letters) {
        const std::ptrdiff_t count = std::count(letters.begin(), letters.end(), letter);
        if (count > most) {
            most = count;
            best = static_cast<PracticeKind>(letter);
        }
    }
    return best;
}

}  // namespace

DrillBehaviour::DrillBehaviour(UniformSource& source, std::optional<SheetChoice> sheet,
                               Operations ops, DrillOptions options)
    : source_(source), sheet_(sheet), ops_(ops), options_(std::move(options)) {
    if (options_.hints) run_ = options_.practice;
    ShowPractice();
    if (!sheet_) {
        screen_.sheetLine = options_.addressNotice;
        ShowProgress();
        return;
    }
    sheetProblems_ = MakeWorksheet(sheet_->number, sheet_->problems, ops_);
    const int problems = static_cast<int>(sheetProblems_.size());
    if (options_.progress && options_.progress->marks.size() <= sheetProblems_.size())
        progress_ = *options_.progress;
    progress_.at = std::clamp(progress_.at, 1, problems + 1);
    again_ = progress_.redo.has_value();
    nextOnSheet_ = static_cast<std::size_t>(progress_.at - 1);
    state_.problemNo = static_cast<std::int16_t>(progress_.at - 1);
    if (NextOnSheet() == sheetProblems_.size())
        ShowResult();
    else
        screen_.sheetLine = SheetLineAt(static_cast<int>(NextOnSheet() + 1));
    ShowProgress();
}

void DrillBehaviour::BeginEvent(BoxTexts now) {
    screen_.text1 = now.text1;
    screen_.text2 = now.text2;
    screen_.focusTo = Focusable::None;
    screen_.announcement.clear();
}

bool DrillBehaviour::TakesPress(const std::optional<PointerPress>& press) {
    if (doubleClick_.Takes(press)) return true;
    screen_.focusTo = screen_.poseShown ? Focusable::Command1 : Focusable::Text1;
    screen_.announcement.clear();
    return false;
}

void DrillBehaviour::Pose(const std::optional<PointerPress>& press) {
    if (!TakesPress(press)) return;
    doubleClick_.Swapped(press);
    BeginEvent({});
    PoseNext();
}

void DrillBehaviour::PoseNext() {
    wrongs_ = 0;
    OfferPractice(std::nullopt, u"");
    if (run_ && run_->Over()) run_.reset();
    screen_.resultLine.clear();
    screen_.formAddress.clear();
    screen_.help.clear();
    screen_.nextShown = false;
    screen_.againShown = false;
    if (const std::size_t next = NextOnSheet(); next < sheetProblems_.size()) {
        sheetShown_ = next;
        nextOnSheet_ = next + 1;
        PoseFromSheet(state_, sheetProblems_[*sheetShown_], *sheetShown_);
        screen_.sheetLine = SheetLineAt(static_cast<int>(*sheetShown_ + 1));
        if (again_) progress_.at = static_cast<int>(*sheetShown_) + 1;
        // Back on a problem this pass got wrong (after a reload): its mark is
        // given, and the learner may go past it again.
        screen_.nextShown = JudgedWrongInThisPass(*sheetShown_);
    } else {
        // The drill's own problems go on from the sheet's last number.
        if (sheet_)
            state_.problemNo = std::max<std::int16_t>(
                state_.problemNo, static_cast<std::int16_t>(sheetProblems_.size()));
        sheetShown_.reset();
        again_ = false;
        if (sheet_) screen_.sheetLine.clear();
        if (run_)
            PosePractice(state_, source_, run_->kind, ops_);
        else
            PoseProblem(state_, source_, ops_);
    }
    ShowProblem();
    screen_.drillShown = true;
    screen_.poseShown = false;
    screen_.verdictMark.clear();
    screen_.verdictReading.clear();
    screen_.focusTo = Focusable::Text1;
    screen_.announcement = ProblemAnnouncement(state_);
    // A learner who came in by the sheet's code, or back by a reload, hears
    // which sheet it is first.
    if (sheetShown_ && !sheetNamed_)
        screen_.announcement = SheetOpening(sheet_->number) + screen_.announcement;
    if (sheetShown_) sheetNamed_ = true;
    ShowPractice();
    if (run_) screen_.announcement = Joined({screen_.practiceLine, u"。", screen_.announcement});
}

void DrillBehaviour::Judge(BoxTexts now, const std::optional<PointerPress>& press) {
    BeginEvent(now);
    // "判定" is only ever shown once a problem is posed; a face that lets a
    // stray activation through must not judge the zeroed state.
    if (screen_.poseShown || !TakesPress(press)) return;
    const TypedAnswer typed{screen_.text1, screen_.text2};
    const BoxReading x = ReadBox(typed.x, Column::X), y = ReadBox(typed.y, Column::Y);
    const bool right = IsCorrect(state_, x.value, y.value);
    // The paper's verdict is the first one on each problem.
    const bool paper = sheetShown_ && !again_;
    if (paper && progress_.marks.size() == *sheetShown_) progress_.marks += right ? u'o' : u'x';
    if (sheetShown_ && again_ && progress_.redo->size() == RedoIndex(*sheetShown_))
        *progress_.redo += right ? u'o' : u'x';
    ShowVerdict(right);
    // A sheet's problem is the paper's, never a run's, whatever the address
    // kept beside it.
    if (run_ && !sheetShown_) CountInRun(right);
    const AnswerCheck check = right ? AnswerCheck{true, true} : CheckAnswer(state_, x, y);
    if (!right && options_.hints) {
        const std::optional<PracticeKind> kind = KindForAnswer(check, state_.op);
        if (sheetShown_ && kind && wrongs_ == 0) progress_.slips += static_cast<char16_t>(*kind);
        if (!sheetShown_ && !run_) OfferPractice(kind, PracticeAfterHelpCaption());
    }
    // Both boxes are emptied either way: a second press of a double click
    // would judge the emptied boxes before the learner saw the verdict.
    doubleClick_.Swapped(press);
    if (!right) ShowHelp(typed, check, x, y);
    screen_.text1.clear();
    screen_.text2.clear();
    if (right) {
        if (sheetShown_) progress_.at = static_cast<int>(*sheetShown_) + 2;
        screen_.help.clear();
        screen_.nextShown = false;
        screen_.poseShown = true;
        screen_.focusTo = Focusable::Command1;
        if (sheetShown_ && NextOnSheet() == sheetProblems_.size()) ShowResult();
        if (run_ && run_->Over())
            screen_.announcement += Joined({u"。", SpokenLines(PracticeLine(*run_))});
    } else {
        screen_.nextShown = sheetShown_.has_value();
        if (screen_.nextShown) screen_.announcement = SheetWrongAnnouncement();
        if (!screen_.help.empty()) screen_.announcement += u"。" + SpokenLines(screen_.help);
        screen_.focusTo = Focusable::Text1;
    }
    ShowPractice();
    ShowProgress();
}

// After a ×: what was typed, kept in view as the boxes are emptied, and
// what went wrong.
void DrillBehaviour::ShowHelp(TypedAnswer typed, const AnswerCheck& check, const BoxReading& x,
                              const BoxReading& y) {
    ++wrongs_;
    screen_.help.clear();
    if (!options_.hints) return;
    screen_.help = Joined(
        {TypedAnswerLine(typed), u"\n", HelpText(state_, check, x, y, wrongs_, !sheetShown_)});
}

void DrillBehaviour::Next() {
    BeginEvent({});
    if (!screen_.nextShown) return;
    progress_.at = static_cast<int>(*sheetShown_) + 2;
    if (NextOnSheet() == sheetProblems_.size()) {
        screen_.help.clear();
        screen_.nextShown = false;
        screen_.poseShown = true;
        screen_.focusTo = Focusable::Command1;
        ShowResult();
    } else {
        PoseNext();
    }
    ShowProgress();
}

void DrillBehaviour::Again() {
    BeginEvent({});
    if (!screen_.againShown) return;
    nextOnSheet_ = 0;
    again_ = true;
    progress_.redo = u"";
    PoseNext();
    ShowProgress();
}

// A press not on offer changes nothing, not even what the boxes hold.
void DrillBehaviour::StartPractice() {
    if (!screen_.practiceShown || !offered_) return;
    BeginEvent({});
    run_ = PracticeRun{*offered_};
    PoseNext();
    ShowProgress();
}

void DrillBehaviour::LeavePractice() {
    if (!screen_.leaveShown) return;
    BeginEvent({});
    run_.reset();
    PoseNext();
    ShowProgress();
}

// A run counts each problem once it is right, and whether it was right at
// the first try; a first try wrong starts the row of three again.
void DrillBehaviour::CountInRun(bool right) {
    if (wrongs_ == 0 && !right) run_->inARow = 0;
    if (!right) return;
    ++run_->done;
    if (wrongs_ == 0) ++run_->inARow;
}

void DrillBehaviour::OfferPractice(std::optional<PracticeKind> kind, std::u16string caption) {
    offered_ = kind;
    screen_.practiceShown = kind.has_value();
    screen_.practiceCaption = kind ? std::move(caption) : u"";
}

void DrillBehaviour::ShowPractice() {
    screen_.practiceLine = run_ ? PracticeLine(*run_) : u"";
    screen_.leaveShown = run_ && !run_->Over();
}

// In the paper's pass each problem from where the learner is; doing the
// wrong ones again, only those.
std::size_t DrillBehaviour::NextOnSheet() const {
    std::size_t next = nextOnSheet_;
    while (again_ && next < sheetProblems_.size() && progress_.marks[next] == u'o') ++next;
    return std::min(next, sheetProblems_.size());
}

void DrillBehaviour::EnterBox(Box box, Entry how, BoxTexts now) {
    BeginEvent(now);
    if (how != Entry::MovedWithinWindow) return;
    (box == Box::Text1 ? screen_.text1 : screen_.text2).clear();
}

void DrillBehaviour::PressEnter(Box box, BoxTexts now, bool repeated) {
    BeginEvent(now);
    if (repeated) return;
    // A learner who has typed into the row has seen the problem: a press on
    // a button after this is theirs, however soon it comes.
    doubleClick_.Swapped(std::nullopt);
    if (box == Box::Text1) {
        if (screen_.drillShown) screen_.focusTo = Focusable::Text2;
        return;
    }
    // After a right answer "判定" is hidden, and Enter in the ｙ box neither
    // signs the answer nor moves on.
    if (screen_.poseShown) return;
    screen_.text2 = PrefixPlus(screen_.text2);
    screen_.focusTo = Focusable::Command2;
}

void DrillBehaviour::ShowProblem() {
    const int a1 = static_cast<int>(state_.a1);
    const int b1 = static_cast<int>(state_.b1);
    const int a2 = static_cast<int>(state_.a2);
    const int b2 = state_.b2;
    screen_.heading = ProblemHeading(state_.problemNo);
    screen_.operatorMark = OperatorMark(state_.op);
    screen_.a1Text = XCoefText(a1);
    screen_.b1Text = YCoefText(b1);
    screen_.a2Text = XCoefText(a2);
    screen_.b2Text = YCoefText(b2);
    screen_.row1Reading = RowReading(a1, b1);
    screen_.row2Reading = RowReading(a2, b2);
    screen_.operatorReading = OperatorReading(state_.op);
}

void DrillBehaviour::ShowVerdict(bool right) {
    screen_.verdictMark = right ? u"○" : u"×";
    screen_.verdictReading = VerdictReading(right);
    screen_.announcement = VerdictAnnouncement(right);
}

// Once every problem of the sheet has been judged or gone past: the paper's
// result, and the round of its wrong problems done again once that is over
// too. The focus goes to doing the wrong ones again, if any, rather than
// to 出題, which leaves the sheet for the drill's own problems.
void DrillBehaviour::ShowResult() {
    sheetShown_.reset();
    progress_.at = static_cast<int>(sheetProblems_.size()) + 1;
    std::u16string result = SheetResult(progress_.marks);
    const bool someWrong = progress_.marks.find(u'x') != std::u16string::npos;
    if (progress_.redo &&
        progress_.redo->size() == WrongBefore(progress_.marks, progress_.marks.size()))
        result = Joined({result, u"\n", RedoResult(*progress_.redo)});
    screen_.sheetLine = Joined({result, u"\n", SheetEndChoices(someWrong)});
    screen_.againShown = someWrong;
    HandedResult handed =
        HandResult(sheet_->number, progress_.marks, progress_.slips, options_.form);
    screen_.resultLine = std::move(handed.line);
    screen_.formAddress = std::move(handed.formAddress);
    OfferPractice(someWrong && options_.hints ? MostFrequent(progress_.slips) : std::nullopt,
                  PracticeAfterSheetCaption());
    screen_.focusTo = someWrong ? Focusable::Again : Focusable::Command1;
    const std::u16string end = SheetEndAnnouncement(sheet_->number, result, someWrong);
    sheetNamed_ = true;
    screen_.announcement = screen_.verdictMark == u"○" ? VerdictReading(true) + u"。" + end : end;
}

void DrillBehaviour::ShowProgress() {
    const std::u16string sheet = sheet_ ? ProgressQuery(progress_) : u"";
    const std::u16string practice = run_ && !run_->Over() ? PracticeQuery(*run_) : u"";
    const bool both = !sheet.empty() && !practice.empty();
    screen_.progress = Joined({sheet, both ? u"&" : u"", practice});
}

std::u16string DrillBehaviour::SheetLineAt(int place) const {
    const std::u16string where =
        SheetPlace(sheet_->number, place, static_cast<int>(sheetProblems_.size()));
    if (options_.addressNotice.empty()) return where;
    return Joined({options_.addressNotice, u"\n", where});
}

std::size_t DrillBehaviour::RedoIndex(std::size_t index) const {
    return WrongBefore(progress_.marks, index);
}

bool DrillBehaviour::JudgedWrongInThisPass(std::size_t index) const {
    const std::u16string_view marks = again_ ? *progress_.redo : progress_.marks;
    const std::size_t at = again_ ? RedoIndex(index) : index;
    return at < marks.size() && marks[at] == u'x';
}

}  // namespace temarik
