// The game controller's level-over screen: its entrance by the match's outcome, the reward's two
// buttons, the payout of coins flying to the counter, and the screen's exit.
#include "flow/GameController.h"
#include "flow/GameControllerUi.h"
#include "interface/RewardCoin.h"
#include "interface/RewardedAdsButton.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Project::Scripts {

using Platform::Callback;
using Platform::LoopType;
using Platform::Object;
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec3;
using Platform::Vec4;
using namespace GameControllerUi;

namespace {

// The look of the level-over screen by the outcome of the match.
struct LevelOverLook {
    const char* title;
    Vec4 barColour;
    const char* caption;
    Vec4 buttonColour; // alpha 0: faded in
    float rockAngle;   // k, degrees
    float bobY;        // the bar bobs between -430 and here
    float bobDelay;    // also the first tilt's
    float rockDelay;
    float buttonSlideDelay;
    float buttonFadeDelay;
};
const LevelOverLook WonLook{"VICTORY",   Rgba8(83, 255, 76, 255),
                            "No thanks", Rgba8(255, 140, 56, 0),
                            3.0f,        -410.0f,
                            1.0f,        1.15f,
                            0.85f,       1.35f};
const LevelOverLook LostLook{
    "GAME OVER", Rgba8(255, 112, 76, 255), "Retry", Rgba8(83, 185, 255, 0), 2.0f, -420.0f, 0.5f, 0.65f, 0.5f,
    1.0f};

constexpr float ShownBarY = -430.0f;
constexpr float ShownNormalButtonY = 150.0f;
constexpr float ShownDoubleButtonY = 350.0f;
constexpr float HiddenBarY = 300.0f;
constexpr float HiddenNormalButtonY = -340.0f;
constexpr float HiddenDoubleButtonY = -140.0f;
constexpr float DoubleButtonScale = 1.45f;

} // namespace

void GameController::BringLevelOverUi(bool levelCompleted) {
    auto& tweens = GetEngine().Tweens();
    Platform::Random& random = GetEngine().random;
    DisableJoystick();
    gameState = GameSate::OverUI;
    const float wobble = random.Range(0, 1) == 0 ? 5.0f : -5.0f;

    _levelCompleted = levelCompleted;
    _canvasOn = true;
    _rewardTaken = false;
    _payingOut = false;
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = false;

    // A record with a negative reward would send no coin, and nothing would close the screen: it
    // counts as a reward of nothing, which a win pays as one coin.
    _rewardCurrency = std::max(CurrentLevel().reward, 0);
    if (_rewardCurrency == 0) {
        _rewardCurrency = 1;
    }
    if (!levelCompleted) {
        _rewardCurrency /= 3;
    }
    Platform::TextLabel& amount = On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1));
    amount.text = "+" + std::to_string(_rewardCurrency);

    const LevelOverLook& look = levelCompleted ? WonLook : LostLook;
    Object& bar = levelOverBar->GetObject();
    On<Platform::Image>(ChildOf(*levelOverBar, 0)).SetColour(look.barColour);
    if (AudioController::Instance != nullptr) {
        if (levelCompleted) {
            AudioController::Instance->PlayLevelCompletedSound();
        } else {
            AudioController::Instance->PlayFailSound();
        }
    }
    Platform::TextLabel& title = LabelBelow(*levelOverBar);
    title.text = look.title;
    Platform::TextLabel& caption = LabelBelow(*levelOverNormalButton);
    caption.text = look.caption;

    const float rock = random.Range(0, 1) == 1 ? -look.rockAngle : look.rockAngle;
    UiTweens::AnchorPosY(*levelOverBar, look.bobY, 0.6f).Delay(look.bobDelay).Loops(-1, LoopType::Yoyo);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, -rock), 0.25f).Delay(look.bobDelay);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, rock), 0.5f).Delay(look.rockDelay).Loops(-1, LoopType::Yoyo);
    UiTweens::AnchorPosY(*levelOverBar, ShownBarY, 0.5f);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, wobble), 0.2f).Delay(0.5f).Loops(2, LoopType::Yoyo);
    tweens.Scale(title.GetObject(), Vec3(1.1f, 0.6f, 0.0f), 0.2f).Delay(0.5f).Loops(2, LoopType::Yoyo);

    if (levelCompleted) {
        Object& coin = ChildOf(*levelOverCoinDisplay, 2);
        UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.15f, 0.3f).Delay(0.2f);
        UiTweens::Alpha(amount, 1.0f, 0.3f).Delay(0.2f);
        tweens.Scale(coin, 0.95f, 0.3f).Delay(0.2f);
        tweens.Scale(amount.GetObject(), 1.1f, 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);
        tweens.Scale(coin, 1.1f, 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);
        tweens.LocalRotate(coin, Vec3(0.0f, 0.0f, wobble), 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);

        Object& doubleButton = levelOverDoubleButton->GetObject();
        On<RewardedAdsButton>(doubleButton).Enable();
        UiTweens::AnchorPosY(*levelOverDoubleButton, ShownDoubleButtonY, 0.5f).Delay(0.5f);
        tweens.Scale(doubleButton, DoubleButtonScale, 0.2f).Delay(1.0f).Loops(2, LoopType::Yoyo);
    }

    UiTweens::AnchorPosY(*levelOverNormalButton, ShownNormalButtonY, 0.5f).Delay(look.buttonSlideDelay);
    Platform::Image& buttonImage = On<Platform::Image>(ChildOf(*levelOverNormalButton, 0));
    caption.SetColour(Rgba8(255, 255, 255, 0));
    buttonImage.SetColour(look.buttonColour);
    UiTweens::Alpha(buttonImage, 1.0f, 0.2f).Delay(look.buttonFadeDelay);
    UiTweens::Alpha(caption, 1.0f, 0.2f)
        .Delay(look.buttonFadeDelay)
        .OnComplete(Callback::Of<&GameController::EnableNormalButton>(this));
}

