// A printed sheet's check as the address keeps it and as the result says it.
#include "sheet_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace temarik {
namespace {

struct ReadCase {
    const char* name;
    std::optional<std::u16string_view> marks;
    std::optional<double> at;
    int problems;
    std::optional<SheetProgress> progress;
};

TEST(SheetCheckTest, TheAddressGivesBackWhereTheLearnerWas) {
    const std::vector<ReadCase> cases{
        {"not begun", u"", 1, 12, SheetProgress{u"", 1}},
        {"on the next one", u"oox", 4, 12, SheetProgress{u"oox", 4}},
        {"still on a wrong one", u"oox", 3, 12, SheetProgress{u"oox", 3}},
        {"a right one is never gone back to", u"ooo", 3, 12, SheetProgress{u"ooo", 4}},
        {"no place: the next one", u"oox", std::nullopt, 12, SheetProgress{u"oox", 4}},
        {"a place far off: the next one", u"ox", 9, 12, SheetProgress{u"ox", 3}},
        {"done", u"oxoxoxoxoxoo", 13, 12, SheetProgress{u"oxoxoxoxoxoo", 13}},
        {"done, still on the last wrong one", u"ooox", 4, 4, SheetProgress{u"ooox", 4}},
        {"more marks than problems", u"ooooo", 5, 4, std::nullopt},
        {"a mark that is none", u"oOx", 4, 12, std::nullopt},
        {"full-width marks", u"ｏｘ", 3, 12, std::nullopt},
        {"no marks", std::nullopt, 4, 12, std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadProgress(c.marks, c.at, c.problems), c.progress) << c.name;
}

TEST(SheetCheckTest, TheProgressIsWrittenAsTheAddressReadsIt) {
    for (const SheetProgress& p : std::vector<SheetProgress>{
             {u"", 1}, {u"oox", 3}, {u"oox", 4}, {u"oxxxxxxxxxxxxxxxxxxo", 21}}) {
        const std::u16string query = ProgressQuery(p);
        const std::size_t amp = query.find(u'&');
        ASSERT_EQ(query.rfind(u"at=", 0), 0u) << query.size();
        ASSERT_EQ(query.compare(amp, 7, u"&marks="), 0);
        const std::u16string at = query.substr(3, amp - 3);
        const std::u16string marks = query.substr(amp + 7);
        EXPECT_EQ(ReadProgress(marks, std::stod(std::string(at.begin(), at.end())), 20), p);
    }
    EXPECT_EQ(ProgressQuery({u"oox", 3}), u"at=3&marks=oox");
}

// While the wrong ones are done again, the address keeps that round too.
TEST(SheetCheckTest, TheAddressGivesBackTheRoundOfTheWrongOnes) {
    struct RedoCase {
        const char* name;
        std::u16string_view marks;
        double at;
        std::optional<std::u16string_view> redo;
        int at_, problems;
        std::optional<std::u16string> kept;
    };
    for (const RedoCase& c : std::vector<RedoCase>{
             {"begun", u"oxxo", 2, u"", 2, 4, u""},
             {"on the first again, still wrong", u"oxxo", 2, u"x", 2, 4, u"x"},
             {"gone on from it", u"oxxo", 3, u"x", 3, 4, u"x"},
             {"right the second time", u"oxxo", 4, u"o", 3, 4, u"o"},
             {"done", u"oxxo", 5, u"xo", 5, 4, u"xo"},
             {"more than the wrong ones", u"oxxo", 5, u"xox", 5, 4, std::nullopt},
             {"not marks", u"oxxo", 2, u"?", 5, 4, std::nullopt},
             {"the paper not done", u"oxx", 3, u"", 3, 4, std::nullopt},
             {"none", u"oxxo", 5, std::nullopt, 5, 4, std::nullopt},
         }) {
        const std::optional<SheetProgress> read = ReadProgress(c.marks, c.at, c.problems, c.redo);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->redo, c.kept) << c.name;
        EXPECT_EQ(read->at, c.at_) << c.name;
    }
    EXPECT_EQ(ProgressQuery({u"oxxo", 3, u"x"}), u"at=3&marks=oxxo&redo=x");
    EXPECT_EQ(ProgressQuery({u"oxxo", 2, u""}), u"at=2&marks=oxxo&redo=");
}

// The slips the help named go with the marks while they fit them; ones that
// do not are dropped alone, the marks kept.
TEST(SheetCheckTest, TheSlipsNamedAreKeptWhereTheyFitTheMarks) {
    struct Case {
        const char* name;
        std::u16string_view marks;
        std::optional<std::u16string_view> redo, slips;
        std::u16string kept;
    };
    for (const Case& c : std::vector<Case>{
             {"one per wrong answer", u"oxxo", std::nullopt, u"sz", u"sz"},
             {"and the round's", u"oxxo", u"x", u"szs", u"szs"},
             {"every kind", u"xxxx", u"xx", u"sahzpm", u"sahzpm"},
             {"more than the verdicts", u"oxxo", std::nullopt, u"sssss", u""},
             {"not a kind", u"oxxo", std::nullopt, u"sq", u""},
             {"upper case", u"oxxo", std::nullopt, u"S", u""},
             {"none", u"oxxo", std::nullopt, std::nullopt, u""},
         }) {
        const std::optional<SheetProgress> read = ReadProgress(c.marks, 5, 4, c.redo, c.slips);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->marks, c.marks) << c.name;
        EXPECT_EQ(read->slips, c.kept) << c.name;
    }
    EXPECT_EQ(ProgressQuery({u"oxxo", 5, std::nullopt, u"sz"}), u"at=5&marks=oxxo&slips=sz");
}

TEST(SheetCheckTest, TheResultSaysHowManyWereRightAndWhichWereWrong) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases{
        {u"ooxoooxooxoo", u"12\u00a0問中 9\u00a0問 ○。まちがえた問題：(3) (7) (10)"},
        {u"oooo", u"4\u00a0問中 4\u00a0問 ○。全部できました。"},
        {u"x", u"1\u00a0問中 0\u00a0問 ○。まちがえた問題：(1)"},
        {u"xxxxxxxxxxxxxxxxxxxo",
         u"20\u00a0問中 1\u00a0問 ○。まちがえた問題：(1) (2) (3) (4) (5) (6) (7) (8) "
         u"(9) (10) (11) (12) (13) (14) (15) (16) (17) (18) (19)"},
    };
    for (const auto& [marks, result] : cases) EXPECT_EQ(SheetResult(marks), result) << marks.size();
    EXPECT_EQ(RedoResult(u"oxo"), u"やり直し 3\u00a0問中 2\u00a0問 ○。");
}

TEST(SheetCheckTest, ThePlaceIsWrittenAsOnPaper) {
    EXPECT_EQ(SheetPlace(101, 4, 12), u"No.101 (4)/12");
    EXPECT_EQ(SheetPlace(99999, 20, 20), u"No.99999 (20)/20");
}

}  // namespace
}  // namespace temarik
