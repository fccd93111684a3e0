#pragma once
// The kinds of haptic pulse the device offers: three predefined impacts and a free transient.

#include <cstdint>
#include <string_view>

namespace Platform {

enum class HapticPulse : uint8_t { Light, Medium, Heavy, Transient };

constexpr std::string_view HapticPulseName(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Light:
        return "light";
    case HapticPulse::Medium:
        return "medium";
    case HapticPulse::Heavy:
        return "heavy";
    case HapticPulse::Transient:
        return "transient";
    }
    return "unknown";
}

} // namespace Platform
