// What the drill says after a ×: the column, the slip the numbers show, a
// worked step, and only then, outside a printed sheet, the answer.
#include "answer_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "problem_text.h"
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

BoxReading Typed(double value) { return {value, BoxContent::Written}; }

struct SlipCase {
    const char* name;
    int op, upper, lower;
    BoxReading typed;
    Slip slip;
};

TEST(AnswerHelpTest, EachSlipIsFoundFromTheColumnAndTheBox) {
    const std::vector<SlipCase> cases{
        {"right", opSub, 3, -1, Typed(4), Slip::None},
        {"subtraction added", opSub, 3, -1, Typed(2), Slip::SignsNotChanged},
        {"subtraction added, both negative", opSub, -6, -2, Typed(-8), Slip::SignsNotChanged},
        {"addition subtracted", opAdd, 2, 5, Typed(-3), Slip::SubtractedInAddition},
        {"addition subtracted, lower negative", opAdd, 3, -7, Typed(10),
         Slip::SubtractedInAddition},
        {"subtraction, wrong sign", opSub, 3, 5, Typed(2), Slip::WrongSign},
        {"subtraction taken the other way round", opSub, -1, 4, Typed(5), Slip::WrongSign},
        {"addition, wrong sign", opAdd, -3, -4, Typed(7), Slip::WrongSign},
        {"upper χ taken as 0", opAdd, 1, 5, Typed(5), Slip::HiddenOneAsZero},
        {"upper -ｙ taken as 0", opSub, -1, 4, Typed(-4), Slip::HiddenOneAsZero},
        {"lower -χ taken as 0", opSub, 3, -1, Typed(3), Slip::HiddenOneAsZero},
        {"a one that is written is no slip", opAdd, 2, 5, Typed(5), Slip::None},
        {"one away", opAdd, 2, 5, Typed(8), Slip::OneOff},
        {"one away below", opSub, 2, 5, Typed(-4), Slip::OneOff},
        {"no slip the numbers show", opAdd, 2, 5, Typed(9), Slip::None},
        {"a fraction is no slip", opSub, 3, -1, Typed(2.5), Slip::None},
        // 0 and 1 stand for what the box held, not for a slip they match.
        {"letters read as 0", opSub, 3, 2, {0, BoxContent::NoNumber}, Slip::NoNumber},
        {"an empty box read as 1", opAdd, 2, -3, {1, BoxContent::Empty}, Slip::EmptyBox},
        {"an empty box that is right", opAdd, 2, -1, {1, BoxContent::Empty}, Slip::None},
    };
    for (const SlipCase& c : cases)
        EXPECT_EQ(FindSlip(c.op, c.upper, c.lower, c.typed), c.slip) << c.name;
}

struct HelpCase {
    const char* name;
    DrillState problem;
    std::u16string_view x, y;
    std::u16string first;
};

