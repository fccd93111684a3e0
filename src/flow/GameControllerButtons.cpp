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
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec3;
using namespace GameControllerUi;

void GameController::AnimateButton(Platform::RectTransform& buttonTransform, bool useFadeImage) {
    if (_buttonAnimating) {
        return;
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayButtonSound();
    }
    ButtonTap();
    if (useFadeImage) {
        fadeImage->SetColour(Rgba8(60, 60, 60, 0));
        Show(fadeImage->GetObject());
    }
    _buttonAnimating = true;
    Object& button = buttonTransform.GetObject();
    Vec3 scale = button.GetLocalScale();
    float y = buttonTransform.GetAnchoredPosition().y;
    GetEngine()
        .Tweens()
        .Scale(button, scale + scale / 15.0f, 0.12f)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    UiTweens::AnchorPosY(buttonTransform, y - y / 15.0f, 0.12f)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    if (useFadeImage) {
        Invoke<&GameController::ButtonFinishedAnimating>(0.2f);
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
    UiTweens::Alpha(panel, 0.45f, 0.1f).SetEase(Ease::Linear);
    Object& content = *panel.GetObject().GetChild(0);
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(content, 1.0f, 0.2f).SetEase(Ease::Linear).Delay(0.1f);
    // Three passes, not two: the content ends enlarged at 1.1.
    tweens.Scale(content, 1.1f, 0.05f).SetEase(Ease::Linear).Loops(3, LoopType::Yoyo).Delay(0.3f);
}

void GameController::ClosePanel(Platform::Image& panel, Callback disable) {
    // While the game waits for the serve tap the joystick stays off.
    if (!firstInteractionButton->IsActiveSelf()) {
        EnableJoystick();
    }
    GetEngine().Tweens().Scale(*panel.GetObject().GetChild(0), 0.0f, 0.2f).SetEase(Ease::Linear);
    UiTweens::Alpha(panel, 0.0f, 0.1f).SetEase(Ease::Linear).Delay(0.2f).OnComplete(disable);
}
} // namespace Project::Scripts
