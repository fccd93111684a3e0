#pragma once
// Scaled and unscaled game time. Only the engine's frame loop advances it; the game sets
// timeScale and fixedDeltaTime (the camera director's slow motion).

#include <cstdint>

namespace Platform {

struct Time {
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    // Longest stretch of scaled time one frame may simulate, so a stall does not spiral.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    float timeScale = 1.0f;
    float fixedDeltaTime = DefaultFixedDeltaTime;

    double time = 0.0;         // scaled seconds since start
    double unscaledTime = 0.0; // real seconds since start
    double fixedTime = 0.0;    // scaled time of the last fixed step
    float deltaTime = 0.0f;    // scaled length of this frame
    float unscaledDeltaTime = 0.0f;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

} // namespace Platform
