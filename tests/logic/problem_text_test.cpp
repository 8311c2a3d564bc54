#include "problem_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "drill_state.h"

namespace temarik {
namespace {

TEST(ProblemTextTest, CoefficientTexts) {
    struct Case {
        int c;
        std::u16string x, y;
    };
    // A key's results run from -20 to 18 and are written as the rows are.
    for (const Case& c : std::vector<Case>{{1, u"", u"+"},
                                           {-1, u"-", u"-"},
                                           {2, u"2", u"+2"},
                                           {-2, u"-2", u"-2"},
                                           {9, u"9", u"+9"},
                                           {-10, u"-10", u"-10"},
                                           {18, u"18", u"+18"},
                                           {-20, u"-20", u"-20"},
                                           {0, u"0", u"0"}}) {
        EXPECT_EQ(XCoefText(c.c), c.x) << c.c;
        EXPECT_EQ(YCoefText(c.c), c.y) << c.c;
    }
}

TEST(ProblemTextTest, HeadingAndOperatorMark) {
    EXPECT_EQ(ProblemHeading(1), u"第1問");
    EXPECT_EQ(ProblemHeading(100), u"第100問");
    EXPECT_EQ(ProblemHeading(32767), u"第32767問");
    EXPECT_EQ(OperatorMark(opAdd), u"\uFF0B)");
    EXPECT_EQ(OperatorMark(opSub), u"\uFF0D)");
    EXPECT_EQ(OperatorMark(0), u"－)");
    EXPECT_EQ(OperatorMark(7), u"－)");
}

TEST(ProblemTextTest, WorkedExampleRows) {
    // 3χ -ｙ  over  －) -χ +4ｙ
    EXPECT_EQ(XCoefText(3) + u"χ" + YCoefText(-1) + u"ｙ", u"3χ-ｙ");
    EXPECT_EQ(OperatorMark(opSub) + XCoefText(-1) + u"χ" + YCoefText(4) + u"ｙ", u"－)-χ+4ｙ");
}

}  // namespace
}  // namespace temarik
