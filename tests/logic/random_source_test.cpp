#include "random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace temarik {
namespace {

std::vector<float> Series(RandomSource& source, int n) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i) values.push_back(source.NextUniform());
    return values;
}

TEST(RandomSourceTest, ValuesStayInTheHalfOpenUnitInterval) {
    RandomSource source;
    source.Seed(1);
    float low = 1, high = 0;
    double sum = 0;
    constexpr int kDraws = 1000000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = source.NextUniform();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, 1e-4f);
    EXPECT_GT(high, 1.0f - 1e-4f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.002);
}

TEST(RandomSourceTest, SameSeedRepeatsAndClockSeedsDiffer) {
    RandomSource a, b;
    a.Seed(42);
    b.Seed(42);
    EXPECT_EQ(Series(a, 16), Series(b, 16));

    a.SeedFromClock();
    b.SeedFromClock();
    EXPECT_NE(Series(a, 16), Series(b, 16)) << "two runs started at once still differ";
}

}  // namespace
}  // namespace temarik
