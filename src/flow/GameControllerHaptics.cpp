// The game controller's haptic pulses, each passed on only while vibration is on and the device
// supports it.
#include "flow/GameController.h"
#include "platform/services/IHaptics.h"

#include <algorithm>

namespace Project::Scripts {

void GameController::LightVibration() {
    if (_vibrationOn && _vibrationSupported) {
        _haptics->LightImpact();
    }
}

void GameController::MediumVibration() {
    if (_vibrationOn && _vibrationSupported) {
        _haptics->MediumImpact();
    }
}

void GameController::HeavyVibration() {
    if (_vibrationOn && _vibrationSupported) {
        _haptics->HeavyImpact();
    }
}

void GameController::MovementVibration(float intensity, float sharpness) {
    if (_vibrationOn && _vibrationSupported) {
        _haptics->Transient(intensity, sharpness);
    }
}

void GameController::ButtonTap() {
    if (_vibrationOn && _vibrationSupported) {
        LightVibration();
    }
}

void GameController::SetVibrationIntensity(float intensity) {
    _vibrationIntensity = std::clamp(intensity, 0.1f, 1.0f);
}

void GameController::SetVibrationSharpness(float sharpness) {
    _vibrationSharpness = std::clamp(sharpness, 0.1f, 1.0f);
}

// The game's support flag comes from the saved record instead.
bool GameController::VibrationSupported() {
    return true;
}

} // namespace Project::Scripts
