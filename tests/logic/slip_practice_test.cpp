// Practice on the step a slip showed: which problems a run poses, how it
// counts and ends, and how the page's address keeps it.
#include "slip_practice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_behaviour.h"
#include "problem_text.h"
#include "scripted_source.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::TwoProblems;

// The sweep below walks this list with one shared generator, so a kind left out goes unchecked
// there, and changing the order changes which numbers the later kinds draw.
const std::vector<PracticeKind> kKinds{PracticeKind::LowerSigns, PracticeKind::NegativeAdded,
                                       PracticeKind::HiddenOne,  PracticeKind::CrossingZero,
                                       PracticeKind::Adding,     PracticeKind::Subtracting};

// The expected answers are worked out here from the posed coefficients, not asked of the drill.
// For 3χ -ｙ minus -χ +4ｙ this gives 3 - (-1) = 4, and RightY gives -1 - 4 = -5.
int RightX(const DrillState& s) {
    const int a1 = static_cast<int>(s.a1), a2 = static_cast<int>(s.a2);
    return s.op == opSub ? a1 - a2 : a1 + a2;
}
int RightY(const DrillState& s) {
    const int b1 = static_cast<int>(s.b1), b2 = s.b2;
    return s.op == opSub ? b1 - b2 : b1 + b2;
}

