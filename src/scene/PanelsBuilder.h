#pragma once
// The screens over the head-up display, in draw order: the level-over screen (its parts waiting off
// screen), the two settings panels, the fade image, and the all-levels-completed panel, which must
// show over the dark fade. A panel is a full-screen dimmer whose first child, at scale 0, holds its
// card; panels start hidden.

#include "platform/core/Math.h"

namespace Platform {
class Object;
}

namespace Project::Scripts {

class UiBuilder;
struct HudParts;

class PanelsBuilder {
public:
    // Anchored y of the level-over parts while hidden: the bar above the top edge (a top anchor), the
    // two buttons below the bottom edge (bottom anchors).
    static constexpr float HiddenBarY = 300.0f;
    static constexpr float HiddenNormalButtonY = -340.0f;
    static constexpr float HiddenDoubleButtonY = -140.0f;
    static constexpr float DoubleButtonScale = 1.45f; // where the screen's close leaves it
    // The title bar's size, and how far its top edge hangs below its anchored place.
    static constexpr Platform::Vec2 TitleBarSize{920.0f, 160.0f};
    static constexpr float TitleBarDrop = 30.0f;
    // The coin display, from the canvas centre.
    static constexpr Platform::Vec2 CoinDisplayPosition{0.0f, -380.0f};
    static constexpr Platform::Vec2 CoinDisplaySize{600.0f, 200.0f};

    static void Build(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);

private:
    static void BuildLevelOver(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildSettingsPanel(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildVibrationOnlyPanel(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildMorePanel(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
    static void BuildLevelCompletedPanel(UiBuilder& ui, Platform::Object& canvas, HudParts& parts);
};

} // namespace Project::Scripts
