#include "problem_generation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "scripted_source.h"

namespace temarik {
namespace {

using testing::ScriptedSource;
using testing::ValueForCoefficient;
using testing::ValueForOp;

using Draw = std::array<int, 4>;  // a1, b1, a2, b2

std::vector<float> Script(int op, const std::vector<Draw>& draws) {
    std::vector<float> values{ValueForOp(op)};
    for (const Draw& d : draws)
        for (int c : d) values.push_back(ValueForCoefficient(c));
    return values;
}

Draw CoefficientsOf(const DrillState& s) {
    return {static_cast<int>(s.a1), static_cast<int>(s.b1), static_cast<int>(s.a2), s.b2};
}

TEST(DrawWholeTest, MapsTheUnitIntervalOntoTheRange) {
    struct Case {
        float v;
        int n, k, expected;
    };
    const float justBelowOne = 1.0f - 1.0f / 16777216.0f;
    for (const Case& c : std::vector<Case>{{0.0f, 20, -10, -10},
                                           {justBelowOne, 20, -10, 9},
                                           {0.5f, 20, -10, 0},
                                           {0.55f, 20, -10, 1},
                                           {0.0f, 2, 1, 1},
                                           {0.4999f, 2, 1, 1},
                                           {0.5f, 2, 1, 2},
                                           {justBelowOne, 2, 1, 2}}) {
        ScriptedSource source({c.v});
        EXPECT_EQ(DrawWhole(source, c.n, c.k), c.expected) << "v=" << c.v << " n=" << c.n;
        EXPECT_EQ(source.taken(), 1u);
    }
}

struct PoseCase {
    const char* name;
    int op;
    Draw first;
    bool firstRejected;
};

void PrintTo(const PoseCase& c, std::ostream* out) { *out << c.name; }

class PoseProblemRules : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseProblemRules, RejectsExactlyTheForbiddenDrawsAndRedrawsAllFour) {
    const PoseCase& c = GetParam();
    const Draw second{5, -3, 2, 7};
    ScriptedSource source(Script(c.op, {c.first, second}));
    DrillState state;
    PoseProblem(state, source);

