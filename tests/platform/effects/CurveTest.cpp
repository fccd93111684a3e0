/*
 * Checks the two keyed tables that effects sample over time: keys may arrive in any order, values
 * between two keys blend linearly, times outside the keys hold the nearest end, and an empty table
 * gives one in every lane.
 */
#include "platform/effects/ColorGradient.h"
#include "platform/effects/FloatCurve.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(CurveTest, CurvesInterpolateSortedKeysAndHoldTheirEnds) {
    // Keys given out of order, as a hand-written table might.
    FloatCurve curve{{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 3.0f}};
    struct Case {
        float time;
        float expected;
    };
    for (Case c : {Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{0.25f, 2.0f}, Case{0.5f, 3.0f},
                   Case{0.75f, 1.5f}, Case{1.0f, 0.0f}, Case{2.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "at " << c.time;
    }
    EXPECT_FLOAT_EQ(FloatCurve().Evaluate(0.3f), 1.0f) << "an empty curve leaves what it scales";
}

TEST(CurveTest, GradientsBlendEveryLaneAndHoldTheirEnds) {
    // The keys sit at 0.2 and 0.8, so 0.5 is halfway, (0.5 - 0.2) / 0.6, and red, blue and alpha
    // all meet at 0.5.
    ColorGradient gradient{{0.8f, Vec4(0.0f, 0.0f, 1.0f, 0.0f)}, {0.2f, Vec4(1.0f, 0.0f, 0.0f, 1.0f)}};
    EXPECT_EQ(gradient.Evaluate(0.0f), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(gradient.Evaluate(1.0f), Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    Vec4 middle = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    EXPECT_EQ(ColorGradient().Evaluate(0.5f), Vec4(1.0f));
}

} // namespace
