/*
 * Records a transient's count and values together, and clears both at once for a fresh start.
 */
#include "platform/services/RecordingHaptics.h"

namespace Platform {

void RecordingHaptics::Transient(float intensity, float sharpness) {
    _counters.Add(HapticPulse::Transient);
    _lastTransient = TransientValues{intensity, sharpness};
}

void RecordingHaptics::Clear() {
    _counters = {};
    _lastTransient.reset();
}

} // namespace Platform
