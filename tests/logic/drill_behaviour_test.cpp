// The drill's behaviour without any toolkit: each event, and the screen a
// face draws after it.
#include "drill_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_help.h"
#include "answer_reading.h"
#include "scripted_source.h"
#include "spoken_text.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::TwoProblems;
using testing::ValueForCoefficient;
using testing::ValueForOp;

class DrillBehaviourTest : public ::testing::Test {
protected:
    ScriptedSource source_{TwoProblems()};
    DrillBehaviour drill_{source_};
    const DrillScreen& screen() const { return drill_.screen(); }

    // Types an answer the way the keyboard round does, with the box entries
    // the focus moves raise.
    void Answer(std::u16string_view x, std::u16string_view y) {
        drill_.EnterBox(Box::Text1, Entry::MovedWithinWindow, {u"", u""});
        drill_.PressEnter(Box::Text1, {x, u""});
        ASSERT_EQ(screen().focusTo, Focusable::Text2);
        drill_.EnterBox(Box::Text2, Entry::MovedWithinWindow, {x, u""});
        drill_.PressEnter(Box::Text2, {x, y});
        ASSERT_EQ(screen().focusTo, Focusable::Command2);
        drill_.Judge({screen().text1, screen().text2});
    }
};

TEST_F(DrillBehaviourTest, StartsWithOnlyThePoseButton) {
    EXPECT_FALSE(screen().drillShown);
    EXPECT_TRUE(screen().poseShown);
    EXPECT_EQ(screen().operatorMark, u"＋)");
    EXPECT_EQ(screen().verdictMark, u"");
    EXPECT_EQ(drill_.state().problemNo, 0);
}

TEST_F(DrillBehaviourTest, PoseShowsTheProblemAndSendsTheFocusToTheXBox) {
    drill_.Pose();
    const DrillScreen& s = screen();
    EXPECT_TRUE(s.drillShown);
    EXPECT_FALSE(s.poseShown);
    EXPECT_EQ(s.focusTo, Focusable::Text1);
    EXPECT_EQ(s.heading, u"第1問");
    EXPECT_EQ(s.operatorMark, u"－)");
    EXPECT_EQ(std::vector<std::u16string>({s.a1Text, s.b1Text, s.a2Text, s.b2Text}),
              std::vector<std::u16string>({u"3", u"-", u"-", u"+4"}));
    EXPECT_EQ(s.operatorReading, u"ひく");
    EXPECT_EQ(s.row1Reading, u"3χ マイナス ｙ");
    EXPECT_EQ(s.row2Reading, u"マイナス χ プラス 4ｙ");
    EXPECT_EQ(s.announcement, u"第1問、3χ マイナス ｙ ひく マイナス χ プラス 4ｙ");
    EXPECT_EQ(s.text1 + s.text2 + s.verdictMark, u"");
}

TEST_F(DrillBehaviourTest, WrongAnswerKeepsTheProblemAndRightAnswerBringsBackPose) {
    drill_.Pose();
    Answer(u"4", u"5");  // the ｙ coefficient is -5
    EXPECT_EQ(screen().verdictMark, u"×");
    EXPECT_EQ(screen().verdictReading, u"不正解");
    EXPECT_EQ(screen().focusTo, Focusable::Text1);
    EXPECT_FALSE(screen().poseShown);
    EXPECT_EQ(screen().text1 + screen().text2, u"");
    EXPECT_EQ(screen().heading, u"第1問");

    Answer(u"４", u"－５");
    EXPECT_EQ(screen().verdictMark, u"○");
    EXPECT_EQ(screen().verdictReading, u"正解");
    EXPECT_EQ(screen().focusTo, Focusable::Command1);
    EXPECT_TRUE(screen().poseShown);
    EXPECT_EQ(screen().text1 + screen().text2, u"");

    drill_.Pose();
    EXPECT_EQ(screen().heading, u"第2問");
    EXPECT_EQ(screen().verdictMark, u"");
    EXPECT_EQ(screen().verdictReading, u"");
    Answer(u"7", u"-4");
    EXPECT_EQ(screen().verdictMark, u"○");
}

TEST_F(DrillBehaviourTest, EnterInTheYBoxSignsAPositiveAnswerOnce) {
    drill_.Pose();
    struct Case {
        std::u16string typed, shown;
    } cases[] = {{u"3", u"+3"}, {u"+3", u"+3"}, {u"-3", u"-3"}, {u"", u""}, {u"0", u"0"}};
    for (const Case& c : cases) {
        drill_.PressEnter(Box::Text2, {u"9", c.typed});
        EXPECT_EQ(screen().text2, c.shown) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(screen().text1, u"9");
        EXPECT_EQ(screen().focusTo, Focusable::Command2);
    }
}

TEST_F(DrillBehaviourTest, EmptyBoxesAnswerOneAndOne) {
    ScriptedSource source({ValueForOp(opAdd), ValueForCoefficient(2), ValueForCoefficient(3),
                           ValueForCoefficient(-1), ValueForCoefficient(-2)});
    DrillBehaviour drill(source);
    drill.Pose();
    drill.Judge({u"", u""});
    EXPECT_EQ(drill.screen().verdictMark, u"○");
}

