/*
 * Builds the end-of-match screen, the settings panels, the fade and the final panel, and leaves
 * pointers to their movable or tappable parts in HudParts. Small helpers make the repeated pieces
 * (dimmer with card, header, toggle row, slider, choice), and each Build step stacks them at fixed
 * heights measured from the card's centre. Most parts start hidden by being inactive, clear, at
 * scale 0 or at a hidden position. The order in Build matters twice: later children cover earlier
 * ones, and the MORE page reads pointers that the two settings panels stored.
 */
#include "scene/PanelsBuilder.h"

#include "interface/MoreSettingsPanel.h"
#include "interface/ToggleLook.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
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
using Platform::Vec4;

namespace {

constexpr Vec2 Top{0.5f, 1.0f};
constexpr Vec2 Bottom{0.5f, 0.0f};
const Vec4 Ink = Rgba8(40, 48, 92);
const Vec4 CardColour = Rgba8(255, 255, 255);
const Vec4 HeaderColour = Rgba8(255, 186, 48);
const Vec4 MoreColour = Rgba8(83, 160, 255);

// The panels start drawn as a toggle looks on; start-up redraws them.
const Vec4 OnTrack = ToggleLook::Of(true).track;
// This colour also serves the toggles' text and the sliders' fill, and the track's colour serves
// the sliders' minus and plus buttons, so a change to ToggleLook reaches those too.
const Vec4 OnKnob = ToggleLook::Of(true).knob;
const Vec2 OnKnobPosition = ToggleLook::Of(true).knobPosition;
const Vec2 OnLabelPosition = ToggleLook::Of(true).labelPosition;

// A full-screen dimmer, hidden, whose first child is the card, at scale 0 until the panel opens.
Object& Panel(UiBuilder& ui, Object& canvas, const std::string& name, Vec2 cardSize,
              Platform::Image*& panel) {
    // Clear but still catching taps, so while the panel is active its dimmer keeps touches from
    // what lies beneath.
    panel = &ui.Image(name, canvas, UiBuilder::Stretch(), Rgba8(0, 0, 0, 0));
    panel->GetObject().SetActive(false);
    Platform::RectTransform& content =
        ui.Rect("Content", panel->GetObject(), UiBuilder::Centred({0.0f, 0.0f}, cardSize));
    content.GetObject().SetLocalScale(Vec3(0.0f));
    // Made first, so that whatever the caller adds to the returned content is drawn over the card.
    ui.Image("Card", content.GetObject(), UiBuilder::Stretch(), CardColour, SpriteShape::RoundedRect);
    return content.GetObject();
}

void Header(UiBuilder& ui, Object& content, float cardHeight, const std::string& title) {
    // Straddles the card's top edge. For a height of 1080 the centre is at 540 - 20 = 520, so the
    // ribbon spans 445 to 595 and rises 55 above the card.
    Platform::Image& ribbon =
        ui.Image("Header", content, UiBuilder::Centred({0.0f, cardHeight * 0.5f - 20.0f}, {640.0f, 150.0f}),
                 HeaderColour, SpriteShape::RoundedRect);
    ui.OutlinedLabel("Title", ribbon.GetObject(), UiBuilder::Stretch(), title, 84.0f, Rgba8(255, 255, 255));
}

// Returns the rect, not the Button component, because that is what most of the button fields hold;
// the button sits on the same object.
Platform::RectTransform& WideButton(UiBuilder& ui, Object& parent, const std::string& name, Vec2 position,
                                    Vec2 size, Vec4 colour, const std::string& caption) {
    Platform::Image& face =
        ui.Image(name, parent, UiBuilder::Centred(position, size), colour, SpriteShape::RoundedRect);
    ui.ButtonOn(face);
    ui.OutlinedLabel("Caption", face.GetObject(), UiBuilder::Stretch(), caption, 64.0f, Rgba8(255, 255, 255));
    return *face.GetRectTransform();
}

// What a row hands back for HudParts; note is null for a row built without one.
struct ToggleParts {
    Platform::Button* button;
    Platform::Image* knob;
    Platform::RectTransform* label;
    Object* note;
};

// A row: its name at the left, the toggle at the right and, in the toggle's place, the note (if it
// has one) shown when the toggle cannot be used.
ToggleParts ToggleRow(UiBuilder& ui, Object& content, float y, const std::string& title,
                      const std::string& button, const std::string& knob, const std::string& label,
                      const std::string& note, const std::string& noteText) {
    // The title spans -360 to 60 and the toggle 90 to 350, so a longer title has 30 units to spare
    // before it meets the track.
    ui.Label(button + "Title", content, UiBuilder::Centred({-150.0f, y}, {420.0f, 100.0f}), title, 62.0f, Ink,
             Platform::TextAlignment::Left);
    Platform::Image& track = ui.Image(button, content, UiBuilder::Centred({220.0f, y}, {260.0f, 110.0f}),
                                      OnTrack, SpriteShape::RoundedRect);
    // The braces null every pointer. Without them note would hold garbage in a row that has none.
    ToggleParts parts{};
    parts.button = &ui.ButtonOn(track);
    parts.knob = &ui.Image(knob, track.GetObject(), UiBuilder::Centred(OnKnobPosition, {100.0f, 100.0f}),
                           OnKnob, SpriteShape::Knob);
    Platform::TextLabel& text =
        ui.Label(label, track.GetObject(), UiBuilder::Centred(OnLabelPosition, {130.0f, 70.0f}),
                 ToggleLook::Of(true).text, 46.0f, OnKnob);
    parts.label = text.GetRectTransform();
    if (!note.empty()) {
        Platform::TextLabel& noteLabel =
            ui.Label(note, content, UiBuilder::Centred({220.0f, y}, {300.0f, 110.0f}), noteText, 38.0f,
                     Rgba8(150, 150, 165));
        noteLabel.wrap = true;
        // The note is a sibling of the track, not its child, so either can be hidden while the
        // other shows.
        parts.note = &noteLabel.GetObject();
        parts.note->SetActive(false);
    }
    return parts;
}

} // namespace

