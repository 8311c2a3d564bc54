// The drill with one operation asked for, as a sheet's code or a teacher's
// link asks (ops=sub): the sheet is the one printed with that choice, and
// the drill's own problems after it are of that operation alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_behaviour.h"
#include "problem_text.h"
#include "scripted_source.h"
#include "worksheet.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::ValueForCoefficient;
using testing::ValueForOp;

std::vector<std::u16string> ScreenRows(const DrillScreen& s) {
    return {s.operatorMark, s.a1Text, s.b1Text, s.a2Text, s.b2Text};
}

std::vector<std::u16string> PaperRows(const SheetProblem& p) {
    return {OperatorMark(p.op), XCoefText(p.a1), YCoefText(p.b1), XCoefText(p.a2), YCoefText(p.b2)};
}

// A sum drawn by the source, 2χ +3ｙ and 5χ -7ｙ: posed as a difference
// when a difference is asked for.
TEST(ChosenOperationTest, TheDrillPosesTheOperationAskedForWhicheverIsDrawn) {
    struct Case {
        Operations ops;
        std::u16string mark;
        std::u16string x, y;
    };
    for (const Case& c : std::vector<Case>{{Operations::Both, u"＋)", u"7", u"-4"},
                                           {Operations::AddOnly, u"＋)", u"7", u"-4"},
                                           {Operations::SubOnly, u"－)", u"-3", u"+10"}}) {
        ScriptedSource source({ValueForOp(opAdd), ValueForCoefficient(2), ValueForCoefficient(3),
                               ValueForCoefficient(5), ValueForCoefficient(-7)});
        DrillBehaviour drill(source, std::nullopt, c.ops);
        drill.Pose();
        EXPECT_EQ(ScreenRows(drill.screen()),
                  (std::vector<std::u16string>{c.mark, u"2", u"+3", u"5", u"-7"}));
        drill.Judge({c.x, c.y});
        EXPECT_EQ(drill.screen().verdictMark, u"○") << static_cast<int>(c.ops);
        EXPECT_EQ(source.taken(), 5u);
    }
}

TEST(ChosenOperationTest, EveryProblemOfTheDrillIsOfTheOperationAskedFor) {
    for (const Operations ops : {Operations::AddOnly, Operations::SubOnly}) {
        RandomSource source;
        source.Seed(46);
        DrillBehaviour drill(source, std::nullopt, ops);
        for (int i = 0; i < 300; ++i) {
            drill.Pose();
            ASSERT_EQ(drill.state().op, static_cast<int>(ops)) << i;
            ASSERT_EQ(drill.screen().operatorMark, OperatorMark(static_cast<int>(ops))) << i;
        }
    }
}

// The drill opened from a sheet's code with ops=sub poses the sheet the
// print page printed with that choice, then subtractions of its own.
TEST(ChosenOperationTest, ASheetOfOneOperationIsPosedAsPrintedAndTheDrillKeepsToIt) {
    for (const Operations ops : {Operations::AddOnly, Operations::SubOnly}) {
        const std::vector<SheetProblem> paper = MakeWorksheet(101, 12, ops);
        ASSERT_EQ(paper.size(), 12u);
        RandomSource source;
        source.Seed(7);
        DrillBehaviour drill(source, SheetChoice{101, 12}, ops);
        for (std::size_t i = 0; i < paper.size(); ++i) {
            const SheetProblem& p = paper[i];
            drill.Pose();
            EXPECT_EQ(ScreenRows(drill.screen()), PaperRows(p)) << i;
            drill.Judge({XCoefText(p.ResultX()), YCoefText(p.ResultY())});
            EXPECT_EQ(drill.screen().verdictMark, u"○") << i;
        }
        for (int i = 0; i < 50; ++i) {
            drill.Pose();
            EXPECT_EQ(drill.state().op, static_cast<int>(ops)) << i;
        }
    }
}

}  // namespace
}  // namespace temarik
