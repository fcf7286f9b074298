// The run-time library's generator behind RandomInt and RandomReal.
#include "app/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// Runs first in this program's fresh process: the generator has never been drawn.
TEST(Random, FirstValuesAreTheRunTimeLibrarysUnseededSequence)
{
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RandomInt(0, 32768), expected[i]) << "value " << i;
}

TEST(Random, IntStaysInItsHalfOpenRange)
{
    const struct {
        int low, high;
    } cases[] = {{0, 4}, {2, 15}, {0, 800}, {-10, -5}, {100, 101}};
    for (const auto& c : cases) {
        int seenLow = 0, seenLast = 0;
        for (int i = 0; i < 20000; ++i) {
            const int v = RandomInt(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LT(v, c.high) << "high itself never comes";
            seenLow += v == c.low;
            seenLast += v == c.high - 1;
        }
        EXPECT_GT(seenLow, 0) << c.low << ".." << c.high;
        EXPECT_GT(seenLast, 0) << c.low << ".." << c.high;
    }
}

TEST(Random, IntOfAWideSpanReachesOnly32768Values)
{
    int highest = 0;
    for (int i = 0; i < 200000; ++i) highest = std::max(highest, RandomInt(1000, 1000000));
    EXPECT_EQ(highest, 1000 + 32767);
}

// high - low beyond 32 bits: the span is taken in 64 bits, so the values still run from low up
// (in 32 bits it would overflow: undefined, and in practice always low).
TEST(Random, IntOfASpanBeyond32BitsStillSpreads)
{
    const struct {
        int low, high;
    } cases[] = {{INT_MIN, INT_MAX}, {-2000000000, 2000000000}, {INT_MIN, 1}, {-1, INT_MAX}};
    for (const auto& c : cases) {
        int highest = c.low;
        for (int i = 0; i < 200000; ++i) {
            const int v = RandomInt(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LE(static_cast<long long>(v), static_cast<long long>(c.low) + 32767)
                << c.low << ".." << c.high;
            highest = std::max(highest, v);
        }
        EXPECT_EQ(static_cast<long long>(highest), static_cast<long long>(c.low) + 32767)
            << c.low << ".." << c.high;
    }
}

TEST(Random, RealReachesBothEnds)
{
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 1000000 && !(sawLow && sawHigh); ++i) {
        const double v = RandomReal(0.0, 1.0);
        ASSERT_GE(v, 0.0);
        ASSERT_LE(v, 1.0);
        sawLow = sawLow || v == 0.0;
        sawHigh = sawHigh || v == 1.0;
    }
    EXPECT_TRUE(sawLow) << "a generator value of 0 gives low";
    EXPECT_TRUE(sawHigh) << "a generator value of 32767 gives high exactly";
    const double v = RandomReal(-2.0, 2.0);
    EXPECT_GE(v, -2.0);
    EXPECT_LE(v, 2.0);
}

}  // namespace
