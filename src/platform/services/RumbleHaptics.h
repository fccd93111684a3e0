#pragma once
// Desktop haptics: each pulse becomes one burst of a gamepad's rumble, when a pad is connected;
// otherwise (or before the window supplies its rumble) a pulse does nothing.
//
// Impacts grow in strength and length from light to heavy, so they stay tellable apart by hand.
// A transient's strength is its intensity; sharpness has no counterpart on a pad's motors and is
// dropped. The transient's burst lasts one default fixed step, so the pulse asked for on every step
// of a walk runs as one continuous hum.

#include "platform/services/HapticPulse.h"
#include "platform/services/IHaptics.h"
#include "platform/services/IRumble.h"

namespace Platform {

class RumbleHaptics final : public IHaptics {
public:
    static constexpr RumbleRequest LightRumble{0.25f, 30};
    static constexpr RumbleRequest MediumRumble{0.55f, 60};
    static constexpr RumbleRequest HeavyRumble{1.0f, 150};
    static constexpr uint32_t TransientMs = 20;

    explicit RumbleHaptics(IRumble* rumble = nullptr) : _rumble(rumble) {}

    void SetRumble(IRumble* rumble) { _rumble = rumble; }
    IRumble* Rumble() const { return _rumble; }

    // The burst for a pulse; `intensity` counts only for the transient.
    static RumbleRequest RequestFor(HapticPulse pulse, float intensity = 1.0f);

    void LightImpact() override { Send(RequestFor(HapticPulse::Light)); }
    void MediumImpact() override { Send(RequestFor(HapticPulse::Medium)); }
    void HeavyImpact() override { Send(RequestFor(HapticPulse::Heavy)); }
    void Transient(float intensity, float sharpness) override;
    // Scales every burst's strength; a burst scaled to nothing is not sent.
    void SetStrength(float strength) override;
    float Strength() const { return _strength; }

private:
    void Send(const RumbleRequest& request);

    IRumble* _rumble;
    float _strength = 1.0f;
};

} // namespace Platform