    EXPECT_EQ(state.problemNo, 1);
    EXPECT_EQ(state.op, c.op) << "the operation is drawn once, before the coefficients";
    EXPECT_EQ(CoefficientsOf(state), c.firstRejected ? second : c.first);
    EXPECT_EQ(source.taken(), c.firstRejected ? 9u : 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PoseProblemRules,
    ::testing::Values(PoseCase{"acceptedSum", opAdd, {3, -1, -1, 4}, false},
                      PoseCase{"acceptedDifference", opSub, {3, -1, -1, 4}, false},
                      PoseCase{"zeroA1", opAdd, {0, 2, 3, 4}, true},
                      PoseCase{"zeroB1", opSub, {1, 0, 3, 4}, true},
                      PoseCase{"zeroA2", opAdd, {1, 2, 0, 4}, true},
                      PoseCase{"zeroB2", opSub, {1, 2, 3, 0}, true},
                      PoseCase{"differenceEqualX", opSub, {4, 2, 4, 5}, true},
                      PoseCase{"differenceEqualY", opSub, {4, -2, 3, -2}, true},
                      PoseCase{"sumOppositeX", opAdd, {4, 2, -4, 5}, true},
                      PoseCase{"sumOppositeY", opAdd, {4, -2, 3, 2}, true},
                      PoseCase{"sumEqualXIsFine", opAdd, {4, 2, 4, 5}, false},
                      PoseCase{"differenceOppositeYIsFine", opSub, {4, -2, 3, 2}, false},
                      PoseCase{"minusTenHasNoOpposite", opAdd, {-10, -10, -10, -10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoseProblemTest, RedrawsUntilAcceptableWithoutRedrawingTheOperation) {
    // Three rejected draws in a row; the second would be fine for a sum.
    ScriptedSource source(
        Script(opSub, {{1, 1, 1, 1}, {2, 3, -2, 3}, {0, 5, 6, 7}, {-10, 9, 9, -10}}));
    DrillState state;
    PoseProblem(state, source);
    EXPECT_EQ(state.op, opSub);
    EXPECT_EQ(CoefficientsOf(state), (Draw{-10, 9, 9, -10}));
    EXPECT_EQ(source.taken(), 17u);
}

// With one operation asked for, the operation's value is drawn as ever and
// the asked one posed; the coefficients are drawn and rejected by that
// operation's rule.
TEST(PoseProblemTest, AnOperationAskedForIsPosedWhicheverIsDrawn) {
    struct Case {
        Operations ops;
        int drawnOp;
        Draw first;
        int posedOp;
        bool firstRejected;
    };
    const Draw second{5, -3, 2, 7};
    for (const Case& c : std::vector<Case>{
             {Operations::Both, opAdd, {4, 2, 4, 5}, opAdd, false},
             {Operations::Both, opSub, {4, 2, 4, 5}, opSub, true},
             {Operations::SubOnly, opSub, {3, -1, -1, 4}, opSub, false},
             {Operations::SubOnly, opAdd, {3, -1, -1, 4}, opSub, false},
             // Fine for the sum drawn, but not for the difference asked for.
             {Operations::SubOnly, opAdd, {4, 2, 4, 5}, opSub, true},
             {Operations::SubOnly, opAdd, {4, -2, 3, -2}, opSub, true},
             {Operations::AddOnly, opSub, {4, 2, 4, 5}, opAdd, false},
             {Operations::AddOnly, opSub, {4, 2, -4, 5}, opAdd, true},
             {Operations::AddOnly, opAdd, {4, -2, 3, 2}, opAdd, true},
             {Operations::AddOnly, opSub, {0, 2, 3, 4}, opAdd, true},
         }) {
        ScriptedSource source(Script(c.drawnOp, {c.first, second}));
        DrillState state;
        PoseProblem(state, source, c.ops);
        const int asked = static_cast<int>(c.ops);
        EXPECT_EQ(state.op, c.posedOp) << asked << " " << c.drawnOp;
        EXPECT_EQ(CoefficientsOf(state), c.firstRejected ? second : c.first) << asked;
        EXPECT_EQ(source.taken(), c.firstRejected ? 9u : 5u) << asked;
        EXPECT_EQ(state.problemNo, 1);
    }
}

TEST(PoseProblemTest, NumbersProblemsAndStopsAtTheLastNumberTheCounterHolds) {
    DrillState state;
    RandomSource source;
    source.Seed(7);
    PoseProblem(state, source);
    EXPECT_EQ(state.problemNo, 1);
    PoseProblem(state, source);
    EXPECT_EQ(state.problemNo, 2);

    state.problemNo = 32766;
    PoseProblem(state, source);
    EXPECT_EQ(state.problemNo, 32767);
    PoseProblem(state, source);
    EXPECT_EQ(state.problemNo, 32767);
    EXPECT_NE(state.a1 * state.b1 * state.a2 * state.b2, 0.0f) << "a problem is still posed";
}

// The frequency of each value of each coefficient that the acceptance rule
// implies, found by enumerating every draw for both operations.
bool Acceptable(int op, const Draw& d) {
    const auto [a1, b1, a2, b2] = d;
    if (a1 * b1 * a2 * b2 == 0) return false;
    return op == opAdd ? a1 + a2 != 0 && b1 + b2 != 0 : a1 - a2 != 0 && b1 - b2 != 0;
}

std::array<std::map<int, double>, 4> ExpectedFrequencies() {
    std::array<std::map<int, double>, 4> expected;
    for (int op : {opAdd, opSub}) {
        std::array<std::map<int, double>, 4> counts;
        double accepted = 0;
        for (int a1 = -10; a1 <= 9; ++a1)
            for (int b1 = -10; b1 <= 9; ++b1)
                for (int a2 = -10; a2 <= 9; ++a2)
                    for (int b2 = -10; b2 <= 9; ++b2) {
                        const Draw d{a1, b1, a2, b2};
                        if (!Acceptable(op, d)) continue;
                        ++accepted;
                        for (int i = 0; i < 4; ++i) ++counts[i][d[i]];
                    }
        for (int i = 0; i < 4; ++i)
            for (const auto& [value, n] : counts[i]) expected[i][value] += 0.5 * n / accepted;
    }
    return expected;
}

TEST(PoseProblemTest, SeededSeriesFollowsTheFrequenciesTheRulesImply) {
    constexpr int kPoses = 200000;
    RandomSource source;
    source.Seed(20261213);
    DrillState state;
    std::array<std::map<int, int>, 4> seen;
    int sums = 0;
    for (int i = 0; i < kPoses; ++i) {
        PoseProblem(state, source);
        ASSERT_TRUE(state.op == opAdd || state.op == opSub);
        const double x = state.op == opAdd ? state.a1 + state.a2 : state.a1 - state.a2;
        const double y = state.op == opAdd ? state.b1 + state.b2 : state.b1 - state.b2;
        ASSERT_NE(x, 0.0);
        ASSERT_NE(y, 0.0);
        sums += state.op == opAdd;
        const Draw d = CoefficientsOf(state);
        for (int k = 0; k < 4; ++k) ++seen[k][d[k]];
    }
    EXPECT_NEAR(sums / double(kPoses), 0.5, 0.01);

    const auto expected = ExpectedFrequencies();
    EXPECT_GT(expected[0].at(-10), expected[0].at(9)) << "-10 is never rejected by the sum rule";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(seen[k].count(0), 0u);
        EXPECT_EQ(seen[k].count(10), 0u);
        EXPECT_EQ(seen[k].size(), 19u) << "every nonzero value from -10 to 9 occurs";
        double chiSquare = 0;
        for (const auto& [value, p] : expected[k]) {
            const double e = p * kPoses;
            const double o = seen[k].count(value) ? seen[k].at(value) : 0;
            chiSquare += (o - e) * (o - e) / e;
        }
        // 18 degrees of freedom: 60 lies far beyond any honest sample.
        EXPECT_LT(chiSquare, 60.0) << "coefficient " << k;
    }
}

}  // namespace
}  // namespace temarik
