#include "worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A sheet of 20 in full, and a digest of a thousand of them, as they were
// printed before a teacher could choose the operation: either operation,
// asked for or left as it comes, still gives them.
TEST(WorksheetTest, SheetsOfBothOperationsAreTheSheetsPrintedBefore) {
    const std::vector<Row> sheet101{
        {opSub, 4, 8, -7, -7},   {opAdd, -4, -5, 7, 9},    {opSub, 8, 2, 3, -9},
        {opSub, 8, -9, 9, 7},    {opAdd, 3, 5, -5, 1},     {opSub, -4, -10, 3, -4},
        {opAdd, -8, -1, 6, 9},   {opAdd, 3, -5, -2, 4},    {opAdd, 5, -3, -1, 2},
        {opAdd, 1, 3, -8, 7},    {opAdd, -9, -7, -2, -4},  {opSub, -3, -2, -4, 3},
        {opSub, -5, 7, 7, 3},    {opSub, -3, -2, -1, -4},  {opAdd, 4, 2, -2, -3},
        {opAdd, -10, 7, -8, -2}, {opSub, 7, -10, -10, -1}, {opSub, 4, 1, -6, 9},
        {opSub, 6, 1, 8, -1},    {opSub, 9, -5, -7, 8}};
    EXPECT_EQ(RowsOf(MakeWorksheet(101, 20)), sheet101);
    EXPECT_EQ(RowsOf(MakeWorksheet(101, 20, Operations::Both)), sheet101);

    // FNV-1a over every coefficient of sheets 1 to 1000 of 20 problems.
    std::uint64_t digest = 14695981039346656037u;
    for (std::uint32_t number = 1; number <= 1000; ++number) {
        for (const SheetProblem& p : MakeWorksheet(number, 20, Operations::Both)) {
            for (int v : {p.op, p.a1, p.b1, p.a2, p.b2}) {
                digest ^= static_cast<std::uint64_t>(v + 16);
                digest *= 1099511628211u;
            }
        }
    }
    EXPECT_EQ(digest, 0x15a0bf094284ff2du);
}

// A sheet of one operation holds only that operation, each number its own
// sheet; and its problems are those of the sheet of both operations up to
// the first whose drawn operation was the other one, since the choice
// changes only which operation is posed.
TEST(WorksheetTest, ASheetOfOneOperationHoldsOnlyThatOneAndFollowsTheDrawing) {
    for (const Operations ops : {Operations::AddOnly, Operations::SubOnly}) {
        const int op = static_cast<int>(ops);
        std::set<std::vector<Row>> sheets;
        std::size_t sharedProblems = 0;
        for (std::uint32_t number = 1; number <= 500; ++number) {
            const std::vector<SheetProblem> sheet = MakeWorksheet(number, kMaxSheetProblems, ops);
            ASSERT_EQ(sheet.size(), static_cast<std::size_t>(kMaxSheetProblems));
            EXPECT_EQ(RowsOf(MakeWorksheet(number, kMaxSheetProblems, ops)), RowsOf(sheet));
            sheets.insert(RowsOf(sheet));
            for (const SheetProblem& p : sheet) {
                ASSERT_EQ(p.op, op) << number;
                for (int c : {p.a1, p.b1, p.a2, p.b2}) {
                    EXPECT_NE(c, 0);
                    EXPECT_GE(c, -10);
                    EXPECT_LE(c, 9);
                }
                EXPECT_NE(p.ResultX(), 0) << number;
                EXPECT_NE(p.ResultY(), 0) << number;
            }
            const std::vector<Row> both = RowsOf(MakeWorksheet(number, kMaxSheetProblems));
            const std::vector<Row> one = RowsOf(sheet);
            std::size_t same = 0;
            while (same < both.size() && std::get<0>(both[same]) == op) ++same;
            EXPECT_TRUE(
                std::equal(one.begin(), one.begin() + static_cast<long>(same), both.begin()))
                << number;
            sharedProblems += same;
        }
        EXPECT_EQ(sheets.size(), 500u);
        // About one problem a sheet comes before the first of the other
        // operation: the property above is not idle.
        EXPECT_GT(sharedProblems, 250u) << op;
    }
    EXPECT_NE(RowsOf(MakeWorksheet(101, 20, Operations::AddOnly)),
              RowsOf(MakeWorksheet(101, 20, Operations::SubOnly)));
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
