#include "drill_behaviour.h"

#include "answer_reading.h"
#include "judging.h"
#include "problem_generation.h"
#include "problem_text.h"
#include "spoken_text.h"

namespace temarik {

namespace {

// Counted as the drill counts its own problems; a sheet's few stay far below
// where the counter stops.
void PoseFromSheet(DrillState& state, const SheetProblem& problem) {
    ++state.problemNo;
    state.op = static_cast<std::int16_t>(problem.op);
    state.a1 = static_cast<float>(problem.a1);
    state.b1 = static_cast<float>(problem.b1);
    state.a2 = static_cast<float>(problem.a2);
    state.b2 = static_cast<std::int16_t>(problem.b2);
}

}  // namespace

DrillBehaviour::DrillBehaviour(UniformSource& source, std::optional<SheetChoice> sheet,
                               Operations ops)
    : source_(source), sheet_(sheet), ops_(ops) {
    if (sheet_) sheetProblems_ = MakeWorksheet(sheet_->number, sheet_->problems, ops_);
}

bool DrillBehaviour::ShowsSheetProblem(std::size_t n) const {
    return n >= 1 && n <= sheetProblems_.size() && static_cast<std::size_t>(state_.problemNo) == n;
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
    const auto next = static_cast<std::size_t>(state_.problemNo);
    if (next < sheetProblems_.size())
        PoseFromSheet(state_, sheetProblems_[next]);
    else
        PoseProblem(state_, source_, ops_);
    ShowProblem();
    screen_.drillShown = true;
    screen_.poseShown = false;
    screen_.verdictMark.clear();
    screen_.verdictReading.clear();
    screen_.focusTo = Focusable::Text1;
    screen_.announcement = ProblemAnnouncement(state_);
    if (ShowsSheetProblem(1))
        screen_.announcement = SheetOpening(sheet_->number) + screen_.announcement;
}

void DrillBehaviour::Judge(BoxTexts now, const std::optional<PointerPress>& press) {
    BeginEvent(now);
    // "判定" is only ever shown once a problem is posed; a face that lets a
    // stray activation through must not judge the zeroed state.
    if (screen_.poseShown || !TakesPress(press)) return;
    const bool right =
        IsCorrect(state_, ReadAnswerBox(screen_.text1), ReadAnswerBox(screen_.text2));
    ShowVerdict(right);
    if (right && ShowsSheetProblem(sheetProblems_.size()))
        screen_.announcement = SheetEndAnnouncement(sheet_->number);
    screen_.text1.clear();
    screen_.text2.clear();
    if (right) {
        doubleClick_.Swapped(press);
        screen_.poseShown = true;
        screen_.focusTo = Focusable::Command1;
    } else {
        screen_.focusTo = Focusable::Text1;
    }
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

}  // namespace temarik
