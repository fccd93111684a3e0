// Easing curves: exact ends, the relations between the in, out and in-out forms of each family,
// and a few values worked out by hand.

#include "platform/core/Ease.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using Platform::Ease;
using Platform::Evaluate;

// Allows for float rounding where two different formulas should agree. The ends are compared
// exactly instead.
constexpr float Tolerance = 1e-5f;

struct Family {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    // Set for the curves that leave the range 0 to 1 on their way. It lifts the check on joined
    // halves and turns the range check round.
    bool overshoots;
};
// GoogleTest finds this through the namespace of Family, so the two must stay together. Without it
// a failure would show the parameter as raw bytes.
void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

const Family Families[] = {
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false},
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, false},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, false},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false},
};

class EaseFamilyTest : public ::testing::TestWithParam<Family> {};

TEST_P(EaseFamilyTest, OutMirrorsInAndInOutJoinsTheirHalves) {
    const Family& family = GetParam();
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        // Out is In turned by half a circle. For Quad at t = 0.25, Out gives 1 - 0.75 * 0.75 =
        // 0.4375, and 1 - In(0.75) = 1 - 0.5625 is the same.
        EXPECT_NEAR(Evaluate(family.out, t), 1.0f - Evaluate(family.in, 1.0f - t), Tolerance) << "t = " << t;
        float inOut = Evaluate(family.inOut, t);
        // Each half is a single form at double speed and half height. For Quad, t = 0.25 gives 0.5
        // * In(0.5) = 0.125, and t = 0.75 gives 0.5 + 0.5 * Out(0.5) = 0.875. At t = 0.5 the
        // second branch applies, and Out(0) = 0 leaves exactly 0.5.
        float halves = t < 0.5f ? 0.5f * Evaluate(family.in, 2.0f * t)
                                : 0.5f + 0.5f * Evaluate(family.out, 2.0f * t - 1.0f);
        // Back and Elastic stretch their in-out halves differently from the single forms.
        if (!family.overshoots) {
            EXPECT_NEAR(inOut, halves, Tolerance) << "t = " << t;
        }
    }
}

TEST_P(EaseFamilyTest, EndsAreExact) {
    const Family& family = GetParam();
    for (Ease ease : {family.in, family.out, family.inOut}) {
        // No tolerance here. The bare power formula of Expo gives 2^-10, about 0.001, at t = 0, so
        // such a curve needs its ends handled apart.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

TEST_P(EaseFamilyTest, StaysWithinItsEndsUnlessItOvershoots) {
    const Family& family = GetParam();
    // Starting from the ends means the extremes can only move outwards. They are pooled over the
    // three forms, so an overshooting family passes when some form dips below 0 and some form
    // rises above 1.
    float lowest = 0.0f;
    float highest = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        for (Ease ease : {family.in, family.out, family.inOut}) {
            lowest = std::min(lowest, Evaluate(ease, t));
            highest = std::max(highest, Evaluate(ease, t));
        }
    }
    if (family.overshoots) {
        EXPECT_LT(lowest, -0.05f);
        EXPECT_GT(highest, 1.05f);
    } else {
        EXPECT_GE(lowest, -1e-6f);
        EXPECT_LE(highest, 1.0f + 1e-6f);
    }
}

// The family name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Families, EaseFamilyTest, ::testing::ValuesIn(Families),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EaseTest, SmoothFamiliesRiseSteadily) {
    // Back, Elastic and Bounce cannot join this list, because they turn back on their way.
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine,
                      Ease::InExpo, Ease::OutExpo, Ease::InCirc, Ease::OutCirc}) {
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            float value = Evaluate(ease, static_cast<float>(i) / 200.0f);
            // Equal neighbours are allowed: near a flat end two steps can round to the same float.
            EXPECT_GE(value, previous) << "ease " << static_cast<int>(ease) << " at step " << i;
            previous = value;
        }
    }
}

TEST(EaseTest, ValuesWorkedOutByHand) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // These anchor the curves themselves, since a family that is wrong in a consistent way would
    // still pass the relations above. InExpo at 0.5 is 2^-5 = 1/32. InBack at 0.5 is 0.3377 -
    // 0.4254, about -0.088, which is below its start.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InBack, 0.5f, 0.125f * 2.70158f - 0.25f * 1.70158f},
        {Ease::OutBack, 0.5f, 1.0f - (0.125f * 2.70158f - 0.25f * 1.70158f)},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, Tolerance) << "ease " << static_cast<int>(c.ease);
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (int i = 0; i < Platform::EaseCount; ++i) {
        // The cast relies on the enumerators running from 0 to EaseCount - 1 without gaps.
        Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

} // namespace
