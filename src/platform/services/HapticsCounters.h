/*
 * Keeps one running count per kind of pulse; Add raises the one its argument names, and Of and
 * Total read them back. Nothing here resets or lowers a count.
 */
#pragma once
// Pulses sent since start, by kind: what a state snapshot reports as `haptics`.

#include "platform/services/HapticPulse.h"

#include <cstdint>

namespace Platform {

struct HapticsCounters {
    int64_t light = 0;
    int64_t medium = 0;
    int64_t heavy = 0;
    int64_t transient = 0;

    // A new kind of pulse needs a field and a case here and in Of, and a term in Total.
    void Add(HapticPulse pulse) {
        switch (pulse) {
        case HapticPulse::Light:
            ++light;
            break;
        case HapticPulse::Medium:
            ++medium;
            break;
        case HapticPulse::Heavy:
            ++heavy;
            break;
        case HapticPulse::Transient:
            ++transient;
            break;
        }
    }
    int64_t Of(HapticPulse pulse) const {
        switch (pulse) {
        case HapticPulse::Light:
            return light;
        case HapticPulse::Medium:
            return medium;
        case HapticPulse::Heavy:
            return heavy;
        case HapticPulse::Transient:
            return transient;
        }
        return 0;
    }
    // Two light pulses and one transient give 2 + 0 + 0 + 1 = 3.
    int64_t Total() const { return light + medium + heavy + transient; }
    friend bool operator==(const HapticsCounters&, const HapticsCounters&) = default;
};

} // namespace Platform
