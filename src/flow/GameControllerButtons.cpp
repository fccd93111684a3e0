// The game controller's button presses and panels: the press every button of its screens plays,
// and a panel's opening over the game and its closing.
#include "flow/GameController.h"
#include "flow/GameControllerUi.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

using Platform::Callback;
using Platform::Ease;
using Platform::LoopType;
using Platform::Object;
using Platform::UiTweens;
using Platform::Vec3;
using namespace GameControllerUi;

namespace {

// A press grows the button by a fifteenth and lowers it by a fifteenth of its height, and back.
constexpr struct PressTiming {
    float share = 15.0f; // the divisor of the button's size and height
    float time = 0.12f;  // a pass, out or back
} Press;

// A panel opens: its dim backdrop, then the content grows in and bounces.
constexpr struct PanelTiming {
    float backdropAlpha = 0.45f;
    float backdropTime = 0.1f;
    float growDelay = 0.1f;
    float growTime = 0.2f;
    float bounceScale = 1.1f;
    float bounceTime = 0.05f; // a pass
    float bounceDelay = 0.3f;
    float shrinkTime = 0.2f; // closing: the content shrinks, then the backdrop fades
    float fadeDelay = 0.2f;
    float fadeTime = 0.1f;
} Panel;

} // namespace

void GameController::AnimateButton(Platform::RectTransform& buttonTransform, bool useFadeImage) {
    if (_buttonAnimating) {
        return;
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayButtonSound();
    }
    ButtonTap();
    if (useFadeImage) {
        hud.fadeImage->SetColour(TouchCatcher);
        Show(hud.fadeImage->GetObject());
    }
    _buttonAnimating = true;
    Object& button = buttonTransform.GetObject();
    Vec3 scale = button.GetLocalScale();
    float y = buttonTransform.GetAnchoredPosition().y;
    GetEngine()
        .Tweens()
        .Scale(button, scale + scale / Press.share, Press.time)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    UiTweens::AnchorPosY(buttonTransform, y - y / Press.share, Press.time)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    if (useFadeImage) {
        Invoke<&GameController::ButtonFinishedAnimating>(PressWait);
    }
}

void GameController::ButtonFinishedAnimating() {
    DisableFadeImage();
    _buttonAnimating = false;
}

void GameController::OpenPanel(Platform::Image& panel) {
    DisableJoystick();
    _canvasOn = true;
    Show(panel.GetObject());
    UiTweens::Alpha(panel, Panel.backdropAlpha, Panel.backdropTime).SetEase(Ease::Linear);
    Object& content = *panel.GetObject().GetChild(0);
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(content, 1.0f, Panel.growTime).SetEase(Ease::Linear).Delay(Panel.growDelay);
    // Three passes, not two: the content ends enlarged at 1.1.
    tweens.Scale(content, Panel.bounceScale, Panel.bounceTime)
        .SetEase(Ease::Linear)
        .Loops(3, LoopType::Yoyo)
        .Delay(Panel.bounceDelay);
}

void GameController::ClosePanel(Platform::Image& panel, Callback disable) {
    // While the game waits for the serve tap the joystick stays off.
    if (!hud.firstInteractionButton->IsActiveSelf()) {
        EnableJoystick();
    }
    GetEngine().Tweens().Scale(*panel.GetObject().GetChild(0), 0.0f, Panel.shrinkTime).SetEase(Ease::Linear);
    UiTweens::Alpha(panel, 0.0f, Panel.fadeTime)
        .SetEase(Ease::Linear)
        .Delay(Panel.fadeDelay)
        .OnComplete(disable);
}

} // namespace Project::Scripts