// The first × names the column and the slip in it, in the words given here.
TEST(AnswerHelpTest, TheFirstWrongAnswerNamesTheColumnAndTheSlip) {
    const std::u16string signs = u"を、ひく式の符号を変えずにたしたようです。";
    const std::u16string sign = u"は、絶対値は合っていますが、符号が反対です。";
    const std::u16string xWrong = u"ｙ の係数は合っています。χ の係数を見直そう。";
    const std::u16string yWrong = u"χ の係数は合っています。ｙ の係数を見直そう。";
    const std::u16string both = u"χ の係数も ｙ の係数も、ちがいます。";
    const std::u16string swapped =
        u"χ と ｙ の答えが入れかわっています。χ の係数は左の箱、ｙ の係数は右の箱に入れよう。";
    // 5χ-ｙ minus 2χ+2ｙ is 3χ-3ｙ; -2χ+5ｙ minus χ-ｙ... with a1 = b1 and
    // a2 = -b2: 4χ+4ｙ minus 3χ-3ｙ is χ+7ｙ.
    const DrillState opposite = HelpProblem(opSub, 5, -1, 2, 2);
    const DrillState mirrored = HelpProblem(opSub, 4, 4, 3, -3);
    const std::vector<HelpCase> cases{
        {"ｙ of a subtraction added", kSub, u"4", u"3", yWrong + u"ｙ の係数" + signs},
        {"both of a subtraction added, said once", kSub, u"2", u"3",
         both + u"χ と ｙ の係数" + signs},
        {"both wrong, each its own slip", kSub, u"-4", u"3",
         both + u"χ の係数" + sign + u"ｙ の係数" + signs},
        {"both wrong, no slip in one", kAdd, u"9", u"4", both + u"ｙ の係数" + sign},
        {"χ with the wrong sign", kSub, u"-4", u"-5", xWrong + u"χ の係数" + sign},
        {"the answers in each other's box", kSub, u"-5", u"4", swapped},
        {"-ｙ taken as 0", kSub, u"4", u"-4",
         yWrong + u"ｙ の係数で、係数の 1\u00a0が省かれた項 -\u2060ｙ を "
                  u"0\u00a0としたようです。-\u2060ｙ"
                  u"\u00a0は\u00a0-\u20601\u2060ｙ のことです。"},
        {"the lower row's χ taken as 0", kSub, u"3", u"-5",
         xWrong +
             u"χ の係数で、係数の 1\u00a0が省かれた項 -\u2060χ を 0\u00a0としたようです。-\u2060χ"
             u"\u00a0は\u00a0-\u20601\u2060χ のことです。"},
        {"χ of an addition subtracted", kAdd, u"-3", u"-4",
         xWrong + u"χ の係数を、ひいて求めたようです。この問題はたし算です。"},
        {"one away", kAdd, u"8", u"-4", xWrong + u"χ の係数は、おしい！ 1\u00a0だけちがいます。"},
        {"a slip the numbers do not show", kAdd, u"9", u"-4", xWrong},
        // 3 and -3 typed as -3 and 3: each column's sign, which a swap would
        // also explain; a teacher names the sign.
        {"opposite signs that look like a swap", opposite, u"-3", u"3",
         both + u"χ と ｙ の係数" + sign},
        {"signs not changed that look like a swap", mirrored, u"7", u"1",
         both + u"χ と ｙ の係数" + signs},
        {"letters in a box", kSub, u"abc", u"-5",
         xWrong + u"χ の係数の箱は、数として読めませんでした。数字と符号で答えよう。"},
        {"marks in both boxes", kSub, u"？", u"--5",
         both + u"χ と ｙ の係数の箱は、数として読めませんでした。数字と符号で答えよう。"},
        {"two empty boxes", kSub, u"", u"",
         both + u"χ と ｙ の係数の箱が空でした。空の箱は 1\u00a0として判定します。"},
        {"an empty box", kAdd, u"7", u" ",
         yWrong + u"ｙ の係数の箱が空でした。空の箱は 1\u00a0として判定します。"},
    };
    for (const HelpCase& c : cases) {
        EXPECT_EQ(HelpText(c.problem, {c.x, c.y}, 1, true), c.first) << c.name;
        EXPECT_EQ(HelpText(c.problem, {c.x, c.y}, 1, false), c.first) << c.name;
    }
}

// The term as the rows write it is the coefficient it stands for.
TEST(AnswerHelpTest, TheTermAsTheRowsWriteItIsRight) {
    const DrillState unit = HelpProblem(opAdd, 2, -3, -1, 2);  // χ-ｙ
    const std::vector<TypedAnswer> rightOnes{
        {u"χ", u"-ｙ"}, {u"x", u"-y"}, {u"1", u"- ｙ"}, {u"+χ", u"-"}, {u"", u"－ｙ"}};
    for (std::size_t i = 0; i < rightOnes.size(); ++i)
        EXPECT_EQ(HelpText(unit, rightOnes[i], 1, true), u"") << i;
}

struct GradeCase {
    const char* name;
    DrillState problem;
    std::u16string_view x, y;
    std::u16string step, answer;
};

// With word joiners between the characters, as the help writes an
// expression so that no line breaks inside it.
std::u16string WithJoiners(std::u16string_view text) {
    std::u16string joined;
    for (const char16_t c : text) {
        if (!joined.empty() && c != u'\u00a0' && joined.back() != u'\u00a0') joined += u'\u2060';
        joined += c;
    }
    return joined;
}

