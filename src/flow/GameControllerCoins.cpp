// The game controller's coin counter: its text and its pulse, green for a gain and red for a loss.
#include "flow/GameController.h"
#include "interface/ShortScaleString.h"
#include "platform/core/Engine.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

namespace Project::Scripts {

using Platform::Callback;
using Platform::Ease;
using Platform::LoopType;
using Platform::UiTweens;
using Platform::Vec4;

namespace {

const Vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
const Vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};

// The count swells and takes the colour, then goes back: two passes.
constexpr struct CoinPulseTiming {
    float scale = 1.05f;
    float time = 0.2f; // a pass
} CoinPulse;

} // namespace

void GameController::SetCurrencyText() {
    hud.currencyText->text = ShortScaleString::ParseDouble(_currency, 3, 1000000, true) + currencySymbol;
}

void GameController::AddCurrency(double amount) {
    _rewardCurrency -= 1;
    if (_rewardCurrency == 0) {
        _payingOut = false;
        DisableOverUi();
    }
    _currency += amount;
    SetCurrencyText();
    PulseCurrencyText(Green);
}

void GameController::RemoveCurrency(double amount) {
    _currency -= amount;
    SetCurrencyText();
    PulseCurrencyText(Red);
}

void GameController::PulseCurrencyText(Vec4 colour) {
    if (_currencyTextAnimating) {
        return;
    }
    _currencyTextAnimating = true;
    GetEngine()
        .Tweens()
        .Scale(hud.currencyText->GetObject(), CoinPulse.scale, CoinPulse.time)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    UiTweens::Colour(*hud.currencyText, colour, CoinPulse.time)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo)
        .OnComplete(Callback::Of<&GameController::CurrencyTextAnimationFinished>(this));
}

void GameController::CurrencyTextAnimationFinished() {
    _currencyTextAnimating = false;
}

} // namespace Project::Scripts
