// Which sheet an address names, as the print page would have printed it.
#include "sheet_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace temarik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(SheetChoiceTest, NumbersAreBroughtIntoThePrintPagesRanges) {
    struct Case {
        std::optional<double> number, problems;
        SheetChoice chosen;
    };
    for (const Case& c : std::vector<Case>{
             {101, 12, {101, 12}},
             {1, 1, {1, 1}},
             {99999, 20, {99999, 20}},
             {0, 12, {1, 12}},
             {-5, 12, {1, 12}},
             {-kInfinity, 12, {1, 12}},
             {100000, 12, {99999, 12}},
             {1e300, 12, {99999, 12}},
             {kInfinity, 12, {99999, 12}},
             {7, 0, {7, 1}},
             {7, -1, {7, 1}},
             {7, 21, {7, 20}},
             {7, 99, {7, 20}},
             {7, kInfinity, {7, 20}},
             {7, std::nullopt, {7, kUsualSheetProblems}},
             {7, kNaN, {7, kUsualSheetProblems}},
             {7, 2.5, {7, kUsualSheetProblems}},
         }) {
        const std::optional<SheetChoice> chosen = ChooseSheet(c.number, c.problems);
        ASSERT_TRUE(chosen.has_value())
            << c.number.value_or(kNaN) << " " << c.problems.value_or(kNaN);
        EXPECT_EQ(*chosen, c.chosen) << *c.number << " " << c.problems.value_or(kNaN);
    }
}

TEST(SheetChoiceTest, WithoutAWholeSheetNumberThereIsNoSheet) {
    for (const std::optional<double> number :
         {std::optional<double>{}, std::optional(kNaN), std::optional(2.5), std::optional(-0.5)}) {
        EXPECT_EQ(ChooseSheet(number, 12), std::nullopt) << number.value_or(kNaN);
        EXPECT_EQ(ChooseSheet(number, std::nullopt), std::nullopt) << number.value_or(kNaN);
    }
}

// The faces read ops=add and ops=sub as the numbers of those operations;
// anything else they read is no number, and the drill keeps drawing either.
TEST(SheetChoiceTest, AnOperationIsAskedForByItsNumber) {
    struct Case {
        std::optional<double> op;
        Operations chosen;
    };
    for (const Case& c : std::vector<Case>{{opAdd, Operations::AddOnly},
                                           {opSub, Operations::SubOnly},
                                           {std::nullopt, Operations::Both},
                                           {kNaN, Operations::Both},
                                           {0, Operations::Both},
                                           {3, Operations::Both},
                                           {-1, Operations::Both},
                                           {1.5, Operations::Both},
                                           {kInfinity, Operations::Both}}) {
        EXPECT_EQ(ChooseOperations(c.op), c.chosen) << c.op.value_or(kNaN);
    }
}

}  // namespace
}  // namespace temarik