// The second × shows the worked step for the columns that are wrong, a
// subtraction as the addition with the lower row's signs changed, written as
// a textbook writes it; from the third the answer, except on a printed sheet,
// which keeps to the worked step.
TEST(AnswerHelpTest, TheSecondShowsTheWorkedStepAndTheThirdTheAnswer) {
    const std::u16string subStep = u"ひき算は、ひく式の各項の符号を変えて加えます。\n" +
                                   WithJoiners(u"(3χ-ｙ)-(-χ+4ｙ)") + u"\n" +
                                   WithJoiners(u"=(3χ-ｙ)+(χ-4ｙ)") + u"\n";
    const std::u16string subAnswer = u"答えは χ の係数が 4、ｙ の係数が -5。入れて判定しよう。";
    const std::u16string addStep =
        u"同じ文字の係数どうしをたします。\n" + WithJoiners(u"(2χ+3ｙ)+(5χ-7ｙ)") + u"\n";
    const std::u16string addAnswer = u"答えは χ の係数が 7、ｙ の係数が -4。入れて判定しよう。";
    const std::u16string subX = u"χ の係数は " + WithJoiners(u"3\u00a0+\u00a01") + u"。";
    const std::u16string subY = u"ｙ の係数は " + WithJoiners(u"-1\u00a0+\u00a0(-4)") + u"。";
    const std::vector<GradeCase> cases{
        {"subtraction, ｙ wrong", kSub, u"4", u"3", subStep + subY, subAnswer},
        {"subtraction, χ wrong", kSub, u"2", u"-5", subStep + subX, subAnswer},
        {"subtraction, both wrong", kSub, u"0", u"0", subStep + subX + subY, subAnswer},
        {"swapped", kSub, u"-5", u"4", subStep + subX + subY, subAnswer},
        {"addition, ｙ wrong", kAdd, u"7", u"10",
         addStep + u"ｙ の係数は " + WithJoiners(u"3\u00a0+\u00a0(-7)") + u"。", addAnswer},
        {"addition, χ wrong", kAdd, u"-3", u"-4",
         addStep + u"χ の係数は " + WithJoiners(u"2\u00a0+\u00a05") + u"。", addAnswer},
        {"addition, both negative", HelpProblem(opAdd, -1, -2, -3, 1), u"4", u"1",
         u"同じ文字の係数どうしをたします。\n" + WithJoiners(u"(-χ-2ｙ)+(-3χ+ｙ)") + u"\n" +
             u"χ の係数は " + WithJoiners(u"-1\u00a0+\u00a0(-3)") + u"。ｙ の係数は " +
             WithJoiners(u"-2\u00a0+\u00a01") + u"。",
         u"答えは χ の係数が -4、ｙ の係数が -1。入れて判定しよう。"},
        {"a positive ｙ written as χ's is", HelpProblem(opSub, 2, 3, 1, -8), u"1", u"5",
         u"ひき算は、ひく式の各項の符号を変えて加えます。\n" + WithJoiners(u"(2χ+3ｙ)-(χ-8ｙ)") +
             u"\n" + WithJoiners(u"=(2χ+3ｙ)+(-χ+8ｙ)") + u"\n" + u"ｙ の係数は " +
             WithJoiners(u"3\u00a0+\u00a08") + u"。",
         u"答えは χ の係数が 1、ｙ の係数が 11。入れて判定しよう。"},
    };
    for (const GradeCase& c : cases) {
        EXPECT_EQ(HelpText(c.problem, {c.x, c.y}, 2, true), c.step) << c.name;
        for (int wrongs = 3; wrongs <= 5; ++wrongs) {
            EXPECT_EQ(HelpText(c.problem, {c.x, c.y}, wrongs, true), c.answer) << c.name << wrongs;
            EXPECT_EQ(HelpText(c.problem, {c.x, c.y}, wrongs, false), c.step) << c.name << wrongs;
        }
    }
}

// The boxes are emptied after a ×, so the help shows what was typed.
TEST(AnswerHelpTest, TheAnswerAsTypedStaysInView) {
    struct Case {
        std::u16string_view x, y;
        std::u16string line;
    };
    for (const Case& c : std::vector<Case>{
             {u"5", u"+16", u"あなたの答え：5\u2060χ +\u20601\u20606\u2060ｙ"},
             {u"", u"-", u"あなたの答え：（空） -\u2060ｙ"},
             {u" 4χ ", u"－ｙ", u"あなたの答え：4\u2060χ －\u2060ｙ"},
             {u"abc", u"\t", u"あなたの答え：a\u2060b\u2060c\u2060χ （空）"},
             {u"1234567890123456", u"1\n2",
              u"あなたの答え：" + WithJoiners(u"1234567890…χ") + u" 1\u20602\u2060ｙ"},
         }) {
        EXPECT_EQ(TypedAnswerLine({c.x, c.y}), c.line) << c.x.size();
    }
    // A long paste is cut short between two characters, never inside one.
    const std::u16string faces = u"123456789\U0001F600";
    const std::u16string line = TypedAnswerLine({faces + u"9", u"1"});
    EXPECT_EQ(line.find(u'\xD83D'), std::u16string::npos);
    EXPECT_NE(line.find(u"9\u2060…\u2060χ"), std::u16string::npos);
}

