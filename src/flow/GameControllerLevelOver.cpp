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
const LevelOverLook WonLook{.title = "VICTORY",
                            .barColour = Rgba8(83, 255, 76, 255),
                            .caption = "No thanks",
                            .buttonColour = Rgba8(255, 140, 56, 0),
                            .rockAngle = 3.0f,
                            .bobY = -410.0f,
                            .bobDelay = 1.0f,
                            .rockDelay = 1.15f,
                            .buttonSlideDelay = 0.85f,
                            .buttonFadeDelay = 1.35f};
const LevelOverLook LostLook{.title = "GAME OVER",
                             .barColour = Rgba8(255, 112, 76, 255),
                             .caption = "Retry",
                             .buttonColour = Rgba8(83, 185, 255, 0),
                             .rockAngle = 2.0f,
                             .bobY = -420.0f,
                             .bobDelay = 0.5f,
                             .rockDelay = 0.65f,
                             .buttonSlideDelay = 0.5f,
                             .buttonFadeDelay = 1.0f};

constexpr float ShownBarY = -430.0f;
constexpr float ShownNormalButtonY = 150.0f;
constexpr float ShownDoubleButtonY = 350.0f;
constexpr float HiddenBarY = 300.0f;
constexpr float HiddenNormalButtonY = -340.0f;
constexpr float HiddenDoubleButtonY = -140.0f;
constexpr float DoubleButtonScale = 1.45f;
const Vec4 HiddenCaption = Rgba8(255, 255, 255, 0);

// What both outcomes play as the screen comes in; the look adds the outcome's own delays.
constexpr struct LevelOverEntranceTiming {
    float barDropTime = 0.5f; // down to ShownBarY
    float landDelay = 0.5f;   // the bar lands: a wobble either way and the title's squash
    float landTime = 0.2f;    // a pass, out or back
    float wobbleAngle = 5.0f; // degrees
    Vec3 titleSquash{1.1f, 0.6f, 0.0f};
    float bobTime = 0.6f; // a pass of the bar's bob
    float firstTiltTime = 0.25f;
    float rockTime = 0.5f;   // a pass of the bar's rock
    float coinsDelay = 0.2f; // a win's coin display comes up
    float coinsTime = 0.3f;
    float coinsBackdropAlpha = 0.15f;
    float coinScale = 0.95f;
    float coinsPulseDelay = 0.5f; // then the coin and the amount swell, twice
    float coinsPulseScale = 1.1f;
    float doubleButtonSlideDelay = 0.5f;
    float doubleButtonPulseDelay = 1.0f;
    float doubleButtonPulseTime = 0.2f;
    float buttonSlideTime = 0.5f;
    float buttonFadeTime = 0.2f; // in as the screen comes, out at the tap
} Entrance;

// The reward's coins: the display clears, and each coin sets off from a random point around it.
constexpr struct PayoutTiming {
    float clearTime = 0.1f;
    float doublePressTime = 0.1f; // the double button settles at its size at once
    int32_t scatterLeft = -450;   // the coins' start, around the display
    int32_t scatterRight = 449;
    int32_t scatterBottom = -400;
    int32_t scatterTop = 399;
    float maxCoinDelay = 0.6f; // each coin after the first leaves up to this much later
} Payout;

// The screen leaving: it settles at rest, slides away, then the coin display fades.
constexpr struct LevelOverExitTiming {
    float settleTime = 0.1f;
    float slideTime = 0.5f;
    float coinsDelay = 0.5f;
    float coinsTime = 0.2f;
} Exit;

} // namespace