// Each step adds to the same canvas, so moving a call changes what covers what.
void PanelsBuilder::Build(UiBuilder& ui, Object& canvas, HudParts& parts) {
    BuildLevelOver(ui, canvas, parts);
    BuildSettingsPanel(ui, canvas, parts);
    BuildVibrationOnlyPanel(ui, canvas, parts);
    // Has to follow both settings panels: it copies their panel and MORE button pointers out of
    // parts.
    BuildMorePanel(ui, canvas, parts);

    // Opaque at start: the first set-up fades it out. While shown it catches every touch.
    parts.fadeImage = &ui.Image("fadeImage", canvas, UiBuilder::Stretch(), Rgba8(60, 60, 60));

    // Made after the fade, so it can be seen and tapped even while the fade is opaque.
    BuildLevelCompletedPanel(ui, canvas, parts);
}

void PanelsBuilder::BuildLevelOver(UiBuilder& ui, Object& canvas, HudParts& parts) {
    // A bare rect without an image, left active; its parts are hidden one by one, so each can be
    // brought in on its own.
    Object& screen = ui.Rect("LevelOverScreen", canvas, UiBuilder::Stretch()).GetObject();

    // Child 0 a faint glow, child 1 the amount, child 2 the coin the flying coins start from; all
    // invisible until a won match brings them in. It sits low, between the dancer's feet in the end
    // shot and the double button, which offers to double it.
    Platform::RectTransform& display =
        ui.Rect("levelOverCoinDisplay", screen, UiBuilder::Centred(CoinDisplayPosition, CoinDisplaySize));
    parts.levelOverCoinDisplay = &display;
    ui.Image("Glow", display.GetObject(), UiBuilder::Centred({0.0f, 0.0f}, {CoinDisplaySize.x, 260.0f}),
             Rgba8(255, 240, 150, 0), SpriteShape::Circle)
        .catchesTaps = false;
    Platform::TextLabel& amount =
        ui.OutlinedLabel("Amount", display.GetObject(), UiBuilder::Centred({90.0f, 0.0f}, {360.0f, 160.0f}),
                         "+0", 124.0f, Rgba8(255, 232, 92));
    amount.SetAlpha(0.0f);
    Platform::RectTransform& coin =
        ui.Rect("Coin", display.GetObject(), UiBuilder::Centred({-130.0f, 0.0f}, {170.0f, 170.0f}));
    // The scale is set on an empty rect and the image inside stretches to it, so whatever moves or
    // scales the rect takes the picture along.
    coin.GetObject().SetLocalScale(Vec3(0.0f));
    ui.Image("CoinImage", coin.GetObject(), UiBuilder::Stretch(), Rgba8(255, 255, 255), SpriteShape::Coin)
        .catchesTaps = false;

    Platform::Image& doubleImage = ui.Image(
        "levelOverDoubleButton", screen, UiBuilder::At(Bottom, {0.0f, HiddenDoubleButtonY}, {360.0f, 104.0f}),
        Rgba8(83, 185, 255), SpriteShape::RoundedRect);
    ui.ButtonOn(doubleImage);
    Platform::RectTransform& doubleButton = *doubleImage.GetRectTransform();
    doubleButton.GetObject().SetLocalScale(Vec3(DoubleButtonScale));
    // Child 0 the video sign, child 1 the caption, as the rewarded-video button expects.
    Platform::Image& play =
        ui.Image("VideoSign", doubleButton.GetObject(), UiBuilder::Centred({-110.0f, 0.0f}, {64.0f, 64.0f}),
                 Rgba8(255, 255, 255), SpriteShape::Arrow);
    // A quarter turn lets the arrow shape pass for a play sign.
    play.GetObject().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    ui.OutlinedLabel("Caption", doubleButton.GetObject(), UiBuilder::Centred({40.0f, 0.0f}, {240.0f, 100.0f}),
                     "x2", 66.0f, Rgba8(255, 255, 255));
    parts.levelOverDoubleButton = &doubleButton;

    // Its first child carries its image; the first label below it is the caption.
    Platform::RectTransform& normal =
        ui.Rect("levelOverNormalButton", screen,
                UiBuilder::At(Bottom, {0.0f, HiddenNormalButtonY}, {440.0f, 130.0f}));
    Platform::Image& normalImage = ui.Image("Image", normal.GetObject(), UiBuilder::Stretch(),
                                            Rgba8(255, 140, 56, 0), SpriteShape::RoundedRect);
    // Elsewhere ButtonOn puts the button on the image's own object. Here the image must be a
    // child, so the button is added to the parent and pointed at that image by hand.
    normal.GetObject().AddComponent<Platform::Button>().targetGraphic = &normalImage;
    ui.OutlinedLabel("Caption", normal.GetObject(), UiBuilder::Stretch(), "No thanks", 66.0f,
                     Rgba8(255, 255, 255, 0));
    parts.levelOverNormalButton = &normal;

    // Its first child carries its image; the first label below it is the title. Its pivot, where it
    // is placed and rocks about, hangs a little above it, so that at every bob and rock it stays
    // below the levels bar's markers and above the dancer's head.
    Platform::RectTransform& bar = ui.Rect("levelOverBar", screen,
                                           {.anchorMin = Top,
                                            .anchorMax = Top,
                                            .pivot = {0.5f, 1.0f + TitleBarDrop / TitleBarSize.y},
                                            .anchoredPosition = {0.0f, HiddenBarY},
                                            .sizeDelta = TitleBarSize});
    // Image and title stretch to the bar, so they bob and rock with it as one piece.
    ui.Image("Image", bar.GetObject(), UiBuilder::Stretch(), Rgba8(83, 255, 76), SpriteShape::RoundedRect);
    ui.OutlinedLabel("Title", bar.GetObject(), UiBuilder::Stretch(), "VICTORY", 120.0f, Rgba8(255, 255, 255));
    parts.levelOverBar = &bar;
}

