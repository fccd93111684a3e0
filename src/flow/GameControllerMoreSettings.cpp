// GameController: the settings of the panel's second page, and how each reaches its subsystem. The
// camera director, the strike's view pulse and the hit-zone markers read them when they act.

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/services/IHaptics.h"
#include "platform/ui/UiSystem.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

void GameController::SetMoreSettings(const MoreSettings& settings) {
    _moreSettings = settings;
    ApplyMoreSettings();
}

void GameController::ApplyMoreSettings() {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->SetVolumes(_moreSettings.MusicGain(), _moreSettings.EffectsGain());
    }
    _haptics->SetStrength(_moreSettings.HapticsScale());
    GetEngine().System<Platform::UiSystem>().SetTextScale(_moreSettings.TextScale());
}

// The vibration toggle wins over the strength; at no strength, no pulse is sent at all.
bool GameController::CanVibrate() const {
    return _vibrationOn && _vibrationSupported && _moreSettings.hapticsStrength != HapticsStrength::Off;
}

} // namespace Project::Scripts
