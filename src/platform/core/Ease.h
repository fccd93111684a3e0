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

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

} // namespace Platform
