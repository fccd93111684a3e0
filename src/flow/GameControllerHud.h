#pragma once
// The game controller's user-interface references: the coin count, the levels bar, the settings
// panels and their toggles, the level-over screen. The controller holds them as its member hud, and
// the scene's builders fill one of these before they hand it over whole.

#include "platform/ui/SpriteShape.h"

#include <vector>

namespace Platform {
class Button;
class Image;
class Object;
class RectTransform;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

struct GameControllerHud {
    Platform::TextLabel* currencyText = nullptr;       // the coin count
    Platform::TextLabel* levelsBarLevelText = nullptr; // the match title of the levels bar
    Platform::TextLabel* tapToServeText = nullptr;     // the tap prompt
    Platform::Image* settingsVibrationOnlyPanel = nullptr;
    Platform::Image* settingsVibrationSoundPanel = nullptr;
    Platform::Image* levelCompletedPanel = nullptr; // shown when every level has been played
    Platform::Image* vibrationOnlyButtonToggle = nullptr;
    Platform::Image* vibrationButtonToggle = nullptr;
    Platform::Image* soundButtonToggle = nullptr;
    Platform::Image* musicButtonToggle = nullptr;
    Platform::Image* levelBarsFadeImage = nullptr; // dim backdrop behind the levels bar
    Platform::Image* fadeImage = nullptr;          // fades the view to dark; catches touches during a press
    Platform::Button* vibrationOnlyButton = nullptr;
    Platform::Button* vibrationButton = nullptr;
    Platform::Button* soundButton = nullptr;
    Platform::Button* musicButton = nullptr;
    Platform::Object* vibrationOnlyNotSupportedText = nullptr;
    Platform::Object* vibrationNotSupportedText = nullptr;
    Platform::Object* musicComingSoonText = nullptr;
    Platform::Object* firstInteractionButton = nullptr; // catches the tap that starts a serve
    Platform::RectTransform* levelBarBackground = nullptr;
    Platform::RectTransform* levelsBarRoot = nullptr;
    Platform::RectTransform* levelsBarCurrentLevelIndicator = nullptr; // carries an Image
    Platform::RectTransform* currencyCounter = nullptr;
    Platform::RectTransform* soundToggleText = nullptr;
    Platform::RectTransform* musicToggleText = nullptr;
    Platform::RectTransform* vibrationToggleText = nullptr;
    Platform::RectTransform* vibrationOnlyToggleText = nullptr;
    Platform::RectTransform* settingsButton = nullptr;
    Platform::RectTransform* closeSettingsVibrationOnlyPanelButton = nullptr;
    Platform::RectTransform* closeSettingsPanelButton = nullptr;
    Platform::RectTransform* levelCompletedResetButton = nullptr;
    Platform::RectTransform* levelOverCoinDisplay = nullptr;
    Platform::RectTransform* levelOverBar = nullptr;
    Platform::RectTransform* levelOverDoubleButton = nullptr;
    Platform::RectTransform* levelOverNormalButton = nullptr;
    std::vector<Platform::RectTransform*> completedIndicators; // the five matches of a group, in order
    Platform::SpriteShape levelsBarIndicatorBonusSprite = Platform::SpriteShape::White;
    Platform::SpriteShape levelsBarIndicatorNormalSprite = Platform::SpriteShape::White;
};

} // namespace Project::Scripts
