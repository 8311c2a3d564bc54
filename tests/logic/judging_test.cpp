#include "judging.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "answer_reading.h"

namespace temarik {
namespace {

DrillState Problem(std::int16_t op, float a1, float b1, float a2, std::int16_t b2) {
    DrillState s;
    s.problemNo = 1;
    s.op = op;
    s.a1 = a1;
    s.b1 = b1;
    s.a2 = a2;
    s.b2 = b2;
    return s;
}

TEST(IsCorrectTest, JudgesBothCoefficientsExactly) {
    const DrillState difference = Problem(opSub, 3, -1, -1, 4);  // 4χ -5ｙ
    const DrillState sum = Problem(opAdd, 3, -1, -2, 2);         //  χ +ｙ
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const DrillState* state;
        double x, y;
        bool right;
    };
    for (const Case& c : std::vector<Case>{{&difference, 4, -5, true},
                                           {&difference, 4, 5, false},
                                           {&difference, -4, -5, false},
                                           {&difference, 4.5, -5, false},
                                           {&difference, 4, -5.0000001, false},
                                           {&difference, inf, -5, false},
                                           {&sum, 1, 1, true},
                                           {&sum, 1, 0, false},
                                           {&sum, 5, -3, false}}) {
        EXPECT_EQ(IsCorrect(*c.state, c.x, c.y), c.right) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(IsCorrect(DrillState{}, 0, 0)) << "nothing is right before a problem is posed";
    EXPECT_FALSE(IsCorrect(Problem(3, 1, 1, 1, 1), 0, 0));
}

TEST(IsCorrectTest, TypedAnswersOfTheWorkedExample) {
    const DrillState s = Problem(opSub, 3, -1, -1, 4);
    auto judged = [&](std::u16string_view x, std::u16string_view y) {
        return IsCorrect(s, ReadAnswerBox(x, Column::X), ReadAnswerBox(PrefixPlus(y), Column::Y));
    };
    EXPECT_TRUE(judged(u"4", u"-5"));
    EXPECT_TRUE(judged(u"4.0", u"-5χ"));
    EXPECT_TRUE(judged(u"４", u"－５"));
    EXPECT_FALSE(judged(u"4", u"+5")) << "the sign is wrong, not doubled";
    EXPECT_FALSE(judged(u"4", u"5"));
    EXPECT_FALSE(judged(u"", u"-5"));

    const DrillState unitY = Problem(opAdd, 2, 3, 1, -2);  // 3χ +ｙ
    EXPECT_TRUE(IsCorrect(unitY, ReadAnswerBox(u"3", Column::X),
                          ReadAnswerBox(PrefixPlus(u""), Column::Y)));
    EXPECT_TRUE(IsCorrect(unitY, ReadAnswerBox(u"3", Column::X),
                          ReadAnswerBox(PrefixPlus(u"+"), Column::Y)));
    EXPECT_TRUE(IsCorrect(unitY, ReadAnswerBox(u"3", Column::X),
                          ReadAnswerBox(PrefixPlus(u"+1"), Column::Y)));
}

}  // namespace
}  // namespace temarik
