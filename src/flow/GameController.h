#pragma once
// The spine of the game: start-up and the saved record, the set-up of every level, the tap that
// starts a serve, the outcome of a match and the way to the next level; with them the head-up levels
// bar and coin counter, the level-over screen and its reward, the settings panels, the opening of
// panels, the press animation of every button and the haptic pulses. Every other object reaches it through
// Instance.
//
// Its definitions are spread by concern: GameController.cpp (start-up, the saved record and the flow
// of a level), GameControllerLevelsBar.cpp, GameControllerCoins.cpp, GameControllerLevelOver.cpp (the
// level-over screen and its payout), GameControllerSettings.cpp, GameControllerButtons.cpp (presses
// and panels) and GameControllerHaptics.cpp.
//
// It wakes after every other component of its scene: dressing the characters at the first set-up
// uses materials that they load at their own creation. The save store and the haptics are the
// device's, handed in by whoever builds the scene.

#include "flow/Constants.h"
#include "flow/GameControllerHud.h"
#include "flow/Level.h"
#include "flow/MoreSettings.h"
#include "platform/core/Component.h"
#include "platform/core/EngineInstance.h"
#include "platform/ui/SpriteShape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Button;
class IHaptics;
class Image;
class ISaveStore;
class Joystick;
class Object;
class RectTransform;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class Ball;
class CameraController;
class DragTut;
class Opponent;
class Player;
class Referee;
class TutorialHand;
class VisitorController;

class GameController final : public Platform::Component {
public:
    static constexpr int32_t MinDifficulty = 0;
    static constexpr int32_t MaxDifficulty = 10;
    // Later than every other component of the scene, whose creation steps must come first.
    static constexpr int LateExecutionOrder = 1000;

    // The registered controller; empty until the first controller starts up.
    static Platform::EngineInstance<GameController> Instance;

    GameController(Platform::ISaveStore& saveStore, Platform::IHaptics& haptics);
    ~GameController() override;

    // Authored with the scene.
    GameControllerHud hud;                         // the references into the user interface
    std::string sceneToLoad;                       // the scene LoadGame loads: the game's own
    DataResetMode resetMode = DataResetMode::None; // applied to the save store at start-up
    int32_t debugLevel = 0;                        // 1-based level that AllButLevel writes
    bool gameHasSound = false;                     // chooses which settings panel opens
    bool gameHasMusic = false;                     // the music setting's first value
    std::string currencySymbol;                    // written right after the coin count
    std::vector<Level> levels;                     // in playing order
    Referee* referee = nullptr;
    Player* player = nullptr;
    VisitorController* visitorController = nullptr;
    Opponent* opponent = nullptr;
    CameraController* theCameraController = nullptr;
    // Playing while a level is set up or played, OverUI while the level-over screen is up.
    GameSate gameState = GameSate::Playing;
    Platform::Joystick* joystick = nullptr;

    // A read-only copy of the run-time record, for snapshots, tools and tests.
    struct State {
        GameSate gameState;
        int32_t level;
        int32_t difficulty;
        double currency;
        bool vibrationSupported;
        bool vibrationOn;
        bool soundOn;
        bool musicOn;
        bool buttonAnimating;
        bool levelCompleted;
        bool currencyTextAnimating;
        bool canvasOn;
        bool playerServing;
        int32_t currentLevelIndex;
        int32_t rewardCurrency;
        float rewardDelayTime;
        float vibrationIntensity;
        float vibrationSharpness;
        Ball* theBall;
        TutorialHand* tutHand;
        DragTut* dragTut;
    };
    State GetState() const;

    // Engine hooks: start-up, and saving when the application goes to the background or quits.
    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    // Flow of play.
    void SetupLevel();
    void InitializeLevel();
    bool MaxLevelReached() const;
    const Level& CurrentLevel() const;
    int32_t GetLevel() const;
    void FirstInteractionButtonTapped();
    void FirstInteractionHappened(bool tut);
    void CanStartNextRound(bool playerServing);
    void EnableFirstInteractionButton();
    void EnableJoystick();
    void DisableJoystick();
    void FadeIn();
    void FadeOut();
    void FadeImageOff();
    void DisableFadeImage();
    void SpawnVisitors();
    void SpawnTutHand();
    void SpawnDragTut();
    void DisableDragTut();
    void LevelCompleted();
    void LevelFailed();
    void AdjustDifficulty(bool increase);
    void LevelUp();
    void LevelExit();
    void OpenAllLevelsCompletedUi();
    void LevelCompletedResetTapped();
    void EraseAllData();
    void ReloadGame(bool eraseData);
    void LoadGame();
    void ChangeLevel(int level);
    void ChangeDifficulty(int difficulty);
    void SetBall(Ball& ball);
    void ClearBall();
    bool GetCanvasOn() const;

