// The drill given a printed sheet: it poses the sheet's problems as the
// paper shows them, in order, judges them as it judges any problem, and
// goes on with its own after the last.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "drill_behaviour.h"
#include "problem_text.h"
#include "scripted_source.h"
#include "sheet_check.h"
#include "sheet_choice.h"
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

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

class SheetDrill {
public:
    explicit SheetDrill(SheetChoice sheet, DrillOptions options = {})
        : drill_(source_, sheet, Operations::Both, std::move(options)) {}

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
        EXPECT_EQ(d.screen().announcement,
                  SheetWrongAnnouncement() + u"。" + SpokenLines(d.screen().help))
            << i;
        EXPECT_NE(d.screen().help, u"") << i;
        d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
        const bool last = i + 1 == paper.size();
        const std::u16string result = u"3\u00a0問中 0\u00a0問 ○。まちがえた問題：(1) (2) (3)";
        EXPECT_EQ(d.screen().announcement,
                  last ? VerdictReading(true) + u"。" + SheetEndAnnouncement(101, result, true)
                       : VerdictAnnouncement(true))
            << i;
    }
    const std::u16string opening = SheetOpening(101);
    const std::u16string end = SheetEndAnnouncement(101, u"", false);
    EXPECT_NE(opening.find(u"No.101"), std::u16string::npos);
    EXPECT_NE(SheetWrongAnnouncement().find(u"つぎへ"), std::u16string::npos);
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

// The value of `name` in a query of name=value pairs joined by "&".
std::optional<std::u16string_view> ValueIn(std::u16string_view query, std::u16string_view name) {
    while (!query.empty()) {
        const std::size_t amp = std::min(query.find(u'&'), query.size());
        const std::u16string_view pair = query.substr(0, amp);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == u'=')
            return pair.substr(name.size() + 1);
        query.remove_prefix(std::min(amp + 1, query.size()));
    }
    return std::nullopt;
}

// The progress as the page reads it back from its address.
std::optional<SheetProgress> ReadBack(const std::u16string& query, int problems) {
    const std::optional<std::u16string_view> at = ValueIn(query, u"at");
    if (!at) return std::nullopt;
    return ReadProgress(ValueIn(query, u"marks"), std::stod(std::string(at->begin(), at->end())),
                        problems, ValueIn(query, u"redo"), ValueIn(query, u"slips"));
}

// How a learner meets each problem of a sheet of twelve with the paper's
// answers: most right, (3) wrong then right, (7) wrong then gone past, (10)
// wrong twice then gone past.
enum class Way { Right, WrongThenRight, WrongThenNext, TwiceWrongThenNext };
Way WayFor(std::size_t i) {
    if (i == 2) return Way::WrongThenRight;
    if (i == 6) return Way::WrongThenNext;
    if (i == 9) return Way::TwiceWrongThenNext;
    return Way::Right;
}

void Play(SheetDrill& d, const SheetProblem& p, Way way) {
    const std::u16string x = XCoefText(p.ResultX()), y = YCoefText(p.ResultY());
    const std::u16string wrongY = YCoefText(-p.ResultY());
    if (way == Way::Right) return d.Answer(x, y);
    d.Answer(x, wrongY);
    if (way == Way::TwiceWrongThenNext) d.Answer(x, wrongY);
    if (way == Way::WrongThenRight) return d.Answer(x, y);
    d.drill().Next();
}