void PanelsBuilder::BuildSettingsPanel(UiBuilder& ui, Object& canvas, HudParts& parts) {
    constexpr Vec2 CardSize{880.0f, 1080.0f};
    Object& content =
        Panel(ui, canvas, "settingsVibrationSoundPanel", CardSize, parts.settingsVibrationSoundPanel);
    Header(ui, content, CardSize.y, "SETTINGS");

    // Rows step down by 180, from 220 to 40 to -140. MORE then spans -235 to -345 and CLOSE -365
    // to -495, which leaves 45 above the card's bottom edge at -540.
    ToggleParts vibration =
        ToggleRow(ui, content, 220.0f, "VIBRATION", "vibrationButton", "vibrationButtonToggle",
                  "vibrationToggleText", "vibrationNotSupportedText", "NOT SUPPORTED");
    parts.vibrationButton = vibration.button;
    parts.vibrationButtonToggle = vibration.knob;
    parts.vibrationToggleText = vibration.label;
    parts.vibrationNotSupportedText = vibration.note;

    // The empty note name makes ToggleRow skip the note, so there is no fourth pointer to store.
    ToggleParts sound =
        ToggleRow(ui, content, 40.0f, "SOUND", "soundButton", "soundButtonToggle", "soundToggleText", "", "");
    parts.soundButton = sound.button;
    parts.soundButtonToggle = sound.knob;
    parts.soundToggleText = sound.label;

    ToggleParts music = ToggleRow(ui, content, -140.0f, "MUSIC", "musicButton", "musicButtonToggle",
                                  "musicToggleText", "musicComingSoonText", "COMING SOON");
    parts.musicButton = music.button;
    parts.musicButtonToggle = music.knob;
    parts.musicToggleText = music.label;
    parts.musicComingSoonText = music.note;

    parts.settingsMoreButton =
        &WideButton(ui, content, "settingsMoreButton", {0.0f, -290.0f}, {420.0f, 110.0f}, MoreColour, "MORE");
    parts.closeSettingsPanelButton = &WideButton(ui, content, "closeSettingsPanelButton", {0.0f, -430.0f},
                                                 {420.0f, 130.0f}, Rgba8(255, 96, 80), "CLOSE");
}

