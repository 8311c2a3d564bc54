#include "spoken_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "drill_state.h"

namespace temarik {
namespace {

TEST(SpokenTextTest, RowsSaySignsAsWordsAndLeaveOutACoefficientOfOne) {
    struct Case {
        int x, y;
        std::u16string spoken;
    };
    for (const Case& c : std::vector<Case>{{3, -1, u"3χ マイナス ｙ"},
                                           {-1, 4, u"マイナス χ プラス 4ｙ"},
                                           {1, 1, u"χ プラス ｙ"},
                                           {-10, -10, u"マイナス 10χ マイナス 10ｙ"},
                                           {9, 9, u"9χ プラス 9ｙ"},
                                           {-2, 1, u"マイナス 2χ プラス ｙ"},
                                           {0, 0, u"0χ 0ｙ"}}) {
        EXPECT_EQ(RowReading(c.x, c.y), c.spoken) << c.x << " " << c.y;
    }
}

TEST(SpokenTextTest, MarksInWords) {
    EXPECT_EQ(OperatorReading(opAdd), u"たす");
    EXPECT_EQ(OperatorReading(opSub), u"ひく");
    EXPECT_EQ(VerdictReading(true), u"正解");
    EXPECT_EQ(VerdictReading(false), u"不正解");
}

TEST(SpokenTextTest, ProblemAnnouncementSaysNumberRowsAndOperation) {
    // 3χ -ｙ  over  －) -χ +4ｙ
    DrillState state;
    state.problemNo = 1;
    state.op = opSub;
    state.a1 = 3;
    state.b1 = -1;
    state.a2 = -1;
    state.b2 = 4;
    EXPECT_EQ(ProblemAnnouncement(state), u"第1問、3χ マイナス ｙ ひく マイナス χ プラス 4ｙ");
    state.problemNo = 12;
    state.op = opAdd;
    state.b2 = -7;
    EXPECT_EQ(ProblemAnnouncement(state), u"第12問、3χ マイナス ｙ たす マイナス χ マイナス 7ｙ");
}

TEST(SpokenTextTest, VerdictAnnouncementSaysWhereTheLearnerGoesOn) {
    EXPECT_EQ(VerdictAnnouncement(true), u"正解。出題で次の問題へ");
    EXPECT_EQ(VerdictAnnouncement(false), u"不正解。同じ問題をもう一度");
}

}  // namespace
}  // namespace temarik
