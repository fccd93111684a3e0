#pragma once
// How a settings switch looks on and off, the same on both settings pages: the track, the knob
// and where it sits, and the label ("ON" or "OFF") written in the knob's colour. The panels are
// built looking on; start-up redraws each from its setting.

#include "platform/core/Math.h"

namespace Project::Scripts {

struct ToggleLook {
    static constexpr float SlideTime = 0.12f; // seconds for the knob to cross over

    static const ToggleLook& Of(bool on);

    Platform::Vec4 track;
    Platform::Vec4 knob; // and the label
    Platform::Vec2 knobPosition;
    const char* text;
    Platform::Vec2 labelPosition;
};

} // namespace Project::Scripts