void PanelsBuilder::BuildVibrationOnlyPanel(UiBuilder& ui, Object& canvas, HudParts& parts) {
    constexpr Vec2 CardSize{880.0f, 720.0f};
    // The same pieces on a shorter card, with their own objects and fields because both panels
    // exist at once. CLOSE ends at -305, 55 above the bottom edge at -360.
    Object& content =
        Panel(ui, canvas, "settingsVibrationOnlyPanel", CardSize, parts.settingsVibrationOnlyPanel);
    Header(ui, content, CardSize.y, "SETTINGS");

    ToggleParts vibration =
        ToggleRow(ui, content, 60.0f, "VIBRATION", "vibrationOnlyButton", "vibrationOnlyButtonToggle",
                  "vibrationOnlyToggleText", "vibrationOnlyNotSupportedText", "NOT SUPPORTED");
    parts.vibrationOnlyButton = vibration.button;
    parts.vibrationOnlyButtonToggle = vibration.knob;
    parts.vibrationOnlyToggleText = vibration.label;
    parts.vibrationOnlyNotSupportedText = vibration.note;

    parts.vibrationOnlyMoreButton = &WideButton(ui, content, "vibrationOnlyMoreButton", {0.0f, -100.0f},
                                                {420.0f, 110.0f}, MoreColour, "MORE");
    parts.closeSettingsVibrationOnlyPanelButton =
        &WideButton(ui, content, "closeSettingsVibrationOnlyPanelButton", {0.0f, -240.0f}, {420.0f, 130.0f},
                    Rgba8(255, 96, 80), "CLOSE");
}

