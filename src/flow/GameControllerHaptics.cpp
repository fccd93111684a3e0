// The game controller's haptic pulses, each passed on only while vibration is on and the device
// supports it.
#include "flow/GameController.h"
#include "platform/services/IHaptics.h"

#include <algorithm>

namespace Project::Scripts {

namespace {

// The debug options' range for the stored intensity and sharpness.
constexpr float MinVibrationSetting = 0.1f;
constexpr float MaxVibrationSetting = 1.0f;

} // namespace

void GameController::LightVibration() {
    if (CanVibrate()) {
        _haptics->LightImpact();
    }
}

void GameController::MediumVibration() {
    if (CanVibrate()) {
        _haptics->MediumImpact();
    }
}

void GameController::HeavyVibration() {
    if (CanVibrate()) {
        _haptics->HeavyImpact();
    }
}

void GameController::MovementVibration(float intensity, float sharpness) {
    if (CanVibrate()) {
        _haptics->Transient(intensity, sharpness);
    }
}

void GameController::ButtonTap() {
    if (CanVibrate()) {
        LightVibration();
    }
}

void GameController::SetVibrationIntensity(float intensity) {
    _vibrationIntensity = std::clamp(intensity, MinVibrationSetting, MaxVibrationSetting);
}

void GameController::SetVibrationSharpness(float sharpness) {
    _vibrationSharpness = std::clamp(sharpness, MinVibrationSetting, MaxVibrationSetting);
}

// The game's support flag comes from the saved record instead.
bool GameController::VibrationSupported() {
    return true;
}

} // namespace Project::Scripts
