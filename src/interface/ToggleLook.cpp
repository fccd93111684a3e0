#include "interface/ToggleLook.h"

#include "platform/ui/Graphic.h"

namespace Project::Scripts {

using Platform::Rgba8;

const ToggleLook& ToggleLook::Of(bool on) {
    // Made on first use: the scene builders read these while other files' constants are still
    // being made.
    static const ToggleLook On{
        Rgba8(192, 255, 224), Rgba8(55, 255, 155), {-80.0f, 0.0f}, "ON", {45.0f, -10.5f}};
    static const ToggleLook Off{
        Rgba8(255, 206, 194), Rgba8(255, 84, 54), {80.0f, 0.0f}, "OFF", {-45.0f, -10.5f}};
    return on ? On : Off;
}

} // namespace Project::Scripts
