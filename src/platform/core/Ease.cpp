/*
 * Computes the easing curves that need maths functions, plus the bounce pieces. Evaluate handles t
 * at or beyond the ends first, which matters because some formulas miss them: InExpo tends to
 * about 0.001 at 0, not 0.
 */
#include "platform/core/Ease.h"

#include "platform/core/Assert.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float ElasticPeriod = 2.0f * Pi / 3.0f;
constexpr float ElasticPeriodInOut = 2.0f * Pi / 4.5f;

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 after the first. At
// t = 1/2.75 the first gives 1; the second is then 0.5/2.75 from its centre and gives 0.25 + 0.75,
// also 1.
float OutBounce(float t) {
    constexpr float Strength = 7.5625f;
    constexpr float Span = 2.75f;
    if (t < 1.0f / Span) {
        return Strength * t * t;
    }
    if (t < 2.0f / Span) {
        t -= 1.5f / Span;
        return Strength * t * t + 0.75f;
    }
    if (t < 2.5f / Span) {
        t -= 2.25f / Span;
        return Strength * t * t + 0.9375f;
    }
    t -= 2.625f / Span;
    return Strength * t * t + 0.984375f;
}

} // namespace

float Detail::EvaluateCurve(Ease ease, float t) {
    switch (ease) {
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * Pi));
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(t * (2.0f - t));
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (1.0f + std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)));
    case Ease::InElastic:
        // The phase offset makes the sine -1 at t = 1, so the curve arrives at exactly 1 in
        // theory.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ElasticPeriod);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ElasticPeriod) + 1.0f;
    case Ease::InOutElastic: {
        // At t = 0.5 the wave is -1, so both halves give 0.5 and join without a jump.
        float wave = std::sin((20.0f * t - 11.125f) * ElasticPeriodInOut);
        return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave
                        : 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
    }
    case Ease::InBounce:
        // An ease-in is the ease-out turned about the centre: time and value are both reversed.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    default:
        break;
    }
    PLATFORM_ASSERT(false, "unknown ease");
    // Reached only if the assert handler returns; progress then stays linear.
    return t;
}

} // namespace Platform