void GameController::BringLevelOverUi(bool levelCompleted) {
    auto& tweens = GetEngine().Tweens();
    Platform::Random& random = GetEngine().random;
    DisableJoystick();
    gameState = GameSate::OverUI;
    const float wobble = random.Range(0, 1) == 0 ? Entrance.wobbleAngle : -Entrance.wobbleAngle;

    _levelCompleted = levelCompleted;
    _canvasOn = true;
    _rewardTaken = false;
    _payingOut = false;
    On<Platform::Button>(hud.levelOverNormalButton->GetObject()).pressable = false;

    // A record with a negative reward would send no coin, and nothing would close the screen: it
    // counts as a reward of nothing, which a win pays as one coin.
    _rewardCurrency = std::max(CurrentLevel().reward, 0);
    if (_rewardCurrency == 0) {
        _rewardCurrency = 1;
    }
    if (!levelCompleted) {
        _rewardCurrency /= 3;
    }
    Platform::TextLabel& amount = On<Platform::TextLabel>(ChildOf(*hud.levelOverCoinDisplay, 1));
    amount.text = "+" + std::to_string(_rewardCurrency);

    const LevelOverLook& look = levelCompleted ? WonLook : LostLook;
    Object& bar = hud.levelOverBar->GetObject();
    On<Platform::Image>(ChildOf(*hud.levelOverBar, 0)).SetColour(look.barColour);
    if (AudioController::Instance != nullptr) {
        if (levelCompleted) {
            AudioController::Instance->PlayLevelCompletedSound();
        } else {
            AudioController::Instance->PlayFailSound();
        }
    }
    Platform::TextLabel& title = LabelBelow(*hud.levelOverBar);
    title.text = look.title;
    Platform::TextLabel& caption = LabelBelow(*hud.levelOverNormalButton);
    caption.text = look.caption;

    const float rock = random.Range(0, 1) == 1 ? -look.rockAngle : look.rockAngle;
    UiTweens::AnchorPosY(*hud.levelOverBar, look.bobY, Entrance.bobTime)
        .Delay(look.bobDelay)
        .Loops(-1, LoopType::Yoyo);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, -rock), Entrance.firstTiltTime).Delay(look.bobDelay);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, rock), Entrance.rockTime)
        .Delay(look.rockDelay)
        .Loops(-1, LoopType::Yoyo);
    UiTweens::AnchorPosY(*hud.levelOverBar, ShownBarY, Entrance.barDropTime);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, wobble), Entrance.landTime)
        .Delay(Entrance.landDelay)
        .Loops(2, LoopType::Yoyo);
    tweens.Scale(title.GetObject(), Entrance.titleSquash, Entrance.landTime)
        .Delay(Entrance.landDelay)
        .Loops(2, LoopType::Yoyo);

    if (levelCompleted) {
        Object& coin = ChildOf(*hud.levelOverCoinDisplay, 2);
        UiTweens::Alpha(On<Platform::Image>(ChildOf(*hud.levelOverCoinDisplay, 0)),
                        Entrance.coinsBackdropAlpha, Entrance.coinsTime)
            .Delay(Entrance.coinsDelay);
        UiTweens::Alpha(amount, 1.0f, Entrance.coinsTime).Delay(Entrance.coinsDelay);
        tweens.Scale(coin, Entrance.coinScale, Entrance.coinsTime).Delay(Entrance.coinsDelay);
        tweens.Scale(amount.GetObject(), Entrance.coinsPulseScale, Entrance.coinsTime)
            .Delay(Entrance.coinsPulseDelay)
            .Loops(2, LoopType::Yoyo);
        tweens.Scale(coin, Entrance.coinsPulseScale, Entrance.coinsTime)
            .Delay(Entrance.coinsPulseDelay)
            .Loops(2, LoopType::Yoyo);
        tweens.LocalRotate(coin, Vec3(0.0f, 0.0f, wobble), Entrance.coinsTime)
            .Delay(Entrance.coinsPulseDelay)
            .Loops(2, LoopType::Yoyo);

        Object& doubleButton = hud.levelOverDoubleButton->GetObject();
        On<RewardedAdsButton>(doubleButton).Enable();
        UiTweens::AnchorPosY(*hud.levelOverDoubleButton, ShownDoubleButtonY, Entrance.buttonSlideTime)
            .Delay(Entrance.doubleButtonSlideDelay);
        tweens.Scale(doubleButton, DoubleButtonScale, Entrance.doubleButtonPulseTime)
            .Delay(Entrance.doubleButtonPulseDelay)
            .Loops(2, LoopType::Yoyo);
    }

    UiTweens::AnchorPosY(*hud.levelOverNormalButton, ShownNormalButtonY, Entrance.buttonSlideTime)
        .Delay(look.buttonSlideDelay);
    Platform::Image& buttonImage = On<Platform::Image>(ChildOf(*hud.levelOverNormalButton, 0));
    caption.SetColour(HiddenCaption);
    buttonImage.SetColour(look.buttonColour);
    UiTweens::Alpha(buttonImage, 1.0f, Entrance.buttonFadeTime).Delay(look.buttonFadeDelay);
    UiTweens::Alpha(caption, 1.0f, Entrance.buttonFadeTime)
        .Delay(look.buttonFadeDelay)
        .OnComplete(Callback::Of<&GameController::EnableNormalButton>(this));
}

void GameController::EnableNormalButton() {
    On<Platform::Button>(hud.levelOverNormalButton->GetObject()).pressable = true;
}

