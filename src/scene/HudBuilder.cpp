/*
 * Lays out the in-match interface through UiBuilder and stores in HudParts the pointers that later
 * code needs. Build makes the full-screen pieces first, then passes the same canvas to one private
 * step per group, so creation order also decides what lies over what. Nothing here animates or
 * answers a tap; the code sets positions, colours and starting states. Build appends to the marker
 * list in HudParts, so it expects that list to be empty.
 */
#include "scene/HudBuilder.h"

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameSceneParts.h"
#include "scene/UiBuilder.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Rgba8;
using Platform::SpriteShape;
using Platform::Vec2;
using Platform::Vec3;

namespace {

// Anchors as fractions of the parent, y counted from the bottom; offsets from these three have a
// negative y to come down into the screen.
constexpr Vec2 Top{0.5f, 1.0f};
constexpr Vec2 TopLeft{0.0f, 1.0f};
constexpr Vec2 TopRight{1.0f, 1.0f};

} // namespace

void HudBuilder::Build(UiBuilder& ui, Object& canvas, HudParts& parts) {
    // Black, clear until a set-up fades it to 20 %; it never takes a tap.
    parts.levelBarsFadeImage =
        &ui.Image("levelBarsFadeImage", canvas, UiBuilder::Stretch(), Rgba8(0, 0, 0, 0));
    parts.levelBarsFadeImage->catchesTaps = false;

    // The whole screen answers the serve tap, under the HUD's own buttons.
    Platform::Image& catcher =
        ui.Image("firstInteractionButton", canvas, UiBuilder::Stretch(), Rgba8(255, 255, 255, 0));
    // The image is drawn at alpha 0 yet still catches taps, which its button depends on; the
    // backdrop above has that turned off.
    ui.ButtonOn(catcher);
    parts.firstInteractionButton = &catcher.GetObject();
    // Kept inactive until a serve is awaited, because an active catcher would take taps meant for
    // whatever lies beneath it.
    parts.firstInteractionButton->SetActive(false);

    parts.tapToServeText =
        &ui.OutlinedLabel("tapToServeText", canvas, UiBuilder::Centred({0.0f, -560.0f}, {960.0f, 140.0f}),
                          "TAP TO SERVE", 100.0f, Rgba8(255, 255, 255));
    parts.tapToServeText->SetAlpha(0.0f);

    BuildLevelsBar(ui, canvas, parts);
    BuildCurrencyCounter(ui, canvas, parts);
    BuildSettingsButton(ui, canvas, parts);
}

void HudBuilder::BuildLevelsBar(UiBuilder& ui, Object& canvas, HudParts& parts) {
    Platform::RectTransform& root =
        ui.Rect("levelsBarRoot", canvas, UiBuilder::At(Top, {0.0f, -360.0f}, {720.0f, 150.0f}));
    // Children are placed in this rect's own units, so scale 0 hides the whole bar without
    // disturbing the positions set below.
    root.GetObject().SetLocalScale(Vec3(0.0f));
    parts.levelsBarRoot = &root;
    Object& bar = root.GetObject();

    parts.levelsBarLevelText =
        &ui.OutlinedLabel("levelsBarLevelText", bar, UiBuilder::Centred({0.0f, 125.0f}, {900.0f, 100.0f}),
                          "MATCH 1", 80.0f, Rgba8(255, 255, 255));

    Platform::Image& background =
        ui.Image("levelBarBackground", bar, UiBuilder::Centred({0.0f, 0.0f}, {620.0f, 120.0f}),
                 Rgba8(24, 34, 78, 215), SpriteShape::RoundedRect);
    parts.levelBarBackground = background.GetRectTransform();
    // The track joining the five places, and an empty ring at each.
    ui.Image("Track", background.GetObject(), UiBuilder::Centred({1.0f, 0.0f}, {440.0f, 12.0f}),
             Rgba8(255, 255, 255, 90), SpriteShape::RoundedRect);
    // A ring of 58 nearly matches a marker at scale 0.22: 260 * 0.22 = 57.2.
    for (int i = 0; i < 5; ++i) {
        ui.Image("Place" + std::to_string(i + 1), background.GetObject(),
                 UiBuilder::Centred({MarkerX[i], 0.0f}, {58.0f, 58.0f}), Rgba8(255, 255, 255, 110),
                 SpriteShape::Circle);
    }

    // Children of the bar, made after the background, so they cover its rings. Entry i of the list
    // belongs to the place at MarkerX[i]; keep that order.
    for (int i = 0; i < 5; ++i) {
        Platform::Image& marker = ui.Image("completedIndicator" + std::to_string(i + 1), bar,
                                           UiBuilder::Centred({MarkerX[i], 0.0f}, MarkerSize),
                                           Rgba8(83, 222, 96), SpriteShape::Circle);
        // Sized from the marker and scaled with it: 260 * 0.62 = 161.2, drawn about 35 wide when
        // the marker is at 0.22.
        ui.Image("Star", marker.GetObject(), UiBuilder::Centred({0.0f, 0.0f}, MarkerSize * 0.62f),
                 Rgba8(255, 255, 255), SpriteShape::Star);
        marker.GetObject().SetLocalScale(Vec3(0.0f));
        parts.completedIndicators.push_back(marker.GetRectTransform());
    }

    // Both sprites are set before the indicator is made, since it takes its first shape from the
    // normal one.
    parts.levelsBarIndicatorNormalSprite = SpriteShape::Circle;
    parts.levelsBarIndicatorBonusSprite = SpriteShape::Star;
    Platform::Image& current =
        ui.Image("levelsBarCurrentLevelIndicator", bar, UiBuilder::Centred({MarkerX[0], 0.0f}, MarkerSize),
                 Rgba8(71, 166, 255), parts.levelsBarIndicatorNormalSprite);
    // 260 * 0.45 = 117, just inside the background's height of 120.
    current.GetObject().SetLocalScale({0.45f, 0.45f, 0.0f});
    parts.levelsBarCurrentLevelIndicator = current.GetRectTransform();
}

