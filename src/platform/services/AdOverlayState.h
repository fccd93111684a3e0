#pragma once
// What the ads stand-in's full-screen overlay shows: the renderer draws the countdown and the UI
// offers the skip button from this.

#include <string>

namespace Platform {

struct AdOverlayState {
    bool showing = false;
    std::string placementId;
    float secondsLeft = 0.0f; // of the countdown, unscaled
    bool skipAvailable = false;
};

} // namespace Platform
