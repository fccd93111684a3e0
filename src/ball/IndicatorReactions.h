#pragma once
// What a hit-zone indicator calls on its character, bound when the scene is wired: the swing of
// the racket zone, the strike of the body zone and the dodge of the side zones. Each is bound to an
// operation by name, so a renamed operation stops the build rather than the reports. An unbound
// reaction does nothing.

#include "platform/core/Callback.h"

namespace Project::Scripts {

struct IndicatorReactions {
    Platform::Callback hitBall;
    Platform::Callback struck;
    Platform::Callback dodged;
};

} // namespace Project::Scripts
