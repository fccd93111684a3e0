/*
 * Turns haptic pulses into gamepad rumble requests. A request is chosen by pulse kind, scaled by
 * the current strength, then sent at once or dropped; nothing is queued for a pad that connects
 * later.
 */
#include "platform/services/RumbleHaptics.h"

#include <algorithm>
#include <cmath>

namespace Platform {

RumbleRequest RumbleHaptics::RequestFor(HapticPulse pulse, float intensity) {
    switch (pulse) {
    case HapticPulse::Light:
        return LightRumble;
    case HapticPulse::Medium:
        return MediumRumble;
    case HapticPulse::Heavy:
        return HeavyRumble;
    case HapticPulse::Transient:
        // NaN must not reach the motors.
        return {std::isnan(intensity) ? 0.0f : std::clamp(intensity, 0.0f, 1.0f), TransientMs};
    }
    return {};
}

void RumbleHaptics::Transient(float intensity, float sharpness) {
    (void)sharpness;
    Send(RequestFor(HapticPulse::Transient, intensity));
}

void RumbleHaptics::SetStrength(float strength) {
    // NaN is tested first because std::clamp would return it unchanged.
    _strength = std::isnan(strength) ? 0.0f : std::clamp(strength, 0.0f, 1.0f);
}

void RumbleHaptics::Send(const RumbleRequest& request) {
    RumbleRequest scaled = request;
    scaled.strength *= _strength;
    // A silent pulse stops here, since sending it would replace a rumble still running.
    if (scaled.strength <= 0.0f || _rumble == nullptr || !_rumble->IsConnected()) {
        return;
    }
    _rumble->Rumble(scaled);
}

} // namespace Platform
