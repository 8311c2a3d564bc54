#include "worksheet.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "drill_state.h"

namespace temarik {
namespace {

using Row = std::tuple<int, int, int, int, int>;  // op, a1, b1, a2, b2

std::vector<Row> RowsOf(const std::vector<SheetProblem>& sheet) {
    std::vector<Row> rows;
    for (const SheetProblem& p : sheet) rows.emplace_back(p.op, p.a1, p.b1, p.a2, p.b2);
    return rows;
}

// A sheet handed out today must be the sheet its number gives on any later
// build with the same rules, native or WebAssembly (this table runs in
// both): the number is all a teacher keeps.
TEST(WorksheetTest, ANumberAlwaysGivesTheSameSheet) {
    EXPECT_EQ(RowsOf(MakeWorksheet(1, 4)), (std::vector<Row>{{opSub, 3, -3, 1, 2},
                                                             {opSub, -7, 1, 1, -1},
                                                             {opAdd, -6, 2, -9, -9},
                                                             {opSub, 3, -7, 6, 7}}));
    EXPECT_EQ(RowsOf(MakeWorksheet(4294967295u, 2)),
              (std::vector<Row>{{opSub, 8, -8, 4, -6}, {opSub, -10, 5, -5, 1}}));
    EXPECT_EQ(RowsOf(MakeWorksheet(101, 20)), RowsOf(MakeWorksheet(101, 20)));
}

TEST(WorksheetTest, EveryNumberOfAClassGivesASheetOfItsOwn) {
    std::set<std::vector<Row>> sheets;
    for (std::uint32_t number = 1; number <= 1000; ++number)
        sheets.insert(RowsOf(MakeWorksheet(number, 10)));
    EXPECT_EQ(sheets.size(), 1000u);
}

// A shorter sheet is the start of a longer one of the same number, so a
// key made for 20 problems still answers a sheet of 12.
TEST(WorksheetTest, TheCountIsBroughtIntoRangeAndKeepsTheFirstProblems) {
    struct Case {
        int asked;
        std::size_t made;
    };
    const std::vector<Row> longest = RowsOf(MakeWorksheet(7, kMaxSheetProblems));
    for (const Case& c :
         std::vector<Case>{{12, 12}, {1, 1}, {20, 20}, {0, 1}, {-5, 1}, {21, 20}, {1 << 30, 20}}) {
        const std::vector<Row> rows = RowsOf(MakeWorksheet(7, c.asked));
        ASSERT_EQ(rows.size(), c.made) << c.asked;
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), longest.begin())) << c.asked;
    }
}

// What the drill never poses, no sheet holds: a zero coefficient, a result
// of zero, a coefficient out of the drill's range or an unknown operation.
TEST(WorksheetTest, SheetsHoldOnlyWhatTheDrillPoses) {
    int adds = 0, subs = 0;
    for (std::uint32_t number = 0; number < 500; ++number) {
        for (const SheetProblem& p : MakeWorksheet(number, kMaxSheetProblems)) {
            for (int c : {p.a1, p.b1, p.a2, p.b2}) {
                EXPECT_NE(c, 0);
                EXPECT_GE(c, -10);
                EXPECT_LE(c, 9);
            }
            ASSERT_TRUE(p.op == opAdd || p.op == opSub) << p.op;
            (p.op == opAdd ? adds : subs)++;
            EXPECT_EQ(p.ResultX(), p.op == opAdd ? p.a1 + p.a2 : p.a1 - p.a2);
            EXPECT_EQ(p.ResultY(), p.op == opAdd ? p.b1 + p.b2 : p.b1 - p.b2);
            EXPECT_NE(p.ResultX(), 0) << number;
            EXPECT_NE(p.ResultY(), 0) << number;
        }
    }
    EXPECT_GT(adds, 4000);
    EXPECT_GT(subs, 4000);
}

}  // namespace
}  // namespace temarik
