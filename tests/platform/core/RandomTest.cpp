/*
 * Draws from seeded generators and checks two promises: a range includes both of its bounds, and
 * equal seeds give equal sequences. Fixed seeds make each run repeat the same draws.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>
#include <set>

using Platform::Random;

namespace {

TEST(RandomTest, IntegerRangesIncludeBothEnds) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {-400, 399}, {-2, 1}, {5, 5}, {INT32_MIN, INT32_MAX}};
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        // The span is widened before subtracting, since INT32_MAX - INT32_MIN does not fit an int.
        // Only narrow cases expect full coverage: the widest, -400 to 399, has 800 values for
        // 20000 draws.
        if (static_cast<long long>(c.max) - c.min < 1000) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min + 1)) << "every value comes up";
        }
    }
}

TEST(RandomTest, FloatRangesStayInsideAndReachTheirEnds) {
    Random random(11);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float value = random.Range(0.0f, 0.6f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 0.6f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // 0.001 is 1/600 of the span, so even draws land there about 333 times.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.599f);
}

TEST(RandomTest, ASeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        differs |= x != c.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);
}

} // namespace