namespace {

// The title box runs from -145 - 255 = -400 to 110. The card's edge is at -440 and a toggle begins
// at 250 - 130 = 120.
constexpr float RowTitleX = -145.0f; // from the card's left edge to just short of the toggles
constexpr Vec2 RowTitleSize{510.0f, 90.0f};
constexpr float RowTitleFont = 54.0f;
constexpr float RowLineDrop = 45.0f; // a slider's or a choice's controls sit this far below its title

Platform::TextLabel& RowTitle(UiBuilder& ui, Object& content, const std::string& name, float y,
                              const std::string& title) {
    return ui.Label(name + "Title", content, UiBuilder::Centred({RowTitleX, y}, RowTitleSize), title,
                    RowTitleFont, Ink, Platform::TextAlignment::Left);
}

// Unlike WideButton it returns the Button itself, which the page's structs hold, and its caption
// has no outline.
Platform::Button& SmallButton(UiBuilder& ui, Object& parent, const std::string& name, Vec2 position,
                              Vec2 size, Vec4 colour, const std::string& caption, float fontSize,
                              Vec4 captionColour) {
    Platform::Image& face =
        ui.Image(name, parent, UiBuilder::Centred(position, size), colour, SpriteShape::RoundedRect);
    Platform::Button& button = ui.ButtonOn(face);
    ui.Label("Caption", face.GetObject(), UiBuilder::Stretch(), caption, fontSize, captionColour);
    return button;
}

// Here y is the middle of a two-line row: title and value go 45 above it, the track and its
// buttons 45 below. For y = 510 that is 555 and 465.
MoreSettingsPanel::Slider SliderRow(UiBuilder& ui, Object& content, const std::string& name, float y,
                                    const std::string& title) {
    MoreSettingsPanel::Slider slider;
    RowTitle(ui, content, name, y + RowLineDrop, title);
    slider.value =
        &ui.Label(name + "Value", content, UiBuilder::Centred({250.0f, y + RowLineDrop}, {260.0f, 90.0f}),
                  "100 %", RowTitleFont, Ink, Platform::TextAlignment::Right);
    const float line = y - RowLineDrop;
    slider.down =
        &SmallButton(ui, content, name + "Down", {-330.0f, line}, {120.0f, 100.0f}, OnTrack, "-", 72.0f, Ink);
    slider.up =
        &SmallButton(ui, content, name + "Up", {330.0f, line}, {120.0f, 100.0f}, OnTrack, "+", 72.0f, Ink);
    Platform::Image& track =
        ui.Image(name + "Track", content, UiBuilder::Centred({0.0f, line}, {460.0f, 44.0f}),
                 Rgba8(226, 230, 240), SpriteShape::RoundedRect);
    // Neither the track nor its fill takes taps, so the value is stepped with the two buttons,
    // which stand 40 clear of the track's ends.
    track.catchesTaps = false;
    // Starts at the track's full width, in keeping with the 100 % written beside the title.
    Platform::Image& fill =
        ui.Image(name + "Fill", track.GetObject(), UiBuilder::Stretch(), OnKnob, SpriteShape::RoundedRect);
    fill.catchesTaps = false;
    slider.fill = fill.GetRectTransform();
    return slider;
}

// A single-line row: title and toggle share the same y, with no drop and no note.
MoreSettingsPanel::Toggle ToggleOnly(UiBuilder& ui, Object& content, const std::string& name, float y,
                                     const std::string& title) {
    RowTitle(ui, content, name, y, title);
    Platform::Image& track =
        ui.Image(name + "Button", content, UiBuilder::Centred({250.0f, y}, {260.0f, 110.0f}), OnTrack,
                 SpriteShape::RoundedRect);
    MoreSettingsPanel::Toggle toggle;
    toggle.button = &ui.ButtonOn(track);
    toggle.knob = &ui.Image(name + "Knob", track.GetObject(),
                            UiBuilder::Centred(OnKnobPosition, {100.0f, 100.0f}), OnKnob, SpriteShape::Knob);
    toggle.label =
        &ui.Label(name + "Text", track.GetObject(), UiBuilder::Centred(OnLabelPosition, {130.0f, 70.0f}),
                  ToggleLook::Of(true).text, 46.0f, OnKnob);
    return toggle;
}

// Spreads N equal buttons across 780 units under a title. N must be at least 1, as it divides the
// width, and captions and buttonNames are matched by index.
template <size_t N>
std::array<MoreSettingsPanel::Choice, N>
ChoiceRow(UiBuilder& ui, Object& content, const std::string& name, float y, const std::string& title,
          const std::array<const char*, N>& captions, const std::array<const char*, N>& buttonNames) {
    RowTitle(ui, content, name, y + RowLineDrop, title);
    std::array<MoreSettingsPanel::Choice, N> choices;
    constexpr float Width = 780.0f;
    const float each = Width / static_cast<float>(N);
    for (size_t i = 0; i < N; ++i) {
        // Centre of slot i. With N = 3 a slot is 260 wide, so x is -260, 0 and 260 and a button
        // 230 wide; with N = 2 x is -195 and 195 and a button 360 wide.
        const float x = -Width * 0.5f + each * (static_cast<float>(i) + 0.5f);
        choices[i].button =
            &SmallButton(ui, content, buttonNames[i], {x, y - RowLineDrop}, {each - 30.0f, 90.0f},
                         Rgba8(226, 230, 240), captions[i], 48.0f, Ink);
        // Anchored to the button's bottom edge and hung 14 below it. Every choice gets a mark that
        // starts visible; the page holds each one's object and so can switch it separately.
        Platform::Image& mark = ui.Image("Chosen", choices[i].button->GetObject(),
                                         UiBuilder::At({0.5f, 0.0f}, {0.0f, -14.0f}, {each - 90.0f, 12.0f}),
                                         Ink, SpriteShape::RoundedRect);
        mark.catchesTaps = false;
        choices[i].mark = &mark.GetObject();
    }
    return choices;
}

} // namespace

