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

} // namespace

void GameController::LevelsBarTween(int levelIndex) {
    auto& tweens = GetEngine().Tweens();
    FadeOut();
    Object& counter = currencyCounter->GetObject();
    counter.SetLocalScale(Vec3(0.0f));
    tweens.Scale(counter, 0.7f, 0.2f).Delay(0.7f);
    Object& bar = levelsBarRoot->GetObject();
    bar.SetLocalScale(Vec3(0.0f));
    tweens.Scale(bar, 1.0f, 0.2f).Delay(0.7f);
    _currentLevelIndex = levelIndex;
    levelBarsFadeImage->SetColour(Vec4(0.0f));
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    Object& marker = levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    marker.SetLocalScale({0.45f, 0.45f, 0.0f});
    std::string& levelText = levelsBarLevelText->text;
    levelText.assign(LevelsBarPrefix).append(std::to_string(static_cast<int64_t>(_level) + 1));
    if (_currentLevelIndex == 5) {
        levelText.append(LevelsBarFinal);
    }

    // An index outside the group leaves the markers as the previous set-up left them.
    if (levelIndex >= 1 && levelIndex <= static_cast<int>(MarkerLayouts.size())) {
        const MarkerLayout& layout = MarkerLayouts[static_cast<size_t>(levelIndex - 1)];
        for (size_t i = 0; i < completedIndicators.size(); ++i) {
            bool shown = static_cast<int>(i) < levelIndex - 1;
            completedIndicators[i]->GetObject().SetLocalScale(shown ? Vec3(0.22f, 0.22f, 0.0f) : Vec3(0.0f));
        }
        levelsBarCurrentLevelIndicator->SetAnchoredPosition({layout.x, 0.0f});
        auto* image = marker.GetComponent<Platform::Image>();
        image->sprite = layout.bonus ? levelsBarIndicatorBonusSprite : levelsBarIndicatorNormalSprite;
        image->SetColour(layout.bonus ? Rgba8(255, 255, 255, 255) : Rgba8(71, 166, 255, 255));
    }
    tweens.Scale(marker, 0.36f, 0.65f).Loops(-1, LoopType::Yoyo);
}

void GameController::LevelsBarWinTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(levelBarBackground->GetObject(), 0.0f, 0.2f).Delay(0.2f);
    tweens.Scale(levelsBarRoot->GetObject(), 1.0f, 0.2f).Delay(0.7f);
    tweens.Scale(currencyCounter->GetObject(), 0.7f, 0.2f).Delay(0.7f);
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    Object& marker = levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    tweens.Scale(marker, 0.0f, 0.15f).Delay(1.0f);
    // A record whose index is outside its group has no completed marker to grow.
    size_t completed = static_cast<size_t>(_currentLevelIndex - 1);
    if (_currentLevelIndex < 1 || completed >= completedIndicators.size()) {
        return;
    }
    Object& done = completedIndicators[completed]->GetObject();
    tweens.Scale(done, 0.22f, 0.15f).Delay(1.15f);
    tweens.Scale(done, 0.28f, 0.2f).Loops(2, LoopType::Yoyo).Delay(1.3f);
    tweens.LocalRotate(done, Vec3(0.0f, 0.0f, 8.0f), 0.2f).Loops(2, LoopType::Yoyo).Delay(1.3f);
}

void GameController::LevelsBarLoseTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(levelBarBackground->GetObject(), 0.0f, 0.2f).Delay(0.2f);
    tweens.Scale(levelsBarRoot->GetObject(), 1.0f, 0.2f).Delay(0.7f);
    tweens.Scale(currencyCounter->GetObject(), 0.7f, 0.2f).Delay(0.7f);
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    levelsBarLevelText->text.assign(LevelsBarPrefix).append(std::to_string(static_cast<int64_t>(_level) + 1));
}

} // namespace Project::Scripts