TEST_F(DrillBehaviourTest, EnteringABoxBlanksItUnlessTheFocusOnlyCameBack) {
    drill_.Pose();
    drill_.EnterBox(Box::Text2, Entry::Returned, {u"4", u"-5"});
    EXPECT_EQ(screen().text1, u"4");
    EXPECT_EQ(screen().text2, u"-5");
    EXPECT_EQ(screen().focusTo, Focusable::None);
    drill_.EnterBox(Box::Text2, Entry::MovedWithinWindow, {u"4", u"-5"});
    EXPECT_EQ(screen().text1, u"4");
    EXPECT_EQ(screen().text2, u"");
    drill_.EnterBox(Box::Text1, Entry::MovedWithinWindow, {u"4", u"-5"});
    EXPECT_EQ(screen().text1, u"");
    EXPECT_EQ(screen().text2, u"-5");
}

TEST_F(DrillBehaviourTest, AfterARightAnswerEnterInTheYBoxDoesNothing) {
    drill_.Pose();
    Answer(u"4", u"-5");
    ASSERT_TRUE(screen().poseShown);
    drill_.PressEnter(Box::Text1, {u"", u""});
    EXPECT_EQ(screen().focusTo, Focusable::Text2);
    drill_.PressEnter(Box::Text2, {u"", u"3"});
    EXPECT_EQ(screen().text2, u"3");
    EXPECT_EQ(screen().focusTo, Focusable::None);
}

TEST_F(DrillBehaviourTest, HeldEnterDoesNothing) {
    drill_.Pose();
    const DrillScreen before = screen();
    drill_.PressEnter(Box::Text2, {u"", u"3"}, /*repeated=*/true);
    EXPECT_EQ(screen().text2, u"3");
    EXPECT_EQ(screen().focusTo, Focusable::None);
    drill_.PressEnter(Box::Text1, {u"", u"3"}, /*repeated=*/true);
    EXPECT_EQ(screen().focusTo, Focusable::None);
    EXPECT_FALSE(DrillBehaviour::ButtonTakesEnter(/*repeated=*/true));
    EXPECT_TRUE(DrillBehaviour::ButtonTakesEnter(/*repeated=*/false));
    EXPECT_EQ(screen().heading, before.heading);
}

TEST_F(DrillBehaviourTest, NothingIsJudgedOrMovedBeforeTheFirstProblem) {
    drill_.Judge({u"", u""});
    drill_.PressEnter(Box::Text1, {u"", u""});
    drill_.PressEnter(Box::Text2, {u"", u"3"});
    EXPECT_EQ(screen().verdictMark, u"");
    EXPECT_EQ(screen().focusTo, Focusable::None);
    EXPECT_EQ(screen().text2, u"3");
    EXPECT_EQ(source_.taken(), 0u);
}

// Each × on the same problem helps a step further, spoken after the
// verdict; a right answer, or the next problem, starts again from the first.
TEST_F(DrillBehaviourTest, EachWrongAnswerHelpsAStepFurther) {
    drill_.Pose();
    const std::u16string wrong = VerdictAnnouncement(false) + u"。";
    const std::vector<std::pair<std::u16string, std::u16string>> answers{
        {u"4", u"3"}, {u"4", u"3"}, {u"0", u"0"}, {u"2", u"3"}};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        Answer(answers[i].first, answers[i].second);
        const std::u16string y = PrefixPlus(answers[i].second);
        const TypedAnswer typed{answers[i].first, y};
        const std::u16string help = TypedAnswerLine(typed) + u"\n" +
                                    HelpText(drill_.state(), typed, static_cast<int>(i + 1), true);
        EXPECT_EQ(screen().help, help) << i;
        EXPECT_EQ(screen().announcement, wrong + SpokenLines(help)) << i;
        EXPECT_EQ(screen().announcement.find(u'\n'), std::u16string::npos) << i;
        EXPECT_FALSE(screen().nextShown) << i;
        EXPECT_EQ(screen().sheetLine + screen().progress, u"") << i;
    }
    EXPECT_EQ(screen().help,
              u"あなたの答え：2\u2060χ +\u20603\u2060ｙ\n答えは χ の係数が 4、ｙ の係数が "
              u"-5。入れて判定しよう。");
    Answer(u"4", u"-5");
    EXPECT_EQ(screen().help, u"");
    EXPECT_EQ(screen().announcement, VerdictAnnouncement(true));
    drill_.Pose();
    EXPECT_EQ(screen().help, u"");
    Answer(u"-3", u"-4");
    EXPECT_EQ(screen().help, u"あなたの答え：-\u20603\u2060χ -\u20604\u2060ｙ\n" +
                                 HelpText(drill_.state(), {u"-3", u"-4"}, 1, true));
}

}  // namespace
}  // namespace temarik