TEST(SlipPracticeTest, EachSlipOfTheLearnersIsPractisedByItsStep) {
    struct Case {
        Slip slip;
        int op;
        std::optional<PracticeKind> kind;
    };
    // A hidden 1 read as 0 leads to the same practice under either operation, while a slip of one
    // off takes its kind from the operation. The last three rows name no step to practise, so they
    // must give no kind at all.
    const std::vector<Case> cases{
        {Slip::SignsNotChanged, opSub, PracticeKind::LowerSigns},
        {Slip::SubtractedInAddition, opAdd, PracticeKind::NegativeAdded},
        {Slip::HiddenOneAsZero, opAdd, PracticeKind::HiddenOne},
        {Slip::HiddenOneAsZero, opSub, PracticeKind::HiddenOne},
        {Slip::WrongSign, opSub, PracticeKind::CrossingZero},
        {Slip::OneOff, opAdd, PracticeKind::Adding},
        {Slip::OneOff, opSub, PracticeKind::Subtracting},
        {Slip::None, opAdd, std::nullopt},
        {Slip::NoNumber, opSub, std::nullopt},
        {Slip::EmptyBox, opAdd, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindForSlip(c.slip, c.op), c.kind) << static_cast<int>(c.slip) << " " << c.op;

    // One check is built up in stages, so the order of the assignments matters: the ｙ slip stands
    // alone first, then the χ slip is added and wins over it, then the swap overrides both
    // although the two slips are still set.
    AnswerCheck check;
    check.ySlip = Slip::SignsNotChanged;
    EXPECT_EQ(KindForAnswer(check, opSub), PracticeKind::LowerSigns) << "the ｙ column's";
    check.xSlip = Slip::HiddenOneAsZero;
    EXPECT_EQ(KindForAnswer(check, opSub), PracticeKind::HiddenOne) << "the χ column's first";
    check.swapped = true;
    EXPECT_EQ(KindForAnswer(check, opSub), std::nullopt) << "answers in each other's box";
}

TEST(SlipPracticeTest, TellsTheProblemsThatCallForEachStep) {
    struct Case {
        PracticeKind kind;
        DrillState problem;
        bool calls;
    };
    // The numbers after the operation are a1, b1, a2, b2. The false rows mark the edges: minus
    // signs in the upper row do not count for LowerSigns or NegativeAdded, and 10 and -10 are not
    // a hidden 1. One column is enough for CrossingZero: in 3, -2, 1, -5 the χ column stays
    // positive at 3 - 1 = 2 while the ｙ column goes from -2 to 3.
    const std::vector<Case> cases{
        {PracticeKind::LowerSigns, {1, opSub, 3, 2, 4, -5}, true},
        {PracticeKind::LowerSigns, {1, opSub, 3, 2, -4, 5}, true},
        {PracticeKind::LowerSigns, {1, opSub, -3, -2, 4, 5}, false},
        {PracticeKind::LowerSigns, {1, opAdd, 3, 2, -4, -5}, false},
        {PracticeKind::NegativeAdded, {1, opAdd, 3, 2, -4, 5}, true},
        {PracticeKind::NegativeAdded, {1, opAdd, -3, -2, 4, 5}, false},
        {PracticeKind::HiddenOne, {1, opAdd, 3, 2, 4, -1}, true},
        {PracticeKind::HiddenOne, {1, opSub, -1, 2, 4, 5}, true},
        {PracticeKind::HiddenOne, {1, opSub, 2, -2, 10, -10}, false},
        {PracticeKind::CrossingZero, {1, opAdd, 3, 2, -5, 1}, true},   // 3 + -5 is -2
        {PracticeKind::CrossingZero, {1, opSub, 3, -2, 1, -5}, true},  // -2 - -5 is 3
        {PracticeKind::CrossingZero, {1, opSub, 3, 2, 1, 1}, false},
        {PracticeKind::Adding, {1, opAdd, 3, 2, 1, 1}, true},
        {PracticeKind::Adding, {1, opSub, 3, 2, 1, 1}, false},
        {PracticeKind::Subtracting, {1, opSub, 3, 2, 1, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallsFor(c.kind, c.problem), c.calls)
            << static_cast<char>(c.kind) << " " << c.problem.op << " " << c.problem.a1 << " "
            << c.problem.b1 << " " << c.problem.a2 << " " << c.problem.b2;
}

// Every problem of a run is one the drill's own draw poses: no coefficient
// and no result 0, the teacher's operation, one number further.
TEST(SlipPracticeTest, EveryProblemOfARunCallsForItsStepAndCouldBeDrawn) {
    // The seed is fixed so that a failure comes back with the same problems on the next run.
    RandomSource source;
    source.Seed(20270104);
    for (const PracticeKind kind : kKinds) {
        for (const Operations ops : {Operations::Both, Operations::AddOnly, Operations::SubOnly}) {
            // HiddenOne and CrossingZero can come up in an addition or a subtraction, so they are
            // tried under every choice of operation. The other four kinds belong to one operation,
            // which the probe holds.
            const bool oneOp =
                kind != PracticeKind::HiddenOne && kind != PracticeKind::CrossingZero;
            DrillState probe;
            probe.op = kind == PracticeKind::LowerSigns || kind == PracticeKind::Subtracting
                           ? opSub
                           : opAdd;
            // A pair such as LowerSigns with AddOnly could never be satisfied, so it is skipped.
            // The comparison relies on AddOnly and SubOnly having the same values as opAdd and
            // opSub. Each of the four kinds loses one pairing, leaving 14 of the 18 to run.
            if (oneOp && ops != Operations::Both && static_cast<int>(ops) != probe.op) continue;
            // One state lives through all 300 problems of a pairing, because the number must go up
            // by one from the problem before. It starts fresh for the next pairing, so the first
            // problem is again number 1.
            DrillState state;
            for (int i = 1; i <= 300; ++i) {
                PosePractice(state, source, kind, ops);
                SCOPED_TRACE(::testing::Message() << static_cast<char>(kind) << " problem " << i);
                ASSERT_EQ(state.problemNo, i);
                EXPECT_TRUE(CallsFor(kind, state));
                if (ops != Operations::Both) {
                    EXPECT_EQ(state.op, static_cast<int>(ops));
                }
                // The range is lopsided, -10 to 9, and 0 is left out. The two results are checked
                // apart from this, since coefficients that are not 0 can still cancel, as in 3 -
                // 3.
                for (const int c : {static_cast<int>(state.a1), static_cast<int>(state.b1),
                                    static_cast<int>(state.a2), static_cast<int>(state.b2)}) {
                    EXPECT_NE(c, 0);
                    EXPECT_GE(c, -10);
                    EXPECT_LE(c, 9);
                }
                EXPECT_NE(RightX(state), 0);
                EXPECT_NE(RightY(state), 0);
            }
        }
    }
}

TEST(SlipPracticeTest, TheAddressKeepsARunInProgressAndNothingElse) {
    // The two numbers are the problems finished and the right answers in a row. 9 and 2 are the
    // largest a run still going can hold, as a tenth problem or a third in a row ends it.
    for (const PracticeRun& run :
         {PracticeRun{PracticeKind::LowerSigns, 0, 0}, PracticeRun{PracticeKind::HiddenOne, 4, 2},
          PracticeRun{PracticeKind::Subtracting, 9, 2}}) {
        const std::u16string query = PracticeQuery(run);
        // This has to be a fatal check: the next line cuts off the 9 characters of the name, and a
        // view's substr throws when the text is shorter than that.
        ASSERT_EQ(query.substr(0, 9), u"practice=");
        EXPECT_EQ(ReadPracticeRun(std::u16string_view(query).substr(9)), run);
    }
    EXPECT_EQ(PracticeQuery({PracticeKind::CrossingZero, 4, 2}), u"practice=z.4.2");
    // Some of these are well formed but describe no run in progress: s.1.2 has more right in a row
    // than problems done, and s.10.0 is already at its last problem. The rest break the form, with
    // a missing part, an unknown or capital letter, leading zeros, a sign, a space, something left
    // over or a full-width digit.
    for (const std::u16string_view text :
         {u"", u"s", u"s.", u"s.1", u"s.1.", u"q.1.0", u"S.1.0", u"s.1.2", u"s.10.0", u"s.2.3",
          u"s.1.0&", u"s.001.0", u"s.-1.0", u"s. 1.0", u"s.1.0.0", u"s１.0"})
        EXPECT_EQ(ReadPracticeRun(text), std::nullopt) << std::string(text.begin(), text.end());
}

// The drill's first problem is the worked example, 3χ -ｙ minus -χ +4ｙ
// (4χ -5ｙ); every one after comes from a seeded generator.
class ExampleThenSeeded final : public UniformSource {
public:
    ExampleThenSeeded() { rest_.Seed(7); }
    // The first problem takes five draws, so the count of draws taken is what switches sources. If
    // posing a problem came to need more or fewer draws, this 5 would have to change with it.
    float NextUniform() override {
        return first_.taken() < 5 ? first_.NextUniform() : rest_.NextUniform();
    }

private:
    ScriptedSource first_{TwoProblems()};
    RandomSource rest_;
};

class PracticeRunTest : public ::testing::Test {
protected:
    // The default argument lets the fixture be built without arguments, as TEST_F needs. With no
    // sheet and both operations allowed, the operation of a run's problems comes from its kind.
    explicit PracticeRunTest(DrillOptions options = {})
        : drill_(source_, std::nullopt, Operations::Both, options) {}
    const DrillScreen& screen() const { return drill_.screen(); }

    void Answer(int x, int y) { drill_.Judge({NumberText(x), NumberText(y)}); }
    void AnswerRight() { Answer(RightX(drill_.state()), RightY(drill_.state())); }
    // Only the χ answer is moved, by 5, so the ｙ box stays right and the answer as a whole is
    // wrong whatever the problem is.
    void AnswerWrong() { Answer(RightX(drill_.state()) + 5, RightY(drill_.state())); }
    // The example, its χ column added: the lower row's signs not changed.
    void SlipOnTheExample() {
        // A problem must be posed before it can be judged. The right χ is 3 - (-1) = 4; 3 + (-1) =
        // 2 is the slip, and -5 is right for ｙ. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        drill_.Pose();
        Answer(2, -5);
        ASSERT_EQ(screen().verdictMark, u"×");
    }
    void ExpectOnTheRun(PracticeKind kind, const std::u16string& line) {
        EXPECT_EQ(screen().practiceLine, line);
        EXPECT_TRUE(screen().leaveShown);
        EXPECT_TRUE(CallsFor(kind, drill_.state()));
    }

    // Members are built in the order they are declared, so the source must stay above the drill,
    // which is handed it when constructed and draws from it at every later Pose.
    ExampleThenSeeded source_;
    DrillBehaviour drill_;
};

TEST_F(PracticeRunTest, AWrongAnswerOffersARunOnItsSlipUntilTheNextProblem) {
    SlipOnTheExample();
    EXPECT_TRUE(screen().practiceShown);
    EXPECT_EQ(screen().practiceCaption, u"にがて練習");
    EXPECT_EQ(screen().progress, u"") << "nothing is kept before a run starts";
    Answer(4, -5);
    EXPECT_TRUE(screen().practiceShown) << "still offered with the ○";
    drill_.Pose();
    EXPECT_FALSE(screen().practiceShown);
    EXPECT_EQ(screen().practiceLine, u"");
    // A box is filled and the focus moved on, so that a stray press would show: starting or
    // leaving a run for real poses a new problem, which raises the number above 2 and puts the
    // focus back in the first box.
    drill_.EnterBox(Box::Text1, Entry::MovedWithinWindow, {u"", u""});
    drill_.PressEnter(Box::Text1, {u"7", u""});
    drill_.StartPractice();
    drill_.LeavePractice();
    EXPECT_EQ(drill_.state().problemNo, 2) << "a press no longer offered starts nothing";
    EXPECT_EQ(screen().text1, u"7") << "nor blanks a box";
    EXPECT_EQ(screen().focusTo, Focusable::Text2);
}

TEST_F(PracticeRunTest, ThreeInARowAtTheFirstTryEndIt) {
    SlipOnTheExample();
    drill_.StartPractice();
    // Starting a run poses its first problem at once, with no Pose in between: the example was
    // number 1, so this is number 2.
    EXPECT_EQ(drill_.state().problemNo, 2);
    EXPECT_FALSE(screen().practiceShown);
    ExpectOnTheRun(PracticeKind::LowerSigns, u"にがて練習 ひき算の符号 0/3");
    EXPECT_EQ(screen().focusTo, Focusable::Text1);
    EXPECT_EQ(screen().progress, u"practice=s.0.0");
    // rfind with position 0 can match only at the very start, so a result of 0 means the
    // announcement begins with this text.
    EXPECT_EQ(screen().announcement.rfind(u"にがて練習 ひき算の符号 0/3。第2問、", 0), 0u);
    for (int right = 1; right <= 2; ++right) {
        AnswerRight();
        // The count moves when the answer is judged, before the next Pose, so a page reloaded at
        // this point keeps it. Both numbers are equal here because each problem so far was right
        // at once: s.1.1, then s.2.2.
        EXPECT_EQ(screen().progress, u"practice=s." + NumberText(right) + u"." + NumberText(right));
        drill_.Pose();
        ExpectOnTheRun(PracticeKind::LowerSigns,
                       u"にがて練習 ひき算の符号 " + NumberText(right) + u"/3");
    }
    // The third right answer ends the run on its own. The closing line stays up until the next
    // Pose, which brings back the ordinary problems and clears it.
    AnswerRight();
    const std::u16string done =
        u"にがて練習 ひき算の符号：できました！\n出題を押すと、いつもの問題にもどります。";
    EXPECT_EQ(screen().practiceLine, done);
    EXPECT_FALSE(screen().leaveShown);
    EXPECT_EQ(screen().focusTo, Focusable::Command1);
    EXPECT_EQ(screen().progress, u"") << "an ended run is not kept";
    EXPECT_NE(screen().announcement.find(u"できました！"), std::u16string::npos);
    drill_.Pose();
    EXPECT_EQ(screen().practiceLine, u"");
    EXPECT_FALSE(screen().leaveShown);
}

TEST_F(PracticeRunTest, AFirstTryWrongStartsTheRowAgainAndTenProblemsEndIt) {
    SlipOnTheExample();
    drill_.StartPractice();
    // Right, right, wrong first: never three in a row.
    for (int problem = 1; problem <= PracticeRun::kMostProblems; ++problem) {
        if (problem % 3 == 0) {
            AnswerWrong();
            EXPECT_EQ(screen().verdictMark, u"×");
            EXPECT_FALSE(screen().practiceShown) << "no run offered inside a run";
            EXPECT_EQ(screen().practiceLine, u"にがて練習 ひき算の符号 0/3");
        }
        // On a missed problem this is the second try. It completes the problem but adds nothing to
        // the row, which is why the line after problem 3 still reads 0/3.
        AnswerRight();
        if (problem < PracticeRun::kMostProblems) {
            drill_.Pose();
            ExpectOnTheRun(PracticeKind::LowerSigns,
                           u"にがて練習 ひき算の符号 " + NumberText(problem % 3) + u"/3");
        }
    }
    EXPECT_EQ(screen().practiceLine,
              u"にがて練習 ひき算の符号：10\u00a0問やりました。先生に聞いてみよう。\n"
              u"出題を押すと、いつもの問題にもどります。");
    EXPECT_NE(screen().announcement.find(u"先生に聞いてみよう"), std::u16string::npos);
    EXPECT_EQ(screen().progress, u"");
}

TEST_F(PracticeRunTest, LeavingGoesBackToTheDrillsOwnProblems) {
    SlipOnTheExample();
    drill_.StartPractice();
    // The wrong answer puts a × and help on the screen, so the checks below show that leaving
    // clears them.
    AnswerWrong();
    drill_.LeavePractice();
    // Leaving poses a new problem straight away: the example was 1, the run's only problem 2, and
    // this is 3.
    EXPECT_EQ(drill_.state().problemNo, 3);
    EXPECT_EQ(screen().practiceLine, u"");
    EXPECT_FALSE(screen().leaveShown);
    EXPECT_EQ(screen().help, u"");
    EXPECT_EQ(screen().verdictMark, u"");
    EXPECT_EQ(screen().focusTo, Focusable::Text1);
    EXPECT_EQ(screen().progress, u"");
    drill_.LeavePractice();
    EXPECT_EQ(drill_.state().problemNo, 3) << "a press no longer shown does nothing";
}

TEST(PracticeRunKeptTest, AReloadGoesOnWithTheRunTheAddressKept) {
    ExampleThenSeeded source;
    DrillBehaviour drill(source, std::nullopt, Operations::Both,
                         {.hints = true,
                          .addressNotice = {},
                          .progress = {},
                          .practice = ReadPracticeRun(u"h.4.2"),
                          .form = {}});
    // The kept run is on the screen before anything is posed, and the command to pose is there to
    // go on with it.
    EXPECT_EQ(drill.screen().practiceLine, u"にがて練習 係数が\u00a01\u00a0の項 2/3");
    EXPECT_EQ(drill.screen().progress, u"practice=h.4.2");
    EXPECT_TRUE(drill.screen().poseShown);
    // The example has χ and -ｙ: a hidden 1 in a row.
    drill.Pose();
    EXPECT_TRUE(CallsFor(PracticeKind::HiddenOne, drill.state()));
    // The address kept two in a row, so this one right answer is the third and finishes the run,
    // although it is only the fifth problem.
    drill.Judge({NumberText(RightX(drill.state())), NumberText(RightY(drill.state()))});
    EXPECT_EQ(drill.screen().practiceLine,
              u"にがて練習 "
              u"係数が\u00a01\u00a0の項：できました！\n出題を押すと、いつもの問題にもどります。");
}

// An address may keep a run beside a sheet not yet done: the sheet's
// problems come first and are the paper's, counted in no run.
TEST(PracticeRunKeptTest, ASheetsProblemsCountInNoRun) {
    ExampleThenSeeded source;
    DrillBehaviour drill(source, SheetChoice{101, 4}, Operations::Both,
                         {.hints = true,
                          .addressNotice = {},
                          .progress = {},
                          .practice = ReadPracticeRun(u"s.1.1"),
                          .form = {}});
    drill.Pose();
    // 4 - (-7) = 11 and 8 - (-7) = 15. The sheet moves on to its second problem, while the kept
    // run stays at s.1.1 and does not become s.2.2.
    drill.Judge({u"11", u"15"});  // No.101 (1), right
    ASSERT_EQ(drill.screen().verdictMark, u"○");
    EXPECT_EQ(drill.screen().progress, u"at=2&marks=o&practice=s.1.1");
}

TEST(PracticeRunKeptTest, HintsOffOfferNoRunAndKeepNone) {
    ExampleThenSeeded source;
    DrillBehaviour drill(source, std::nullopt, Operations::Both,
                         {.hints = false,
                          .addressNotice = {},
                          .progress = {},
                          .practice = ReadPracticeRun(u"s.1.1"),
                          .form = {}});
    EXPECT_EQ(drill.screen().practiceLine, u"");
    EXPECT_EQ(drill.screen().progress, u"");
    drill.Pose();
    // This is the same slip that brings an offer in the tests above, so the missing offer comes
    // from the hints being off and not from the answer.
    drill.Judge({u"2", u"-5"});
    EXPECT_EQ(drill.screen().verdictMark, u"×");
    EXPECT_FALSE(drill.screen().practiceShown);
}

// A sheet offers no run in its middle, which would leave it; its result
// offers the step its wrong answers named most, beside doing them again.
// No.101 of 4: 4χ +8ｙ - (-7χ -7ｙ), -4χ -5ｙ + (7χ +9ｙ), 8χ +2ｙ - (3χ -9ｙ)
// and 8χ -9ｙ - (9χ +7ｙ).
TEST(PracticeRunKeptTest, ASheetsResultOffersTheStepItsWrongAnswersNamedMost) {
    ExampleThenSeeded source;
    DrillBehaviour drill(source, SheetChoice{101, 4});
    drill.Pose();
    // The right answers are 11 and 15, 3 and 4, 5 and 11, -1 and -16. In the third, 2 + (-9) = -7
    // was written for 2 - (-9) = 11; in the fourth, -9 + 7 = -2 for -9 - 7 = -16.
    const std::vector<BoxTexts> answers{
        {u"12", u"15"},  // one off in a subtraction
        {u"3", u"4"},    // right
        {u"5", u"-7"},   // ｙ added: the lower row's signs not changed
        {u"-1", u"-2"},  // the same again
    };
    // A missed problem is passed with Next and a right one with Pose. Pose is held back once the
    // sheet's line speaks of missed problems, so the checks below see the result. The offer is
    // still absent right after the fourth answer, and so comes only with the move to the result.
    for (const BoxTexts& answer : answers) {
        drill.Judge(answer);
        EXPECT_FALSE(drill.screen().practiceShown) << "no run in the sheet's middle";
        if (drill.screen().nextShown)
            drill.Next();
        else if (drill.screen().sheetLine.find(u"まちがえた問題") == std::u16string::npos)
            drill.Pose();
    }
    ASSERT_TRUE(drill.screen().againShown);
    EXPECT_EQ(drill.screen().focusTo, Focusable::Again);
    EXPECT_TRUE(drill.screen().practiceShown);
    EXPECT_EQ(drill.screen().practiceCaption, u"まちがえた種類を練習");
    // LowerSigns was named twice and the subtraction step once, so the run is on LowerSigns. Its
    // first problem is number 5, following the sheet's four.
    drill.StartPractice();
    EXPECT_EQ(drill.state().problemNo, 5);
    EXPECT_EQ(drill.screen().practiceLine, u"にがて練習 ひき算の符号 0/3");
    EXPECT_TRUE(CallsFor(PracticeKind::LowerSigns, drill.state()));
    // The finished sheet stays in the address beside the new run. There is a mark for each of the
    // four problems but a slip letter only for the three missed: m for the one off, then s twice.
    EXPECT_EQ(drill.screen().progress, u"at=5&marks=xoxx&slips=mss&practice=s.0.0");
}

}  // namespace
}  // namespace temarik
