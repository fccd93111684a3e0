#pragma once
// The haptics test double: counts every pulse by kind and keeps the last transient's values.

#include "platform/services/HapticsCounters.h"
#include "platform/services/IHaptics.h"

#include <optional>

namespace Platform {

class RecordingHaptics final : public IHaptics {
public:
    struct TransientValues {
        float intensity = 0.0f;
        float sharpness = 0.0f;
    };

    void LightImpact() override { _counters.Add(HapticPulse::Light); }
    void MediumImpact() override { _counters.Add(HapticPulse::Medium); }
    void HeavyImpact() override { _counters.Add(HapticPulse::Heavy); }
    void Transient(float intensity, float sharpness) override;
    void SetStrength(float strength) override { _strength = strength; }
    float Strength() const { return _strength; }

    const HapticsCounters& Counters() const { return _counters; }
    // Empty until the first transient pulse.
    const std::optional<TransientValues>& LastTransient() const { return _lastTransient; }
    void Clear();

private:
    HapticsCounters _counters;
    std::optional<TransientValues> _lastTransient;
    float _strength = 1.0f;
};

} // namespace Platform