TEST(SheetDrillTest, TheCheckSaysWhereItIsAndEndsWithTheResult) {
    SheetDrill d({101, 12});
    const std::vector<SheetProblem> paper = MakeWorksheet(101, 12);
    EXPECT_EQ(d.screen().sheetLine, u"No.101 (1)/12");
    d.drill().Pose();
    for (std::size_t i = 0; i < paper.size(); ++i) {
        const int place = static_cast<int>(i + 1);
        EXPECT_EQ(d.screen().sheetLine, SheetPlace(101, place, 12)) << place;
        EXPECT_EQ(d.screen().heading, ProblemHeading(place)) << place;
        EXPECT_EQ(ShownRows(d.screen()), PrintedRows(paper[i])) << place;
        // つぎへ is there only after a ×, and does nothing before.
        EXPECT_FALSE(d.screen().nextShown) << place;
        d.drill().Next();
        EXPECT_EQ(d.screen().heading, ProblemHeading(place)) << place;
        Play(d, paper[i], WayFor(i));
        if (WayFor(i) == Way::Right || WayFor(i) == Way::WrongThenRight) {
            EXPECT_EQ(d.screen().verdictMark, u"○") << place;
            EXPECT_FALSE(d.screen().nextShown) << place;
            if (i + 1 < paper.size()) d.drill().Pose();
        }
    }
    const std::u16string result = u"12\u00a0問中 9\u00a0問 ○。まちがえた問題：(3) (7) (10)";
    EXPECT_EQ(d.screen().sheetLine, result + u"\n" + SheetEndChoices(true));
    EXPECT_EQ(d.screen().focusTo, Focusable::Again) << "not 出題, which leaves the sheet";
    EXPECT_EQ(d.screen().announcement,
              VerdictReading(true) + u"。" + SheetEndAnnouncement(101, result, true));
    EXPECT_TRUE(d.screen().againShown);
    EXPECT_TRUE(d.screen().poseShown);
    EXPECT_FALSE(d.screen().nextShown);
    // Each first × named the sign: 「符号が反対です」.
    EXPECT_EQ(d.screen().progress, u"at=13&marks=ooxoooxooxoo&slips=zzz");

    // The wrong ones again, in order, leave the paper's result as it was.
    d.drill().Again();
    for (const int place : {3, 7, 10}) {
        const SheetProblem& p = paper[static_cast<std::size_t>(place - 1)];
        EXPECT_EQ(d.screen().heading, ProblemHeading(place));
        EXPECT_EQ(d.screen().sheetLine, SheetPlace(101, place, 12));
        EXPECT_FALSE(d.screen().againShown);
        d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
        if (place != 10) d.drill().Pose();
    }
    EXPECT_EQ(d.screen().sheetLine,
              result + u"\nやり直し 3\u00a0問中 3\u00a0問 ○。\n" + SheetEndChoices(true));
    EXPECT_EQ(d.screen().progress, u"at=13&marks=ooxoooxooxoo&redo=ooo&slips=zzz");

    // Then the drill's own problems, numbered on from the sheet's.
    d.drill().Pose();
    EXPECT_EQ(d.screen().heading, ProblemHeading(13));
    EXPECT_EQ(d.screen().sheetLine, u"");
    EXPECT_FALSE(d.screen().againShown);
    EXPECT_EQ(ShownRows(d.screen()),
              (std::vector<std::u16string>{u"＋)", u"2", u"+3", u"5", u"-7"}));
}

TEST(SheetDrillTest, ASheetAllRightEndsWithoutTheWrongOnesAgain) {
    SheetDrill d({7, 2});
    for (const SheetProblem& p : MakeWorksheet(7, 2)) {
        d.drill().Pose();
        d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
    }
    const std::u16string all =
        u"2\u00a0問中 2\u00a0問 ○。全部できました。\n" + SheetEndChoices(false);
    EXPECT_EQ(d.screen().sheetLine, all);
    EXPECT_FALSE(d.screen().againShown);
    EXPECT_EQ(d.screen().focusTo, Focusable::Command1);
    d.drill().Again();
    EXPECT_EQ(d.screen().sheetLine, all);
}

// On a sheet the help never shows the answer, however many × come.
TEST(SheetDrillTest, TheHelpOnASheetNeverGivesTheAnswer) {
    SheetDrill d({101, 1});
    const SheetProblem p = MakeWorksheet(101, 1)[0];
    d.drill().Pose();
    for (int wrongs = 1; wrongs <= 6; ++wrongs) {
        d.Answer(XCoefText(p.ResultX()), YCoefText(-p.ResultY()));
        EXPECT_NE(d.screen().help, u"") << wrongs;
        EXPECT_EQ(d.screen().help.find(u"答えは"), std::u16string::npos) << wrongs;
        EXPECT_TRUE(d.screen().nextShown) << wrongs;
    }
}