void PanelsBuilder::BuildMorePanel(UiBuilder& ui, Object& canvas, HudParts& parts) {
    constexpr Vec2 CardSize{880.0f, 1560.0f};
    // HudParts receives the page component and not this image, so a local takes Panel's output
    // until the page has it.
    Platform::Image* panel = nullptr;
    Object& content = Panel(ui, canvas, "moreSettingsPanel", CardSize, panel);
    Header(ui, content, CardSize.y, "MORE");
    // Sits on the dimmer's own object, which Panel has just made inactive.
    auto& page = panel->GetObject().AddComponent<MoreSettingsPanel>();
    parts.morePanel = &page;
    page.panel = panel;
    page.settingsPanel = parts.settingsVibrationSoundPanel;
    page.vibrationOnlyPanel = parts.settingsVibrationOnlyPanel;
    page.settingsMoreButton = parts.settingsMoreButton;
    page.vibrationOnlyMoreButton = parts.vibrationOnlyMoreButton;

    // Centre heights indexed by MoreSettingsPanel::Row, so the list must keep that enum's order.
    // Rows need room for the focus frame, 176 tall: at 510 it reaches down to 422, and at 330 up
    // to 418.
    page.rowY = {510.0f, 330.0f, 160.0f, -10.0f, -190.0f, -380.0f, -590.0f};
    // Behind the rows: where the keys and the pad are.
    Platform::Image& focus =
        ui.Image("moreFocusFrame", content, UiBuilder::Centred({0.0f, page.rowY[0]}, {840.0f, 176.0f}),
                 Rgba8(83, 160, 255, 60), SpriteShape::RoundedRect);
    focus.catchesTaps = false;
    // The frame starts on entry 0 and is kept as a rect so that the page can move it between rows.
    page.focusFrame = focus.GetRectTransform();

    using Row = MoreSettingsPanel::Row;
    page.musicVolume = SliderRow(ui, content, "musicVolume", page.rowY[Row::MusicRow], "MUSIC");
    page.effectsVolume = SliderRow(ui, content, "effectsVolume", page.rowY[Row::EffectsRow], "EFFECTS");
    page.reducedMotion =
        ToggleOnly(ui, content, "reducedMotion", page.rowY[Row::ReducedMotionRow], "REDUCED MOTION");
    page.colourCues = ToggleOnly(ui, content, "colourCues", page.rowY[Row::ColourCuesRow], "COLOUR CUES");
    // N is written out because it can't be deduced from a braced list. Fewer entries than N would
    // still compile but leave null pointers, which can't be turned into strings.
    page.hapticsStrength =
        ChoiceRow<3>(ui, content, "haptics", page.rowY[Row::HapticsRow], "HAPTICS", {"OFF", "LIGHT", "FULL"},
                     {"hapticsOffButton", "hapticsLightButton", "hapticsFullButton"});
    page.textSize = ChoiceRow<2>(ui, content, "textSize", page.rowY[Row::TextSizeRow], "TEXT SIZE",
                                 {"100 %", "125 %"}, {"textSize100Button", "textSize125Button"});
    // Placed through rowY like the settings rows, so the focus frame can reach it in the same way.
    page.backButton =
        &WideButton(ui, content, "closeMoreSettingsPanelButton", {0.0f, page.rowY[Row::BackRow]},
                    {420.0f, 130.0f}, Rgba8(255, 96, 80), "BACK");
}

// From the top: ribbon 455 to 605, star 0 to 300, message -190 to 10, button -435 to -285. The
// message box overlaps the star's by 10, so a taller text would run into it.
void PanelsBuilder::BuildLevelCompletedPanel(UiBuilder& ui, Object& canvas, HudParts& parts) {
    constexpr Vec2 CardSize{900.0f, 1100.0f};
    Object& content = Panel(ui, canvas, "levelCompletedPanel", CardSize, parts.levelCompletedPanel);
    Header(ui, content, CardSize.y, "CHAMPION!");
    ui.Image("Trophy", content, UiBuilder::Centred({0.0f, 150.0f}, {300.0f, 300.0f}), Rgba8(255, 200, 40),
             SpriteShape::Star);
    Platform::TextLabel& message =
        ui.Label("Message", content, UiBuilder::Centred({0.0f, -90.0f}, {780.0f, 200.0f}),
                 "ALL LEVELS COMPLETED!", 70.0f, Ink);
    // Lets a text too wide for 780 units break; the 200 of height leaves room for two lines at
    // size 70.
    message.wrap = true;
    parts.levelCompletedResetButton = &WideButton(ui, content, "levelCompletedResetButton", {0.0f, -360.0f},
                                                  {520.0f, 150.0f}, Rgba8(60, 200, 100), "PLAY AGAIN");
}

} // namespace Project::Scripts