void GameController::EnableNormalButton() {
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = true;
}

void GameController::NoThanksButtonTapped() {
    // Once per screen: after "Retry" nothing covers it while it slides away, and a second tap would
    // close the screen again and set the level up twice. The next screen makes it pressable again.
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = false;
    if (_rewardTaken) {
        return;
    }
    _rewardTaken = _levelCompleted;
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverNormalButton, 0)), 0.0f, 0.2f);
    UiTweens::Alpha(LabelBelow(*levelOverNormalButton), 0.0f, 0.2f);
    On<RewardedAdsButton>(levelOverDoubleButton->GetObject()).Disable();
    AnimateButton(*levelOverNormalButton, true);
    if (_levelCompleted) {
        Invoke<&GameController::NoThanksReward>(0.2f);
    } else {
        DisableOverUi();
    }
}

void GameController::NoThanksReward() {
    fadeImage->SetColour(TouchCatcher);
    Show(fadeImage->GetObject());
    _rewardDelayTime = 0.0f;
    Reward();
    if (_levelCompleted) {
        LevelUp();
    }
}

void GameController::DoubleReward() {
    // A video that ends after the reward was taken, or after the screen closed, pays nothing: the
    // level would rise twice and the touch catcher below would stay up for good.
    if (_rewardTaken || !_levelCompleted || gameState != GameSate::OverUI) {
        return;
    }
    _rewardTaken = true;
    Object& doubleButton = levelOverDoubleButton->GetObject();
    auto& tweens = GetEngine().Tweens();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, 0.1f);
    fadeImage->SetColour(TouchCatcher);
    Show(fadeImage->GetObject());
    _rewardCurrency = static_cast<int32_t>(
        std::min<int64_t>(2 * int64_t{_rewardCurrency}, std::numeric_limits<int32_t>::max()));
    On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)).text = "+" + std::to_string(_rewardCurrency);
    _rewardDelayTime = 0.0f;
    Reward();
    if (_levelCompleted) {
        LevelUp();
    }
}

void GameController::Reward() {
    Object& coin = ChildOf(*levelOverCoinDisplay, 2);
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.0f, 0.1f);
    GetEngine().Tweens().Scale(coin, 0.0f, 0.1f);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)), 0.0f, 0.1f);
    if (_rewardCurrency <= 0) {
        return;
    }
    Platform::ObjectPool& pool = GetEngine().Pools().Get("Particles");
    Platform::Random& random = GetEngine().random;
    // A reward past what can fly is paid at once but for the flying coins, which count up the rest.
    const int32_t coins = std::min(_rewardCurrency, RewardCoin::MaxFlying);
    if (coins < _rewardCurrency) {
        _currency += _rewardCurrency - coins;
        SetCurrencyText();
        _rewardCurrency = coins;
    }
    _payingOut = true;
    // Arriving coins count _rewardCurrency down, but none arrives before this loop is done.
    for (int32_t i = 0; i < coins; ++i) {
        Object* spawned = pool.Spawn("RewardCoin", currencyCounter->GetObject());
        PLATFORM_ASSERT(spawned != nullptr, "the Particles pool has no RewardCoin");
        if (spawned == nullptr) {
            return;
        }
        auto& rect = On<Platform::RectTransform>(*spawned);
        rect.SetParent(&coin, true);
        rect.SetAnchoredPosition(
            {static_cast<float>(random.Range(-450, 449)), static_cast<float>(random.Range(-400, 399))});
        On<RewardCoin>(*spawned).Reward(*currencyCounter, _rewardDelayTime);
        _rewardDelayTime = random.Range(0.0f, 0.6f);
    }
}

void GameController::DisableOverUi() {
    auto& tweens = GetEngine().Tweens();
    gameState = GameSate::Playing;
    EnableJoystick();
    _canvasOn = false;

    Object& bar = levelOverBar->GetObject();
    tweens.KillByKey(&bar);
    tweens.LocalRotate(bar, Vec3(0.0f), 0.1f);
    Object& display = levelOverCoinDisplay->GetObject();
    tweens.KillByKey(&display);
    tweens.Scale(display, 1.0f, 0.1f);
    Object& doubleButton = levelOverDoubleButton->GetObject();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, 0.1f);

    UiTweens::AnchorPosY(*levelOverNormalButton, HiddenNormalButtonY, 0.5f);
    UiTweens::AnchorPosY(*levelOverDoubleButton, HiddenDoubleButtonY, 0.5f);
    UiTweens::AnchorPosY(*levelOverBar, HiddenBarY, 0.5f);

    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.0f, 0.2f).Delay(0.5f);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)), 0.0f, 0.2f).Delay(0.5f);
    tweens.Scale(ChildOf(*levelOverCoinDisplay, 2), 0.0f, 0.2f)
        .Delay(0.5f)
        .OnComplete(Callback::Of<&GameController::FadeIn>(this));
}

} // namespace Project::Scripts
