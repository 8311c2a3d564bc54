// What the drill says after a ×: the column, the slip the numbers show, a
// worked step, and only then, outside a printed sheet, the answer.
#include "answer_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "worksheet.h"

namespace temarik {
namespace {

DrillState HelpProblem(int op, int a1, int b1, int a2, int b2) {
    DrillState p;
    p.problemNo = 1;
    p.op = static_cast<std::int16_t>(op);
    p.a1 = static_cast<float>(a1);
    p.b1 = static_cast<float>(b1);
    p.a2 = static_cast<float>(a2);
    p.b2 = static_cast<std::int16_t>(b2);
    return p;
}

// 3χ-ｙ minus -χ+4ｙ is 4χ-5ｙ; 2χ+3ｙ plus 5χ-7ｙ is 7χ-4ｙ.
const DrillState kSub = HelpProblem(opSub, 3, -1, -1, 4);
const DrillState kAdd = HelpProblem(opAdd, 2, 3, 5, -7);

struct SlipCase {
    const char* name;
    int op, upper, lower;
    double typed;
    Slip slip;
};

TEST(AnswerHelpTest, EachSlipIsFoundFromTheColumnAndTheValueTyped) {
    const std::vector<SlipCase> cases{
        {"right", opSub, 3, -1, 4, Slip::None},
        {"subtraction added", opSub, 3, -1, 2, Slip::SignsNotChanged},
        {"subtraction added, both negative", opSub, -6, -2, -8, Slip::SignsNotChanged},
        {"addition subtracted", opAdd, 2, 5, -3, Slip::SubtractedInAddition},
        {"addition subtracted, lower negative", opAdd, 3, -7, 10, Slip::SubtractedInAddition},
        {"subtraction, wrong sign", opSub, 3, 5, 2, Slip::WrongSign},
        {"subtraction taken the other way round", opSub, -1, 4, 5, Slip::WrongSign},
        {"addition, wrong sign", opAdd, -3, -4, 7, Slip::WrongSign},
        {"upper χ taken as 0", opAdd, 1, 5, 5, Slip::HiddenOneAsZero},
        {"upper -ｙ taken as 0", opSub, -1, 4, -4, Slip::HiddenOneAsZero},
        {"lower -χ taken as 0", opSub, 3, -1, 3, Slip::HiddenOneAsZero},
        {"a one that is written is no slip", opAdd, 2, 5, 5, Slip::None},
        {"no slip the numbers show", opAdd, 2, 5, 9, Slip::None},
        {"a fraction is no slip", opSub, 3, -1, 2.5, Slip::None},
    };
    for (const SlipCase& c : cases)
        EXPECT_EQ(FindSlip(c.op, c.upper, c.lower, c.typed), c.slip) << c.name;
}

struct HelpCase {
    const char* name;
    DrillState problem;
    double x, y;
    std::u16string first;
};

// The first × names the column and the slip in it, in the words given here.
TEST(AnswerHelpTest, TheFirstWrongAnswerNamesTheColumnAndTheSlip) {
    const std::u16string signs =
        u"は、下の式の符号を変えずにたしたようです。ひき算は、下の式の各項の符号を変えてたします。";
    const std::vector<HelpCase> cases{
        {"ｙ of a subtraction added", kSub, 4, 3,
         u"χ の係数は合っています。ｙ の係数を見直そう。ｙ の係数" + signs},
        {"both of a subtraction added, said once", kSub, 2, 3,
         u"χ の係数も ｙ の係数も、ちがいます。χ と ｙ の係数" + signs},
        {"both wrong, each its own slip", kSub, -4, 3,
         u"χ の係数も ｙ の係数も、ちがいます。χ の係数は、大きさは合っていますが、符号が反対です。"
         u"ｙ の係数" +
             signs},
        {"both wrong, no slip in one", kAdd, 9, 4,
         u"χ の係数も ｙ の係数も、ちがいます。ｙ "
         u"の係数は、大きさは合っていますが、符号が反対です。"},
        {"χ with the wrong sign", kSub, -4, -5,
         u"ｙ の係数は合っています。χ の係数を見直そう。χ "
         u"の係数は、大きさは合っていますが、符号が反対です。"},
        {"the answers in each other's box", kSub, -5, 4,
         u"χ と ｙ の答えが入れかわっています。χ の係数は左の箱、ｙ の係数は右の箱に入れよう。"},
        {"-ｙ taken as 0", kSub, 4, -4,
         u"χ の係数は合っています。ｙ の係数を見直そう。ｙ の係数で、数の書いていない文字を 0 "
         u"としたようです。χ は 1χ、-ｙ は -1ｙ のことです。"},
        {"χ of an addition subtracted", kAdd, -3, -4,
         u"ｙ の係数は合っています。χ の係数を見直そう。χ "
         u"の係数は、ひき算をしたようです。この問題はたし算です。"},
        {"a slip the numbers do not show", kAdd, 8, -4,
         u"ｙ の係数は合っています。χ の係数を見直そう。"},
    };
    for (const HelpCase& c : cases) {
        EXPECT_EQ(HelpText(c.problem, c.x, c.y, 1, true), c.first) << c.name;
        EXPECT_EQ(HelpText(c.problem, c.x, c.y, 1, false), c.first) << c.name;
    }
}

struct GradeCase {
    const char* name;
    DrillState problem;
    double x, y;
    std::u16string step, answer;
};

// The second × shows the worked step for the columns that are wrong, a
// subtraction as the addition with the lower row's signs changed, written as
// the rows write it; from the third the answer, except on a printed sheet,
// which keeps to the worked step.
TEST(AnswerHelpTest, TheSecondShowsTheWorkedStepAndTheThirdTheAnswer) {
    const std::u16string subStep =
        u"下の式の各項の符号を変えて、たし算にします。\n3χ-ｙ ＋) χ-4ｙ\n";
    const std::u16string subAnswer = u"答えは χ の係数が 4、ｙ の係数が -5。入れて判定しよう。";
    const std::u16string addStep = u"同じ文字の係数どうしをたします。";
    const std::u16string addAnswer = u"答えは χ の係数が 7、ｙ の係数が -4。入れて判定しよう。";
    const std::vector<GradeCase> cases{
        {"subtraction, ｙ wrong", kSub, 4, 3, subStep + u"ｙ の係数は -1\u00a0+\u00a0(-4)。",
         subAnswer},
        {"subtraction, χ wrong", kSub, 2, -5, subStep + u"χ の係数は 3\u00a0+\u00a01。", subAnswer},
        {"subtraction, both wrong", kSub, 0, 0,
         subStep + u"χ の係数は 3\u00a0+\u00a01。ｙ の係数は -1\u00a0+\u00a0(-4)。", subAnswer},
        {"swapped", kSub, -5, 4,
         subStep + u"χ の係数は 3\u00a0+\u00a01。ｙ の係数は -1\u00a0+\u00a0(-4)。", subAnswer},
        {"addition, ｙ wrong", kAdd, 7, 10, addStep + u"ｙ の係数は 3\u00a0+\u00a0(-7)。",
         addAnswer},
        {"addition, χ wrong", kAdd, -3, -4, addStep + u"χ の係数は 2\u00a0+\u00a05。", addAnswer},
        {"addition, both negative", HelpProblem(opAdd, -1, -2, -3, 1), 4, 1,
         addStep + u"χ の係数は -1\u00a0+\u00a0(-3)。ｙ の係数は -2\u00a0+\u00a01。",
         u"答えは χ の係数が -4、ｙ の係数が -1。入れて判定しよう。"},
    };
    for (const GradeCase& c : cases) {
        EXPECT_EQ(HelpText(c.problem, c.x, c.y, 2, true), c.step) << c.name;
        for (int wrongs = 3; wrongs <= 5; ++wrongs) {
            EXPECT_EQ(HelpText(c.problem, c.x, c.y, wrongs, true), c.answer) << c.name << wrongs;
            EXPECT_EQ(HelpText(c.problem, c.x, c.y, wrongs, false), c.step) << c.name << wrongs;
        }
    }
}

TEST(AnswerHelpTest, ARightAnswerHasNoHelp) {
    for (int wrongs = 0; wrongs <= 3; ++wrongs) {
        EXPECT_EQ(HelpText(kSub, 4, -5, wrongs, true), u"");
        EXPECT_EQ(HelpText(kAdd, 7, -4, wrongs, true), u"");
    }
}

// Every problem of a class's sheets, with wrong answers of every kind: the
// help before the third ×, and on a sheet at any time, never holds the
// answer, which the third × in practice does.
TEST(AnswerHelpTest, TheAnswerNeverComesTooEarly) {
    for (std::uint32_t sheet = 1; sheet <= 40; ++sheet) {
        for (const SheetProblem& s : MakeWorksheet(sheet, kMaxSheetProblems)) {
            const DrillState p = HelpProblem(s.op, s.a1, s.b1, s.a2, s.b2);
            const int x = s.ResultX(), y = s.ResultY();
            const std::vector<std::pair<double, double>> wrong{
                {x, -y}, {-x, y},   {y, x}, {s.a1 + s.a2, s.b1 + s.b2}, {s.a1 - s.a2, s.b1 - s.b2},
                {0, 0},  {x + 1, y}};
            for (const auto& [tx, ty] : wrong) {
                if (tx == x && ty == y) continue;
                const std::string where =
                    std::to_string(sheet) + " " + std::to_string(tx) + "," + std::to_string(ty);
                for (int wrongs = 1; wrongs <= 6; ++wrongs) {
                    for (const bool practice : {true, false}) {
                        const std::u16string help = HelpText(p, tx, ty, wrongs, practice);
                        const bool answer = help.find(u"答えは") != std::u16string::npos ||
                                            help.find(u"係数が") != std::u16string::npos;
                        EXPECT_EQ(answer, practice && wrongs >= 3) << where << " " << wrongs;
                        EXPECT_FALSE(help.empty()) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace temarik
