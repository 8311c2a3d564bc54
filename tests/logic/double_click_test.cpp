// A double click on a button that gives way to the other one: its second
// click lands on a button the learner has not seen, and must do nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "double_click_guard.h"
#include "drill_behaviour.h"
#include "scripted_source.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::TwoProblems;

constexpr int kMouse = 1;
constexpr int kTouch = 3;
constexpr double kInterval = 400;

// The `sequence`th press counted by the face, at `atMs`.
PointerPress Press(int pointer, long long sequence, double atMs) {
    return {pointer, sequence, atMs, kInterval};
}

TEST(DoubleClickGuardTest, RefusesOnlyTheSameDeviceAgainWithinTheInterval) {
    struct Case {
        const char* name;
        std::optional<PointerPress> swappedBy, press;
        bool taken;
    };
    const std::vector<Case> cases{
        {"mouse, 150 ms after", Press(kMouse, 1, 1000), Press(kMouse, 2, 1150), false},
        {"touch, a double tap", Press(kTouch, 1, 1000), Press(kTouch, 2, 1250), false},
        {"at once", Press(kMouse, 1, 1000), Press(kMouse, 2, 1000), false},
        {"just within", Press(kMouse, 1, 1000), Press(kMouse, 2, 1399.9), false},
        {"the interval passed", Press(kMouse, 1, 1000), Press(kMouse, 2, 1400), true},
        {"long after", Press(kMouse, 1, 1000), Press(kMouse, 2, 9000), true},
        {"another device", Press(kMouse, 1, 1000), Press(kTouch, 2, 1100), true},
        {"swapped by the keyboard", std::nullopt, Press(kMouse, 2, 1100), true},
        {"pressed from the keyboard", Press(kMouse, 1, 1000), std::nullopt, true},
        {"a clock that went back", Press(kMouse, 1, 1000), Press(kMouse, 2, 900), true},
        {"a press elsewhere between", Press(kMouse, 7, 1000), Press(kMouse, 9, 1200), true},
        {"the very next press", Press(kMouse, 7, 1000), Press(kMouse, 8, 1200), false},
    };
    for (const Case& c : cases) {
        DoubleClickGuard guard;
        EXPECT_TRUE(guard.Takes(c.press)) << c.name << ": nothing swapped yet";
        guard.Swapped(c.swappedBy);
        EXPECT_EQ(guard.Takes(c.press), c.taken) << c.name;
    }
}

// The worked example (4χ -5ｙ), then 7χ -4ｙ.
class DoubleClickDrillTest : public ::testing::Test {
protected:
    ScriptedSource source_{TwoProblems()};
    DrillBehaviour drill_{source_};
    const DrillScreen& screen() const { return drill_.screen(); }
};

TEST_F(DoubleClickDrillTest, TheSecondClickOnPoseJudgesNothing) {
    drill_.Pose(Press(kMouse, 1, 1000));
    drill_.EnterBox(Box::Text1, Entry::MovedWithinWindow, {u"", u""});
    drill_.Judge({u"", u""}, Press(kMouse, 2, 1120));
    EXPECT_EQ(screen().verdictMark, u"");
    EXPECT_FALSE(screen().poseShown);
    EXPECT_EQ(screen().focusTo, Focusable::Text1) << "back to the box the pose sent it to";
    EXPECT_EQ(screen().announcement, u"");
    EXPECT_EQ(drill_.state().problemNo, 1);

    // A deliberate press after the interval judges as ever.
    drill_.Judge({u"4", u"-5"}, Press(kMouse, 3, 1600));
    EXPECT_EQ(screen().verdictMark, u"○");
}

TEST_F(DoubleClickDrillTest, TheSecondClickOnJudgeDoesNotPoseTheNextProblem) {
    drill_.Pose();
    drill_.Judge({u"4", u"-5"}, Press(kTouch, 4, 5000));
    ASSERT_EQ(screen().verdictMark, u"○");
    drill_.Pose(Press(kTouch, 5, 5200));
    EXPECT_EQ(screen().verdictMark, u"○");
    EXPECT_TRUE(screen().poseShown);
    EXPECT_EQ(screen().focusTo, Focusable::Command1);
    EXPECT_EQ(drill_.state().problemNo, 1);

    drill_.Pose(Press(kTouch, 6, 5700));
    EXPECT_EQ(drill_.state().problemNo, 2);
    EXPECT_EQ(screen().heading, u"第2問");
}

TEST_F(DoubleClickDrillTest, EnterInTheRowEndsTheDoubleClick) {
    drill_.Pose(Press(kMouse, 7, 1000));
    drill_.PressEnter(Box::Text1, {u"4", u""});
    drill_.PressEnter(Box::Text2, {u"4", u"-5"});
    drill_.Judge({u"4", u"-5"}, Press(kMouse, 8, 1300));
    EXPECT_EQ(screen().verdictMark, u"○");
}

// A × empties both boxes: the second press of a double click on 判定 would
// judge them at once, count a second × and skip the first help.
TEST_F(DoubleClickDrillTest, TheSecondClickAfterAWrongAnswerJudgesNothing) {
    drill_.Pose();
    drill_.Judge({u"1", u"1"}, Press(kMouse, 9, 1000));
    ASSERT_EQ(screen().verdictMark, u"×");
    const std::u16string firstHelp = screen().help;
    drill_.Judge({u"", u""}, Press(kMouse, 10, 1100));
    EXPECT_EQ(screen().help, firstHelp);
    EXPECT_EQ(screen().focusTo, Focusable::Text1);
    EXPECT_EQ(screen().announcement, u"");

    // A press into a box in between, the interval past, or the keyboard:
    // the learner means it.
    drill_.Judge({u"1", u"1"}, Press(kMouse, 20, 3000));
    EXPECT_NE(screen().help, firstHelp) << "the second ×, with its worked step";
    drill_.Judge({u"1", u"1"}, Press(kMouse, 21, 3600));
    EXPECT_NE(screen().help.find(u"答えは"), std::u16string::npos) << "the third ×";
    drill_.Judge({u"4", u"-5"});
    EXPECT_EQ(screen().verdictMark, u"○");
}

}  // namespace
}  // namespace temarik