void GameController::NoThanksButtonTapped() {
    // Once per screen: after "Retry" nothing covers it while it slides away, and a second tap would
    // close the screen again and set the level up twice. The next screen makes it pressable again.
    On<Platform::Button>(hud.levelOverNormalButton->GetObject()).pressable = false;
    if (_rewardTaken) {
        return;
    }
    _rewardTaken = _levelCompleted;
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*hud.levelOverNormalButton, 0)), 0.0f,
                    Entrance.buttonFadeTime);
    UiTweens::Alpha(LabelBelow(*hud.levelOverNormalButton), 0.0f, Entrance.buttonFadeTime);
    On<RewardedAdsButton>(hud.levelOverDoubleButton->GetObject()).Disable();
    AnimateButton(*hud.levelOverNormalButton, true);
    if (_levelCompleted) {
        Invoke<&GameController::NoThanksReward>(PressWait);
    } else {
        DisableOverUi();
    }
}

void GameController::NoThanksReward() {
    hud.fadeImage->SetColour(TouchCatcher);
    Show(hud.fadeImage->GetObject());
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
    Object& doubleButton = hud.levelOverDoubleButton->GetObject();
    auto& tweens = GetEngine().Tweens();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, Payout.doublePressTime);
    hud.fadeImage->SetColour(TouchCatcher);
    Show(hud.fadeImage->GetObject());
    _rewardCurrency = static_cast<int32_t>(
        std::min<int64_t>(2 * int64_t{_rewardCurrency}, std::numeric_limits<int32_t>::max()));
    On<Platform::TextLabel>(ChildOf(*hud.levelOverCoinDisplay, 1)).text =
        "+" + std::to_string(_rewardCurrency);
    _rewardDelayTime = 0.0f;
    Reward();
    if (_levelCompleted) {
        LevelUp();
    }
}

void GameController::Reward() {
    Object& coin = ChildOf(*hud.levelOverCoinDisplay, 2);
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*hud.levelOverCoinDisplay, 0)), 0.0f, Payout.clearTime);
    GetEngine().Tweens().Scale(coin, 0.0f, Payout.clearTime);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*hud.levelOverCoinDisplay, 1)), 0.0f, Payout.clearTime);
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
        Object* spawned = pool.Spawn("RewardCoin", hud.currencyCounter->GetObject());
        PLATFORM_ASSERT(spawned != nullptr, "the Particles pool has no RewardCoin");
        if (spawned == nullptr) {
            return;
        }
        auto& rect = On<Platform::RectTransform>(*spawned);
        rect.SetParent(&coin, true);
        rect.SetAnchoredPosition({static_cast<float>(random.Range(Payout.scatterLeft, Payout.scatterRight)),
                                  static_cast<float>(random.Range(Payout.scatterBottom, Payout.scatterTop))});
        On<RewardCoin>(*spawned).Reward(*hud.currencyCounter, _rewardDelayTime);
        _rewardDelayTime = random.Range(0.0f, Payout.maxCoinDelay);
    }
}

void GameController::DisableOverUi() {
    auto& tweens = GetEngine().Tweens();
    gameState = GameSate::Playing;
    EnableJoystick();
    _canvasOn = false;

    Object& bar = hud.levelOverBar->GetObject();
    tweens.KillByKey(&bar);
    tweens.LocalRotate(bar, Vec3(0.0f), Exit.settleTime);
    Object& display = hud.levelOverCoinDisplay->GetObject();
    tweens.KillByKey(&display);
    tweens.Scale(display, 1.0f, Exit.settleTime);
    Object& doubleButton = hud.levelOverDoubleButton->GetObject();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, Exit.settleTime);

    UiTweens::AnchorPosY(*hud.levelOverNormalButton, HiddenNormalButtonY, Exit.slideTime);
    UiTweens::AnchorPosY(*hud.levelOverDoubleButton, HiddenDoubleButtonY, Exit.slideTime);
    UiTweens::AnchorPosY(*hud.levelOverBar, HiddenBarY, Exit.slideTime);

    UiTweens::Alpha(On<Platform::Image>(ChildOf(*hud.levelOverCoinDisplay, 0)), 0.0f, Exit.coinsTime)
        .Delay(Exit.coinsDelay);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*hud.levelOverCoinDisplay, 1)), 0.0f, Exit.coinsTime)
        .Delay(Exit.coinsDelay);
    tweens.Scale(ChildOf(*hud.levelOverCoinDisplay, 2), 0.0f, Exit.coinsTime)
        .Delay(Exit.coinsDelay)
        .OnComplete(Callback::Of<&GameController::FadeIn>(this));
}

} // namespace Project::Scripts
