/*
 * Records each haptic call first and then passes it to the device if one is set, so the counters
 * hold what was asked for, not what a device played.
 */
#include "platform/services/CountingHaptics.h"

namespace Platform {

void CountingHaptics::LightImpact() {
    _counters.Add(HapticPulse::Light);
    if (_device) {
        _device->LightImpact();
    }
}

void CountingHaptics::MediumImpact() {
    _counters.Add(HapticPulse::Medium);
    if (_device) {
        _device->MediumImpact();
    }
}

void CountingHaptics::HeavyImpact() {
    _counters.Add(HapticPulse::Heavy);
    if (_device) {
        _device->HeavyImpact();
    }
}

// Both values are kept and forwarded as given, neither clamped nor scaled by _strength.
void CountingHaptics::Transient(float intensity, float sharpness) {
    _counters.Add(HapticPulse::Transient);
    _lastIntensity = intensity;
    _lastSharpness = sharpness;
    if (_device) {
        _device->Transient(intensity, sharpness);
    }
}

void CountingHaptics::SetStrength(float strength) {
    _strength = strength;
    if (_device) {
        _device->SetStrength(strength);
    }
}

} // namespace Platform
