// The game controller's levels bar: the match title, the five markers of the group and the
// current match's pulse, brought in at each set-up and back at the end of a match.
#include "flow/GameController.h"
#include "flow/GameControllerUi.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

#include <array>
#include <string>

namespace Project::Scripts {

using Platform::LoopType;
using Platform::Object;
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec3;
using Platform::Vec4;
using namespace GameControllerUi;

namespace {

// The levels bar's look for each match of a group, by its index 1 to 5.
struct MarkerLayout {
    float x;
    bool bonus;
};
constexpr std::array<MarkerLayout, 5> MarkerLayouts = {{
    {-218.0f, false},
    {-108.0f, false},
    {0.0f, false},
    {110.0f, false},
    {220.0f, true},
}};
const Vec4 BonusMarkerColour = Rgba8(255, 255, 255, 255);
const Vec4 NormalMarkerColour = Rgba8(71, 166, 255, 255);

// The bar, its backdrop and the coin counter coming in, at a set-up and again at a match's end.
constexpr struct LevelsBarEntranceTiming {
    float delay = 0.7f; // at a set-up, while the view fades from dark
    float time = 0.2f;
    float counterScale = 0.7f;
    float backdropAlpha = 0.2f;
} Entrance;

// The markers: the current match's pulses, a won match's stays small.
constexpr struct MarkerLook {
    float currentScale = 0.45f;
    float currentPulseTo = 0.36f;
    float currentPulseTime = 0.65f; // a pass, up or down
    float wonScale = 0.22f;
} Markers;

// At a match's end the bar's background goes; a win also swaps the current marker for a won one
// that cheers: a swell and a tilt there and back, twice.
constexpr struct LevelsBarEndTiming {
    float backgroundDelay = 0.2f;
    float backgroundTime = 0.2f;
    float markerDelay = 1.0f;
    float markerTime = 0.15f;
    float wonDelay = 1.15f;
    float wonTime = 0.15f;
    float cheerDelay = 1.3f;
    float cheerTime = 0.2f;
    float cheerScale = 0.28f;
    float cheerAngle = 8.0f; // degrees
} End;

} // namespace

void GameController::LevelsBarTween(int levelIndex) {
    auto& tweens = GetEngine().Tweens();
    FadeOut();
    Object& counter = hud.currencyCounter->GetObject();
    counter.SetLocalScale(Vec3(0.0f));
    tweens.Scale(counter, Entrance.counterScale, Entrance.time).Delay(Entrance.delay);
    Object& bar = hud.levelsBarRoot->GetObject();
    bar.SetLocalScale(Vec3(0.0f));
    tweens.Scale(bar, 1.0f, Entrance.time).Delay(Entrance.delay);
    _currentLevelIndex = levelIndex;
    hud.levelBarsFadeImage->SetColour(Vec4(0.0f));
    UiTweens::Alpha(*hud.levelBarsFadeImage, Entrance.backdropAlpha, Entrance.time).Delay(Entrance.delay);
    Object& marker = hud.levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    marker.SetLocalScale({Markers.currentScale, Markers.currentScale, 0.0f});
    std::string& levelText = hud.levelsBarLevelText->text;
    levelText.assign(LevelsBarPrefix).append(std::to_string(static_cast<int64_t>(_level) + 1));
    if (_currentLevelIndex == 5) {
        levelText.append(LevelsBarFinal);
    }

    // An index outside the group leaves the markers as the previous set-up left them.
    if (levelIndex >= 1 && levelIndex <= static_cast<int>(MarkerLayouts.size())) {
        const MarkerLayout& layout = MarkerLayouts[static_cast<size_t>(levelIndex - 1)];
        for (size_t i = 0; i < hud.completedIndicators.size(); ++i) {
            bool shown = static_cast<int>(i) < levelIndex - 1;
            hud.completedIndicators[i]->GetObject().SetLocalScale(
                shown ? Vec3(Markers.wonScale, Markers.wonScale, 0.0f) : Vec3(0.0f));
        }
        hud.levelsBarCurrentLevelIndicator->SetAnchoredPosition({layout.x, 0.0f});
        auto* image = marker.GetComponent<Platform::Image>();
        image->sprite = layout.bonus ? hud.levelsBarIndicatorBonusSprite : hud.levelsBarIndicatorNormalSprite;
        image->SetColour(layout.bonus ? BonusMarkerColour : NormalMarkerColour);
    }
    tweens.Scale(marker, Markers.currentPulseTo, Markers.currentPulseTime).Loops(-1, LoopType::Yoyo);
}

void GameController::LevelsBarWinTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(hud.levelBarBackground->GetObject(), 0.0f, End.backgroundTime).Delay(End.backgroundDelay);
    tweens.Scale(hud.levelsBarRoot->GetObject(), 1.0f, Entrance.time).Delay(Entrance.delay);
    tweens.Scale(hud.currencyCounter->GetObject(), Entrance.counterScale, Entrance.time)
        .Delay(Entrance.delay);
    UiTweens::Alpha(*hud.levelBarsFadeImage, Entrance.backdropAlpha, Entrance.time).Delay(Entrance.delay);
    Object& marker = hud.levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    tweens.Scale(marker, 0.0f, End.markerTime).Delay(End.markerDelay);
    // A record whose index is outside its group has no completed marker to grow.
    size_t completed = static_cast<size_t>(_currentLevelIndex - 1);
    if (_currentLevelIndex < 1 || completed >= hud.completedIndicators.size()) {
        return;
    }
    Object& done = hud.completedIndicators[completed]->GetObject();
    tweens.Scale(done, Markers.wonScale, End.wonTime).Delay(End.wonDelay);
    tweens.Scale(done, End.cheerScale, End.cheerTime).Loops(2, LoopType::Yoyo).Delay(End.cheerDelay);
    tweens.LocalRotate(done, Vec3(0.0f, 0.0f, End.cheerAngle), End.cheerTime)
        .Loops(2, LoopType::Yoyo)
        .Delay(End.cheerDelay);
}

void GameController::LevelsBarLoseTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(hud.levelBarBackground->GetObject(), 0.0f, End.backgroundTime).Delay(End.backgroundDelay);
    tweens.Scale(hud.levelsBarRoot->GetObject(), 1.0f, Entrance.time).Delay(Entrance.delay);
    tweens.Scale(hud.currencyCounter->GetObject(), Entrance.counterScale, Entrance.time)
        .Delay(Entrance.delay);
    UiTweens::Alpha(*hud.levelBarsFadeImage, Entrance.backdropAlpha, Entrance.time).Delay(Entrance.delay);
    hud.levelsBarLevelText->text.assign(LevelsBarPrefix)
        .append(std::to_string(static_cast<int64_t>(_level) + 1));
}

} // namespace Project::Scripts
