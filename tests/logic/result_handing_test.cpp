// A sheet's result as the learner hands it on: the line to copy or share,
// and the teacher's form filled in with it.
#include "result_handing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_behaviour.h"
#include "scripted_source.h"

namespace temarik {
namespace {

const FormTarget kGoogleForm{
    FormService::Google, u"1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z",
    u"entry.1234567890", u"",
    u"entry.55555",      u""};

TEST(ResultHandingTest, TheLineNamesTheSheetTheScoreTheWrongOnesAndEachStepOnce) {
    struct Case {
        std::u16string_view marks, kinds, line;
    };
    const std::vector<Case> cases{
        {u"oxoox", u"ssm",
         u"No.101 5問中3問○ まちがえた問題(2)(5) つまずき：ひき算の符号、ひき算の計算"},
        {u"oooo", u"", u"No.101 4問中4問○"},
        {u"xx", u"", u"No.101 2問中0問○ まちがえた問題(1)(2)"},
        {u"xox", u"hzh",
         u"No.101 3問中1問○ まちがえた問題(1)(3) つまずき：係数が\u00a01\u00a0の項、答えの符号"},
    };
    for (const Case& c : cases) {
        const HandedResult handed = HandResult(101, c.marks, c.kinds, std::nullopt);
        EXPECT_EQ(handed.line, c.line) << std::string(c.marks.begin(), c.marks.end());
        EXPECT_EQ(handed.formAddress, u"") << "no form, no address";
    }
}

TEST(ResultHandingTest, TheTeachersFormOpensWithTheResultFilledIn) {
    const HandedResult handed = HandResult(101, u"oxo", u"s", kGoogleForm);
    EXPECT_EQ(
        handed.formAddress,
        u"https://docs.google.com/forms/d/e/"
        u"1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z"
        u"/viewform?usp=pp_url&entry.1234567890=No.101%203%E5%95%8F%E4%B8%AD2%E5%95%8F%E2%97%8B%20"
        u"%E3%81%BE%E3%81%A1%E3%81%8C%E3%81%88%E3%81%9F%E5%95%8F%E9%A1%8C%282%29%20"
        u"%E3%81%A4%E3%81%BE%E3%81%9A%E3%81%8D%EF%BC%9A%E3%81%B2%E3%81%8D%E7%AE%97%E3%81%AE"
        u"%E7%AC%A6%E5%8F%B7&entry.55555=2");
}

// A sheet of two, the first wrong with the lower row's signs not changed:
// the result is handed on only while it is on screen.
TEST(ResultHandingTest, TheDrillHandsOnTheResultOnlyWhileItIsShown) {
    for (const bool withForm : {true, false}) {
        testing::ScriptedSource source{testing::TwoProblems()};
        DrillOptions options;
        if (withForm) options.form = kGoogleForm;
        DrillBehaviour drill(source, SheetChoice{101, 2}, Operations::Both, options);
        drill.Pose();
        EXPECT_EQ(drill.screen().resultLine, u"");
        // No.101 (1): 4χ +8ｙ - (-7χ -7ｙ), its χ column added.
        drill.Judge({u"-3", u"15"});
        drill.Next();
        EXPECT_EQ(drill.screen().resultLine, u"") << "not before the sheet is done";
        drill.Judge({u"3", u"4"});
        EXPECT_EQ(drill.screen().resultLine,
                  u"No.101 2問中1問○ まちがえた問題(1) つまずき：ひき算の符号");
        EXPECT_EQ(drill.screen().formAddress.empty(), !withForm);
        drill.Again();
        EXPECT_EQ(drill.screen().resultLine, u"");
        EXPECT_EQ(drill.screen().formAddress, u"");
    }
}

}  // namespace
}  // namespace temarik