// A reload after any step of the learner's comes back to the same problem
// with the marks so far: the page's address keeps the progress, and a new
// drill reads it; the learner presses 出題 and goes on.
TEST(SheetDrillTest, AReloadComesBackToTheSameProblemWithTheMarksSoFar) {
    const std::vector<SheetProblem> paper = MakeWorksheet(101, 12);
    enum class Kind { Pose, Wrong, Right, Next };
    struct Step {
        Kind kind;
        std::size_t problem;
    };
    std::vector<Step> steps;
    for (std::size_t i = 0; i < paper.size(); ++i) {
        // つぎへ has posed the problem already.
        if (i == 0 || steps.back().kind != Kind::Next) steps.push_back({Kind::Pose, i});
        const Way way = WayFor(i);
        if (way != Way::Right) steps.push_back({Kind::Wrong, i});
        if (way == Way::TwiceWrongThenNext) steps.push_back({Kind::Wrong, i});
        steps.push_back(
            {way == Way::Right || way == Way::WrongThenRight ? Kind::Right : Kind::Next, i});
    }
    const auto take = [&](SheetDrill& d, const Step& step) {
        const SheetProblem& p = paper[step.problem];
        const std::u16string x = XCoefText(p.ResultX());
        switch (step.kind) {
            case Kind::Pose:
                return d.drill().Pose();
            case Kind::Wrong:
                return d.Answer(x, YCoefText(-p.ResultY()));
            case Kind::Right:
                return d.Answer(x, YCoefText(p.ResultY()));
            case Kind::Next:
                return d.drill().Next();
        }
    };
    for (std::size_t stop = 0; stop <= steps.size(); ++stop) {
        SheetDrill before({101, 12});
        for (std::size_t k = 0; k < stop; ++k) take(before, steps[k]);
        std::size_t back = 0;
        if (stop > 0) {
            const Step& last = steps[stop - 1];
            back = last.kind == Kind::Right || last.kind == Kind::Next ? last.problem + 1
                                                                       : last.problem;
        }
        const std::u16string query = before.screen().progress;
        SheetDrill after({101, 12}, {.hints = true,
                                     .addressNotice = {},
                                     .progress = ReadBack(query, 12),
                                     .practice = {},
                                     .form = {}});
        EXPECT_EQ(after.screen().progress, query) << stop;
        if (back < paper.size()) {
            EXPECT_EQ(after.screen().sheetLine, SheetPlace(101, static_cast<int>(back + 1), 12))
                << stop;
            after.drill().Pose();
            EXPECT_EQ(after.screen().heading, ProblemHeading(static_cast<int>(back + 1))) << stop;
            EXPECT_EQ(ShownRows(after.screen()), PrintedRows(paper[back])) << stop;
            EXPECT_EQ(after.screen().announcement.rfind(SheetOpening(101), 0), 0u) << stop;
            for (std::size_t k = stop; k < steps.size(); ++k)
                if (steps[k].kind != Kind::Pose || steps[k].problem != back) take(after, steps[k]);
        }
        EXPECT_EQ(
            after.screen().sheetLine,
            u"12\u00a0問中 9\u00a0問 ○。まちがえた問題：(3) (7) (10)\n" + SheetEndChoices(true))
            << stop;
        EXPECT_EQ(after.source().taken(), 0u) << stop;
    }
}

// The wrong ones again end with a line of their own beneath the paper's
// result, which stays the paper's; a reload in the middle of them comes
// back to them, on the same problem while it is still wrong.
TEST(SheetDrillTest, TheWrongOnesAgainEndWithTheirOwnLineAndSurviveAReload) {
    const std::vector<SheetProblem> paper = MakeWorksheet(101, 4);
    SheetDrill d({101, 4});
    d.drill().Pose();
    for (std::size_t i = 0; i < paper.size(); ++i) {
        const SheetProblem& p = paper[i];
        const bool wrong = i == 1 || i == 2;
        d.Answer(XCoefText(p.ResultX()), YCoefText(wrong ? -p.ResultY() : p.ResultY()));
        if (wrong)
            d.drill().Next();
        else if (i + 1 < paper.size())
            d.drill().Pose();
    }
    const std::u16string result = u"4\u00a0問中 2\u00a0問 ○。まちがえた問題：(2) (3)";
    ASSERT_EQ(d.screen().sheetLine, result + u"\n" + SheetEndChoices(true));
    EXPECT_EQ(d.screen().focusTo, Focusable::Again);

    d.drill().Again();
    EXPECT_EQ(d.screen().heading, ProblemHeading(2));
    EXPECT_EQ(d.screen().progress, u"at=2&marks=oxxo&redo=&slips=zz");
    d.Answer(XCoefText(paper[1].ResultX()), YCoefText(-paper[1].ResultY()));
    EXPECT_TRUE(d.screen().nextShown);
    const std::u16string stillOn = d.screen().progress;
    EXPECT_EQ(stillOn, u"at=2&marks=oxxo&redo=x&slips=zzz");
    {
        SheetDrill reloaded({101, 4}, {.hints = true,
                                       .addressNotice = {},
                                       .progress = ReadProgress(u"oxxo", 2, 4, u"x", u"zzz"),
                                       .practice = {},
                                       .form = {}});
        EXPECT_EQ(reloaded.screen().sheetLine, SheetPlace(101, 2, 4));
        reloaded.drill().Pose();
        EXPECT_EQ(reloaded.screen().heading, ProblemHeading(2));
        EXPECT_TRUE(reloaded.screen().nextShown) << "its × in this round is kept";
        EXPECT_EQ(reloaded.screen().progress, stillOn);
    }
    d.drill().Next();
    EXPECT_EQ(d.screen().heading, ProblemHeading(3));
    EXPECT_EQ(d.screen().progress, u"at=3&marks=oxxo&redo=x&slips=zzz");
    {
        SheetDrill reloaded({101, 4}, {.hints = true,
                                       .addressNotice = {},
                                       .progress = ReadProgress(u"oxxo", 3, 4, u"x"),
                                       .practice = {},
                                       .form = {}});
        reloaded.drill().Pose();
        EXPECT_EQ(reloaded.screen().heading, ProblemHeading(3));
        EXPECT_FALSE(reloaded.screen().nextShown);
        reloaded.Answer(XCoefText(paper[2].ResultX()), YCoefText(paper[2].ResultY()));
        EXPECT_EQ(reloaded.screen().sheetLine,
                  result + u"\nやり直し 2\u00a0問中 1\u00a0問 ○。\n" + SheetEndChoices(true));
        EXPECT_EQ(reloaded.screen().progress, u"at=5&marks=oxxo&redo=xo");
        EXPECT_EQ(reloaded.screen().focusTo, Focusable::Again);
    }
    // A round that does not fit the marks is no round: the paper's result.
    SheetDrill odd({101, 4}, {.hints = true,
                              .addressNotice = {},
                              .progress = ReadProgress(u"oxxo", 3, 4, u"xox"),
                              .practice = {},
                              .form = {}});
    EXPECT_EQ(odd.screen().sheetLine, result + u"\n" + SheetEndChoices(true));
}