    // The saved record.
    void SaveData();
    bool GetSoundOn() const;
    bool GetMusicOn() const;
    // The settings' second page, saved with the record; a change applies at once.
    const MoreSettings& GetMoreSettings() const { return _moreSettings; }
    void SetMoreSettings(const MoreSettings& settings);

    // Haptic pulses, each passed on only while vibration is on and the device supports it.
    void LightVibration();
    void MediumVibration();
    void HeavyVibration();
    void MovementVibration(float intensity, float sharpness);
    void ButtonTap();
    void SetVibrationIntensity(float intensity);
    void SetVibrationSharpness(float sharpness);

    // Coin counter.
    void AddCurrency(double amount);
    void RemoveCurrency(double amount);

    // Level-over screen: the normal button's tap, and the double button's watched video.
    void NoThanksButtonTapped();
    void DoubleReward();

    // Settings panels: the tap handlers of their buttons.
    void SettingsButtonTapped();
    void CloseSettingsPanelTapped();
    void CloseSettingsVibrationOnlyPanelTapped();
    void VibrationButtonTapped();
    void VibrationOnlyButtonTapped();
    void SoundButtonTapped();
    void MusicButtonTapped();
    // Settings button: unusable for the length of a serve.
    void CannotPause();
    void CanPause();

    // Press animation shared by every button of the game's screens.
    void AnimateButton(Platform::RectTransform& buttonTransform, bool useFadeImage);

private:
    void MakeInstance();
    void ApplyResetMode();
    void InitializeOrLoadData();
    void ApplyMoreSettings();
    bool CanVibrate() const;
    static bool VibrationSupported();

    void LevelsBarTween(int levelIndex);
    void LevelsBarWinTween();
    void LevelsBarLoseTween();

    void SetCurrencyText();
    void CurrencyTextAnimationFinished();
    // The counter's pulse after a gain or a loss, unless one is already running.
    void PulseCurrencyText(Platform::Vec4 colour);

    void BringLevelOverUi(bool levelCompleted);
    void NoThanksReward();
    void Reward();
    void EnableNormalButton();
    void DisableOverUi();
    void OpenPanel(Platform::Image& panel);

    void SetSettingsDisplay();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    void CloseSettingsVibrationOnlyPanel();
    void DisableSettingsPanel();
    void DisableSettingsVibrationOnlyPanel();
    void AnimateToggle(bool on, Platform::Button& button, Platform::Image& knob,
                       Platform::RectTransform& label);
    void ClosePanel(Platform::Image& panel, Platform::Callback disable);

    void ButtonFinishedAnimating();

    Ball* _theBall = nullptr;
    int32_t _difficulty = 0;
    float _rewardDelayTime = 0.0f;    // extra start delay of the next reward coin
    float _vibrationIntensity = 0.1f; // stored from the debug options; no pulse reads it
    float _vibrationSharpness = 0.1f; // likewise
    bool _vibrationSupported = false;
    bool _vibrationOn = false;
    bool _soundOn = false;
    bool _musicOn = false;
    bool _buttonAnimating = false;
    bool _levelCompleted = false;
    bool _currencyTextAnimating = false;
    bool _canvasOn = false;
    bool _playerServing = false; // the player, not the opponent, serves the round about to start
    double _currency = 0.0;
    int32_t _level = 0;             // 0-based index into levels
    int32_t _currentLevelIndex = 0; // the current level's index, kept for the levels bar
    int32_t _rewardCurrency = 0;    // coins still to be paid out by the level-over screen
    bool _rewardTaken = false;      // this screen's reward, plain or doubled, is taken: once a screen
    bool _payingOut = false;        // its coins are flying: the record counts them as arrived
    TutorialHand* _tutHand = nullptr;
    DragTut* _dragTut = nullptr;

    MoreSettings _moreSettings;

    Platform::ISaveStore* _saveStore;
    Platform::IHaptics* _haptics;
};

} // namespace Project::Scripts
