#pragma once
// The head-up display on the game's canvas: the dim backdrop, the full-screen catcher of the serve
// tap, the tap prompt, the levels bar with its five match markers, the coin counter and the settings
// button. Hidden parts wait at the scale or alpha the game's operations start them from.

#include "platform/core/Math.h"

namespace Platform {
class Object;
}

namespace Project::Scripts {

class UiBuilder;
struct HudParts;

class HudBuilder {
public:
    // The levels bar's markers, x in the bar's own space (the steps are 110, 108, 110, 110).
    static constexpr float MarkerX[5] = {-218.0f, -108.0f, 0.0f, 110.0f, 220.0f};
    static constexpr Platform::Vec2 MarkerSize{260.0f, 260.0f}; // shown at 0.22 to 0.45 of this
    // The reward coins fly to (-87, 0) of the counter: its coin sits there.
    static constexpr Platform::Vec2 CounterCoin{-87.0f, 0.0f};
    static constexpr Platform::Vec2 CounterSize{400.0f, 120.0f};

    static void Build(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);

private:
    static void BuildLevelsBar(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildCurrencyCounter(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildSettingsButton(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
};

} // namespace Project::Scripts