void HudBuilder::BuildCurrencyCounter(UiBuilder& ui, Object& canvas, HudParts& parts) {
    Platform::Image& pill =
        ui.Image("currencyCounter", canvas, UiBuilder::At(TopRight, {-205.0f, -110.0f}, CounterSize),
                 Rgba8(0, 0, 0, 120), SpriteShape::RoundedRect);
    pill.catchesTaps = false;
    pill.GetObject().SetLocalScale(Vec3(0.0f));
    parts.currencyCounter = pill.GetRectTransform();
    Platform::Image& coin =
        ui.Image("Coin", pill.GetObject(), UiBuilder::Centred(CounterCoin, {104.0f, 104.0f}),
                 Rgba8(255, 255, 255), SpriteShape::Coin);
    coin.catchesTaps = false;
    // From just right of the coin to the pill's rounded end. A count has no longest text (past the
    // last symbol it is written in full), so a text too long for the room is written smaller.
    constexpr float TextLeft = -25.0f;
    // 400 * 0.5 - 24 = 176, so the text box is 176 - (-25) = 201 wide and centred at 75.5. The
    // coin ends at -87 + 52 = -35, which leaves a gap of 10.
    constexpr float TextRight = CounterSize.x * 0.5f - 24.0f;
    parts.currencyText = &ui.OutlinedLabel(
        "currencyText", pill.GetObject(),
        UiBuilder::Centred({(TextLeft + TextRight) * 0.5f, 0.0f}, {TextRight - TextLeft, 100.0f}), "0", 78.0f,
        Rgba8(255, 232, 92));
    // Left alignment keeps the first digit beside the coin however long the count grows.
    parts.currencyText->alignment = Platform::TextAlignment::Left;
    parts.currencyText->shrinkToFit = true;
}

void HudBuilder::BuildSettingsButton(UiBuilder& ui, Object& canvas, HudParts& parts) {
    Platform::Image& face =
        ui.Image("settingsButton", canvas, UiBuilder::At(TopLeft, {105.0f, -105.0f}, {130.0f, 130.0f}),
                 Rgba8(255, 255, 255), SpriteShape::RoundedRect);
    ui.ButtonOn(face);
    parts.settingsButton = face.GetRectTransform();
    // A gear: four bars crossing make eight teeth round a ring, a hole in the middle.
    Object& gear = face.GetObject();
    const Platform::Vec4 ink = Rgba8(58, 70, 120);
    // The bars turn by 0, 45, 90 and 135 degrees. Each reaches 46 from the centre and the ring 35,
    // so a tooth stands out by 11.
    for (int tooth = 0; tooth < 4; ++tooth) {
        Platform::Image& bar =
            ui.Image("Tooth" + std::to_string(tooth), gear, UiBuilder::Centred({0.0f, 0.0f}, {22.0f, 92.0f}),
                     ink, SpriteShape::RoundedRect);
        bar.GetObject().SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(tooth)});
    }
    ui.Image("Ring", gear, UiBuilder::Centred({0.0f, 0.0f}, {70.0f, 70.0f}), ink, SpriteShape::Circle);
    // Not a real opening: it is painted in the button face's white, so the two colours must change
    // together.
    ui.Image("Hole", gear, UiBuilder::Centred({0.0f, 0.0f}, {30.0f, 30.0f}), Rgba8(255, 255, 255),
             SpriteShape::Circle);
}

} // namespace Project::Scripts
