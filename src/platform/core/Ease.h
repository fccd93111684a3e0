#pragma once
// Easing curves of tweens: each maps progress in [0, 1] to eased progress, 0 at 0 and 1 at 1 exactly.
// Back and Elastic overshoot outside [0, 1] between the ends.

#include <cstdint>

namespace Platform {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace Detail {
// The curves that need <cmath>: Sine, Expo, Circ, Elastic and Bounce, for t inside (0, 1).
float EvaluateCurve(Ease ease, float t);
} // namespace Detail

// t is clamped to [0, 1]. The polynomial curves are inline so that the tween loop pays no call
// for them.
inline float Evaluate(Ease ease, float t) {
    constexpr float BackOvershoot = 1.70158f;                    // about 10 % overshoot
    constexpr float BackOvershootInOut = BackOvershoot * 1.525f; // the same overshoot on each half
    // The ends are exact for every curve so that a finished tween lands on its value.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // The default ease of tweens first, ahead of the jump table.
    if (ease == Ease::OutQuad) {
        return t * (2.0f - t);
    }
    float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InBack:
        return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::OutBack:
        return 1.0f + u * u * (BackOvershoot - (BackOvershoot + 1.0f) * u);
    case Ease::InOutBack: {
        constexpr float C = BackOvershootInOut;
        float s = 2.0f * t;
        if (t < 0.5f) {
            return 0.5f * s * s * ((C + 1.0f) * s - C);
        }
        s -= 2.0f;
        return 0.5f * (s * s * ((C + 1.0f) * s + C) + 2.0f);
    }
    default:
        return Detail::EvaluateCurve(ease, t);
    }
}

} // namespace Platform
