#pragma once
// Counts the pulses that pass through it on their way to the real haptics, so the count a snapshot
// reports is the same whichever device (or none) is behind it.

#include "platform/services/HapticsCounters.h"
#include "platform/services/IHaptics.h"

namespace Platform {

class CountingHaptics final : public IHaptics {
public:
    // With no device, pulses are counted and go nowhere.
    explicit CountingHaptics(IHaptics* device = nullptr) : _device(device) {}

    void SetDevice(IHaptics* device) { _device = device; }
    IHaptics* Device() const { return _device; }

    void LightImpact() override;
    void MediumImpact() override;
    void HeavyImpact() override;
    void Transient(float intensity, float sharpness) override;
    void SetStrength(float strength) override;
    float Strength() const { return _strength; }

    const HapticsCounters& Counters() const { return _counters; }
    // The last transient pulse's, 0 before the first.
    float LastIntensity() const { return _lastIntensity; }
    float LastSharpness() const { return _lastSharpness; }

private:
    IHaptics* _device;
    HapticsCounters _counters;
    float _lastIntensity = 0.0f;
    float _lastSharpness = 0.0f;
    float _strength = 1.0f;
};

} // namespace Platform