TEST(SheetDrillTest, HintsOffGivesThePlainVerdicts) {
    SheetDrill d({101, 2},
                 {.hints = false, .addressNotice = {}, .progress = {}, .practice = {}, .form = {}});
    const SheetProblem p = MakeWorksheet(101, 2)[0];
    d.drill().Pose();
    d.Answer(XCoefText(p.ResultX()), YCoefText(-p.ResultY()));
    EXPECT_EQ(d.screen().help, u"");
    EXPECT_EQ(d.screen().announcement, SheetWrongAnnouncement());
    EXPECT_TRUE(d.screen().nextShown);

    ScriptedSource source(OwnProblem());
    DrillBehaviour quiz(
        source, std::nullopt, Operations::Both,
        {.hints = false, .addressNotice = {}, .progress = {}, .practice = {}, .form = {}});
    quiz.Pose();
    for (int wrongs = 1; wrongs <= 3; ++wrongs) {
        quiz.Judge({u"2", u"3"});
        EXPECT_EQ(quiz.screen().help, u"");
        EXPECT_EQ(quiz.screen().announcement, VerdictAnnouncement(false));
        EXPECT_FALSE(quiz.screen().nextShown);
        EXPECT_EQ(quiz.screen().progress, u"");
    }
}

TEST(SheetDrillTest, AnAddressWhoseSheetCannotBeReadSaysSoAndPlaysTheDrill) {
    ScriptedSource source(OwnProblem());
    const std::u16string notice = SheetAddressNotice(kNotANumber, std::nullopt);
    DrillBehaviour drill(
        source, std::nullopt, Operations::Both,
        {.hints = true, .addressNotice = notice, .progress = {}, .practice = {}, .form = {}});
    EXPECT_EQ(drill.screen().sheetLine, notice);
    drill.Pose();
    EXPECT_EQ(drill.screen().heading, u"第1問");
    EXPECT_EQ(source.taken(), OwnProblem().size());
    EXPECT_EQ(drill.screen().progress, u"");
}

// An address brought into range says so above the sheet's place for as long
// as the sheet is on screen.
TEST(SheetDrillTest, AnAddressTakenOtherwiseSaysSoWhileItsSheetIsOn) {
    const std::u16string notice = SheetAddressNotice(100000, 21);
    SheetDrill d(
        {99999, 20},
        {.hints = true, .addressNotice = notice, .progress = {}, .practice = {}, .form = {}});
    EXPECT_EQ(d.screen().sheetLine, notice + u"\n" + SheetPlace(99999, 1, 20));
    d.drill().Pose();
    EXPECT_EQ(d.screen().sheetLine, notice + u"\n" + SheetPlace(99999, 1, 20));
    const SheetProblem p = MakeWorksheet(99999, 20)[0];
    d.Answer(XCoefText(p.ResultX()), YCoefText(p.ResultY()));
    d.drill().Pose();
    EXPECT_EQ(d.screen().sheetLine, notice + u"\n" + SheetPlace(99999, 2, 20));
}

}  // namespace
}  // namespace temarik
