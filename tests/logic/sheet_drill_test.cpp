// The drill given a printed sheet: it poses the sheet's problems as the
// paper shows them, in order, judges them as it judges any problem, and
// goes on with its own after the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_behaviour.h"
#include "problem_text.h"
#include "scripted_source.h"
#include "spoken_text.h"
#include "worksheet.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::ValueForCoefficient;
using testing::ValueForOp;

// 2χ +3ｙ plus 5χ -7ｙ, drawn from the drill's own random source.
std::vector<float> OwnProblem() {
    return {ValueForOp(opAdd), ValueForCoefficient(2), ValueForCoefficient(3),
            ValueForCoefficient(5), ValueForCoefficient(-7)};
}

// The captions of a problem as the paper prints them.
std::vector<std::u16string> PrintedRows(const SheetProblem& p) {
    return {OperatorMark(p.op), XCoefText(p.a1), YCoefText(p.b1), XCoefText(p.a2), YCoefText(p.b2)};
}

std::vector<std::u16string> ShownRows(const DrillScreen& s) {
    return {s.operatorMark, s.a1Text, s.b1Text, s.a2Text, s.b2Text};
}

class SheetDrill {
public:
    explicit SheetDrill(SheetChoice sheet) : drill_(source_, sheet) {}

    DrillBehaviour& drill() { return drill_; }
    const DrillScreen& screen() const { return drill_.screen(); }
    const ScriptedSource& source() const { return source_; }

    // The answer as written on the sheet's key, typed into the boxes: a
    // result of 1 as nothing or a lone sign, as the rows write it.
    void Answer(std::u16string_view x, std::u16string_view y) { drill_.Judge({x, y}); }

private:
    ScriptedSource source_{OwnProblem()};
    DrillBehaviour drill_;
};

struct Sheet {
    std::uint32_t number;
    int problems;
};
const std::vector<Sheet> kSheets{{101, 12}, {1, 1}, {99999, 20}, {4242, 5}};

// Each problem of the sheet in turn: a wrong answer keeps it, the key's
// answer is right, and none of it draws from the drill's random source.
TEST(SheetDrillTest, PosesTheSheetAsPrintedAndJudgesItAsTheDrillDoes) {
    for (const Sheet& sheet : kSheets) {
        SheetDrill d({sheet.number, sheet.problems});
        const std::vector<SheetProblem> paper = MakeWorksheet(sheet.number, sheet.problems);
        ASSERT_EQ(paper.size(), static_cast<std::size_t>(sheet.problems));
        for (std::size_t i = 0; i < paper.size(); ++i) {
            const SheetProblem& p = paper[i];
            const std::string where =
                "No." + std::to_string(sheet.number) + " (" + std::to_string(i + 1) + ")";
            d.drill().Pose();
            EXPECT_EQ(d.screen().heading, ProblemHeading(static_cast<int>(i + 1))) << where;
            EXPECT_EQ(ShownRows(d.screen()), PrintedRows(p)) << where;

            d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY() + 1));
            EXPECT_EQ(d.screen().verdictMark, u"×") << where;
            EXPECT_EQ(d.screen().focusTo, Focusable::Text1) << where;
            EXPECT_EQ(ShownRows(d.screen()), PrintedRows(p)) << where;

            d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
            EXPECT_EQ(d.screen().verdictMark, u"○") << where;
            EXPECT_TRUE(d.screen().poseShown) << where;
        }
        EXPECT_EQ(d.source().taken(), 0u) << sheet.number;
    }
}

TEST(SheetDrillTest, AfterTheLastProblemTheDrillPosesItsOwn) {
    for (const Sheet& sheet : kSheets) {
        SheetDrill d({sheet.number, sheet.problems});
        for (const SheetProblem& p : MakeWorksheet(sheet.number, sheet.problems)) {
            d.drill().Pose();
            d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
        }
        d.drill().Pose();
        EXPECT_EQ(d.screen().heading, ProblemHeading(sheet.problems + 1)) << sheet.number;
        EXPECT_EQ(ShownRows(d.screen()),
                  (std::vector<std::u16string>{u"＋)", u"2", u"+3", u"5", u"-7"}))
            << sheet.number;
        EXPECT_EQ(d.screen().announcement, ProblemAnnouncement(d.drill().state()));
        d.Answer(u"7", u"-4");
        EXPECT_EQ(d.screen().verdictMark, u"○");
        EXPECT_EQ(d.screen().announcement, VerdictAnnouncement(true));
    }
}

// A learner who came in by the sheet's code hears which sheet it is before
// its first problem, and is told when its last is done; between them the
// news is the drill's own.
TEST(SheetDrillTest, TheNewsNamesTheSheetAtItsFirstProblemAndAfterItsLast) {
    SheetDrill d({101, 3});
    const std::vector<SheetProblem> paper = MakeWorksheet(101, 3);
    for (std::size_t i = 0; i < paper.size(); ++i) {
        const SheetProblem& p = paper[i];
        d.drill().Pose();
        const std::u16string problem = ProblemAnnouncement(d.drill().state());
        EXPECT_EQ(d.screen().announcement, i == 0 ? SheetOpening(101) + problem : problem) << i;
        d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY() + 1));
        EXPECT_EQ(d.screen().announcement, VerdictAnnouncement(false)) << i;
        d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
        const bool last = i + 1 == paper.size();
        EXPECT_EQ(d.screen().announcement,
                  last ? SheetEndAnnouncement(101) : VerdictAnnouncement(true))
            << i;
    }
    const std::u16string opening = SheetOpening(101);
    const std::u16string end = SheetEndAnnouncement(101);
    EXPECT_NE(opening.find(u"No.101"), std::u16string::npos);
    EXPECT_EQ(end.rfind(VerdictReading(true), 0), 0u);
    EXPECT_NE(end.find(u"No.101"), std::u16string::npos);
    EXPECT_NE(SheetTitle(101).find(u"No.101"), std::u16string::npos);
}

TEST(SheetDrillTest, WithoutASheetTheDrillIsItsOwnFromTheFirstProblem) {
    ScriptedSource source(OwnProblem());
    DrillBehaviour drill(source, std::nullopt);
    EXPECT_FALSE(drill.sheet().has_value());
    drill.Pose();
    EXPECT_EQ(source.taken(), OwnProblem().size());
    EXPECT_EQ(drill.screen().heading, u"第1問");
    EXPECT_EQ(drill.screen().announcement, ProblemAnnouncement(drill.state()));
}

}  // namespace
}  // namespace temarik
