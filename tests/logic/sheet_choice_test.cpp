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

// What the drill says of an address it could not take as written: it says
// what it does instead.
TEST(SheetChoiceTest, AnAddressTakenOtherwiseThanWrittenSaysSo) {
    const std::u16string unreadable =
        u"アドレスのプリントの番号が読み取れませんでした。プリントの答え合わせは、プリントの QR "
        u"コードから開き直してください。今はプリントにない問題で練習します。";
    const std::u16string top =
        u"プリントの番号は 1\u00a0から 99999\u00a0までです。No.99999 の答え合わせをします。";
    const std::u16string bottom =
        u"プリントの番号は 1\u00a0から 99999\u00a0までです。No.1 の答え合わせをします。";
    const std::u16string most =
        u"問題の数は 1\u00a0から 20\u00a0までです。20\u00a0問で答え合わせをします。";
    struct Case {
        std::optional<double> number, problems;
        std::u16string notice;
    };
    for (const Case& c : std::vector<Case>{
             {std::nullopt, std::nullopt, u""},
             {std::nullopt, 99, u""},
             {101, 12, u""},
             {101, std::nullopt, u""},
             {99999, 20, u""},
             {kNaN, 12, unreadable},
             {2.5, std::nullopt, unreadable},
             {99999999999, 12, top},
             {100000, std::nullopt, top},
             {kInfinity, 12, top},
             {0, 12, bottom},
             {-3, 12, bottom},
             {7, 21, most},
             {7, 0, u"問題の数は 1\u00a0から 20\u00a0までです。1\u00a0問で答え合わせをします。"},
             {7, kNaN,
              u"アドレスの問題の数が読み取れませんでした。12\u00a0問で答え合わせをします。"},
             {100000, 21, top + most},
         }) {
        EXPECT_EQ(SheetAddressNotice(c.number, c.problems), c.notice)
            << c.number.value_or(-1) << " " << c.problems.value_or(-1);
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