TEST(AnswerHelpTest, ARightAnswerHasNoHelp) {
    for (int wrongs = 0; wrongs <= 3; ++wrongs) {
        EXPECT_EQ(HelpText(kSub, {u"4", u"-5"}, wrongs, true), u"");
        EXPECT_EQ(HelpText(kAdd, {u"7", u"-4"}, wrongs, true), u"");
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
            const std::vector<std::pair<int, int>> wrong{
                {x, -y}, {-x, y},   {y, x}, {s.a1 + s.a2, s.b1 + s.b2}, {s.a1 - s.a2, s.b1 - s.b2},
                {0, 0},  {x + 1, y}};
            for (const auto& [tx, ty] : wrong) {
                if (tx == x && ty == y) continue;
                const std::u16string typedX = NumberText(tx), typedY = NumberText(ty);
                const std::string where =
                    std::to_string(sheet) + " " + std::to_string(tx) + "," + std::to_string(ty);
                for (int wrongs = 1; wrongs <= 6; ++wrongs) {
                    for (const bool practice : {true, false}) {
                        const std::u16string help = HelpText(p, {typedX, typedY}, wrongs, practice);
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

// The values a column's slips make, each by its own definition: what a
// learner who made that slip types.
struct SlipValue {
    Slip slip;
    int value;
};
std::vector<SlipValue> SlipValues(int op, int upper, int lower) {
    const int sign = op == opAdd ? 1 : -1;
    std::vector<SlipValue> values{{Slip::WrongSign, -(upper + sign * lower)}};
    if (op == opSub) values.push_back({Slip::SignsNotChanged, upper + lower});
    if (op == opAdd) values.push_back({Slip::SubtractedInAddition, upper - lower});
    if (upper == 1 || upper == -1) values.push_back({Slip::HiddenOneAsZero, sign * lower});
    if (lower == 1 || lower == -1) values.push_back({Slip::HiddenOneAsZero, upper});
    return values;
}

// Over every problem the draw can pose, and every answer a slip in each
// column (or none), or the two answers swapped, makes: the help names the
// slip each column shows, no column's number fits two slips, and the two
// numbers are called swapped only where no slip in each column explains
// them as well (3 and -3 typed as -3 and 3 is the subtraction taken the
// other way round, not a swap).
TEST(AnswerHelpTest, NoAnswerIsExplainedBetterThanTheHelpSays) {
    const BoxReading kUnread{};
    int swaps = 0, signsNotSwaps = 0;
    for (const int op : {opAdd, opSub}) {
        for (int a1 = -10; a1 <= 9; ++a1) {
            for (int b1 = -10; b1 <= 9; ++b1) {
                for (int a2 = -10; a2 <= 9; ++a2) {
                    for (int b2 = -10; b2 <= 9; ++b2) {
                        const int sign = op == opAdd ? 1 : -1;
                        const int rx = a1 + sign * a2, ry = b1 + sign * b2;
                        if (a1 * b1 * a2 * b2 == 0 || rx == 0 || ry == 0) continue;
                        const DrillState p = HelpProblem(op, a1, b1, a2, b2);
                        std::vector<SlipValue> xs = SlipValues(op, a1, a2);
                        std::vector<SlipValue> ys = SlipValues(op, b1, b2);
                        for (const auto* column : {&xs, &ys})
                            for (std::size_t i = 0; i < column->size(); ++i)
                                for (std::size_t j = i + 1; j < column->size(); ++j)
                                    ASSERT_TRUE((*column)[i].value != (*column)[j].value ||
                                                (*column)[i].slip == (*column)[j].slip)
                                        << op << a1 << b1 << a2 << b2;
                        xs.push_back({Slip::None, rx});
                        ys.push_back({Slip::None, ry});
                        for (const SlipValue& x : xs) {
                            for (const SlipValue& y : ys) {
                                if (x.slip == Slip::None && y.slip == Slip::None) continue;
                                const AnswerCheck check =
                                    CheckAnswer(p, Typed(x.value), Typed(y.value));
                                ASSERT_EQ(check.xSlip, x.slip) << op << a1 << b1 << a2 << b2;
                                ASSERT_EQ(check.ySlip, y.slip) << op << a1 << b1 << a2 << b2;
                                const bool looksSwapped = x.value == ry && y.value == rx;
                                if (looksSwapped) ++signsNotSwaps;
                                ASSERT_FALSE(check.swapped && x.slip != Slip::None &&
                                             y.slip != Slip::None);
                            }
                        }
                        if (rx == ry) continue;
                        const AnswerCheck swapped = CheckAnswer(p, Typed(ry), Typed(rx));
                        const bool slipsExplain =
                            std::any_of(xs.begin(), xs.end() - 1, [&](const SlipValue& x) {
                                return x.value == ry && std::any_of(ys.begin(), ys.end() - 1,
                                                                    [&](const SlipValue& y) {
                                                                        return y.value == rx;
                                                                    });
                            });
                        ASSERT_EQ(swapped.swapped, !slipsExplain) << op << a1 << b1 << a2 << b2;
                        if (swapped.swapped) ++swaps;
                        // An answer that is neither: the swap words are never said.
                        ASSERT_FALSE(CheckAnswer(p, Typed(ry), kUnread).swapped);
                    }
                }
            }
        }
    }
    // The draw poses both kinds: answers that are swaps, and sign slips that
    // look like one.
    EXPECT_GT(swaps, 0);
    EXPECT_GT(signsNotSwaps, 0);
}

}  // namespace
}  // namespace temarik
