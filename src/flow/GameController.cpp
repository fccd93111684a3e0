#include "flow/GameController.h"

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/Referee.h"
#include "interface/ShortScaleString.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/services/IHaptics.h"
#include "platform/services/ISaveStore.h"
#include "platform/services/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace Project::Scripts {

using Platform::Callback;
using Platform::Ease;
using Platform::LoopType;
using Platform::Object;
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec3;
using Platform::Vec4;

GameController* GameController::Instance = nullptr;

namespace {

// Components that arrive with later work: the camera director, the crowd and the two prompts. Each
// seam stands for one direct call on the component it names and does nothing until that exists.
void ResetCamera(CameraController*) {
}
void SpawnVisitorsOf(VisitorController*, int) {
}
TutorialHand* TutorialHandOn(Object*) {
    return nullptr;
}
DragTut* DragTutOn(Object*) {
    return nullptr;
}
void ScaleDown(TutorialHand*) {
}
void ScaleDown(DragTut*) {
}

const Vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
const Vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};

// The coin count as culture-neutral text: up to 15 significant digits, a whole number without a
// fraction, an exponent written "E+20" as the invariant general format writes it.
std::string FormatCurrency(double value) {
    std::array<char, 32> buffer{};
    auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// A damaged store may hold anything under CURRENCY; such a text counts as no coins, said aloud.
double ParseCurrency(std::string_view text) {
    std::string_view number = text;
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front()))) {
        number.remove_prefix(1);
    }
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) {
        number.remove_suffix(1);
    }
    if (number.size() > 1 && number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        Platform::Log::Warning("saved coin count '" + std::string(text) +
                               "' is not a number; starting from 0");
        return 0.0;
    }
    return value;
}

void Show(Object& object) {
    object.SetActive(true);
}

void Hide(Object& object) {
    object.SetActive(false);
}

// The levels bar's look for each match of a group, by its index 1 to 5.
struct MarkerLayout {
    float x;
    bool bonus;
};
constexpr std::array<MarkerLayout, 5> MarkerLayouts = {{
    {-218.0f, false},
    {-108.0f, false},
    {0.0f, false},
    {110.0f, false},
    {220.0f, true},
}};

} // namespace

GameController::GameController(Platform::ISaveStore& saveStore, Platform::IHaptics& haptics)
    : _saveStore(&saveStore), _haptics(&haptics) {
    executionOrder = LateExecutionOrder;
}

GameController::~GameController() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

GameController::State GameController::GetState() const {
    return {gameState,
            _level,
            _difficulty,
            _currency,
            _vibrationSupported,
            _vibrationOn,
            _soundOn,
            _musicOn,
            _buttonAnimating,
            _levelCompleted,
            _currencyTextAnimating,
            _canvasOn,
            _playerServing,
            _currentLevelIndex,
            _rewardCurrency,
            _rewardDelayTime,
            _vibrationIntensity,
            _vibrationSharpness,
            _theBall,
            _tutHand,
            _dragTut};
}

// ---- Start-up and the saved record ----

void GameController::OnCreate() {
    MakeInstance();
    ApplyResetMode();
    InitializeOrLoadData();
    Show(fadeImage->GetObject());
}

void GameController::MakeInstance() {
    if (Instance == nullptr || Instance->IsDestroyed()) {
        Instance = this;
    } else {
        GetObject().GetScene().Destroy(GetObject());
    }
}

void GameController::ApplyResetMode() {
    switch (resetMode) {
    case DataResetMode::None:
        return;
    case DataResetMode::All:
        _saveStore->DeleteAll();
        return;
    case DataResetMode::AllButLevel:
        _saveStore->DeleteAll();
        _saveStore->SaveInt(Constants::Level, debugLevel - 1);
        return;
    }
    throw std::out_of_range("reset mode " + std::to_string(static_cast<int32_t>(resetMode)) +
                            " is none of None, All and AllButLevel");
}

void GameController::InitializeOrLoadData() {
    auto fillInt = [this](std::string_view key, int32_t value) {
        if (!_saveStore->HasKey(key)) {
            _saveStore->SaveInt(key, value);
        }
    };
    fillInt(Constants::Level, 0);
    fillInt(Constants::Difficulty, 0);
    if (!_saveStore->HasKey(Constants::Currency)) {
        _saveStore->SaveText(Constants::Currency, "0");
    }
    fillInt(Constants::SoundOn, 0);
    fillInt(Constants::MusicOn, gameHasMusic ? 0 : 1);
    fillInt(Constants::DeviceSupportsVibration, 0);
    fillInt(Constants::VibrationOn, 0);

    _difficulty = _saveStore->LoadInt(Constants::Difficulty);
    _level = _saveStore->LoadInt(Constants::Level);
    _currency = ParseCurrency(_saveStore->LoadText(Constants::Currency));
    SetCurrencyText();

    if (_saveStore->LoadInt(Constants::DeviceSupportsVibration) == 0) {
        _vibrationSupported = true;
        _vibrationOn = _saveStore->LoadInt(Constants::VibrationOn) == 0;
    } else {
        _vibrationSupported = false;
        _vibrationOn = false;
    }
    _soundOn = _saveStore->LoadInt(Constants::SoundOn) == 0;
    _musicOn = _saveStore->LoadInt(Constants::MusicOn) == 0;

    SetSettingsDisplay();
    SetupLevel();
}

void GameController::SaveData() {
    _saveStore->SaveText(Constants::Currency, FormatCurrency(_currency));
    _saveStore->SaveInt(Constants::Level, _level);
    _saveStore->SaveInt(Constants::Difficulty, _difficulty);
    _saveStore->SaveInt(Constants::VibrationOn, _vibrationOn ? 0 : 1);
    _saveStore->SaveInt(Constants::SoundOn, _soundOn ? 0 : 1);
    _saveStore->SaveInt(Constants::MusicOn, _musicOn ? 0 : 1);
}

void GameController::OnPause(bool paused) {
    if (paused) {
        SaveData();
    }
}

void GameController::OnQuit() {
    SaveData();
}

bool GameController::GetSoundOn() const {
    return _soundOn;
}

bool GameController::GetMusicOn() const {
    return _musicOn;
}

// ---- A level ----

void GameController::SetupLevel() {
    // Only the debug level option can make the level negative; it counts as the first.
    if (_level < 0) {
        Platform::Log::Warning("level " + std::to_string(_level) +
                               " is before the first; playing the first level");
        _level = 0;
    }
    if (MaxLevelReached()) {
        Show(fadeImage->GetObject());
        fadeImage->SetColour(Rgba8(60, 60, 60, 255));
        OpenAllLevelsCompletedUi();
        return;
    }
    ResetCamera(theCameraController);
    LevelsBarTween(CurrentLevel().index);
    Invoke<&GameController::DisableJoystick>(0.25f);
    Invoke<&GameController::SpawnVisitors>(0.25f);
    _playerServing = true;
    if (CurrentLevel().isTutorial) {
        Invoke<&GameController::SpawnDragTut>(0.25f);
    } else {
        Invoke<&GameController::SpawnTutHand>(0.25f);
        tapToServeText->text = "TAP TO SERVE";
        Object& prompt = tapToServeText->GetObject();
        auto& tweens = GetEngine().Tweens();
        tweens.KillByKey(tapToServeText);
        tweens.KillByKey(&prompt);
        UiTweens::Alpha(*tapToServeText, 1.0f, 0.2f).Delay(0.5f);
        prompt.SetLocalScale(Vec3(0.95f));
        tweens.Scale(prompt, 1.0f, 0.4f).Delay(0.5f).Loops(-1, LoopType::Yoyo);
    }
    Show(*firstInteractionButton);
    gameState = GameSate::Playing;
    InitializeLevel();
}

void GameController::InitializeLevel() {
    player->Reset(false);
    opponent->SetDifficulty(static_cast<float>(_difficulty));
    opponent->Reset(false);
    referee->SetScore(CurrentLevel().levelsRounds);
}

bool GameController::MaxLevelReached() const {
    return static_cast<int64_t>(_level) + 1 > static_cast<int64_t>(levels.size());
}

const Level& GameController::CurrentLevel() const {
    // A level before the first counts as the first; past the last there is no record to play.
    size_t index = static_cast<size_t>(std::max(_level, 0));
    PLATFORM_ASSERT(index < levels.size(), "the current level is past the last record");
    if (index >= levels.size()) {
        static const Level none;
        return none;
    }
    return levels[index];
}

int32_t GameController::GetLevel() const {
    return _level + 1;
}

void GameController::SpawnVisitors() {
    SpawnVisitorsOf(visitorController, CurrentLevel().index);
}

void GameController::SpawnTutHand() {
    Object* hand = GetEngine().Pools().Get("Generic").Spawn("Tap", Vec3(0.0f, 3.0f, 10.25f),
                                                            Platform::EulerToQuat({65.0f, 0.0f, 0.0f}));
    _tutHand = TutorialHandOn(hand);
}

void GameController::CanStartNextRound(bool playerServing) {
    _playerServing = playerServing;
    Invoke<&GameController::SpawnTutHand>(0.25f);
    tapToServeText->text = playerServing ? "TAP TO SERVE" : "TAP WHEN READY";
    Object& prompt = tapToServeText->GetObject();
    auto& tweens = GetEngine().Tweens();
    tweens.KillByKey(tapToServeText);
    tweens.KillByKey(&prompt);
    UiTweens::Alpha(*tapToServeText, 1.0f, 0.2f);
    tweens.Scale(prompt, 0.95f, 0.2f)
        .OnComplete(Callback::Of<&GameController::EnableFirstInteractionButton>(this));
    tweens.Scale(prompt, 1.0f, 0.4f).Delay(0.2f).Loops(-1, LoopType::Yoyo);
}

void GameController::EnableFirstInteractionButton() {
    Show(*firstInteractionButton);
    joystick->Disable();
}

void GameController::FirstInteractionButtonTapped() {
    EnableJoystick();
    Hide(*firstInteractionButton);
    FirstInteractionHappened(false);
}

void GameController::FirstInteractionHappened(bool tut) {
    LightVibration();
    auto& tweens = GetEngine().Tweens();
    if (!tut) {
        if (_tutHand != nullptr) {
            ScaleDown(_tutHand);
            _tutHand = nullptr;
        }
        tweens.KillByKey(tapToServeText);
        tweens.KillByKey(&tapToServeText->GetObject());
        UiTweens::Alpha(*tapToServeText, 0.0f, 0.2f);
        if (_playerServing) {
            player->ServeAnimation();
        } else {
            opponent->ServeAnimation();
        }
    }
    tweens.KillByKey(&levelsBarRoot->GetObject());
    tweens.KillByKey(levelBarsFadeImage);
    tweens.KillByKey(&currencyCounter->GetObject());
    tweens.Scale(currencyCounter->GetObject(), 0.0f, 0.25f).Delay(0.35f);
    UiTweens::Alpha(*levelBarsFadeImage, 0.0f, 0.25f).Delay(0.35f);
    tweens.Scale(levelsBarRoot->GetObject(), 0.0f, 0.25f).Delay(0.35f);
}

void GameController::SpawnDragTut() {
    EnableJoystick();
    Hide(*firstInteractionButton);
    player->PrepareForDragTut();
    Object* prompt = GetEngine().Pools().Get("Generic").Spawn("DragTut", Vec3(0.0f, 2.2f, 10.37f),
                                                              Platform::EulerToQuat({-90.0f, 0.0f, 0.0f}));
    _dragTut = DragTutOn(prompt);
}

void GameController::DisableDragTut() {
    if (_dragTut == nullptr) {
        return;
    }
    FirstInteractionHappened(true);
    ScaleDown(_dragTut);
    _dragTut = nullptr;
}

void GameController::EnableJoystick() {
    if (gameState == GameSate::Playing) {
        joystick->Enable();
    }
}

void GameController::DisableJoystick() {
    joystick->Disable();
}

// ---- Outcome and the way to the next level ----

void GameController::LevelCompleted() {
    AdjustDifficulty(true);
    player->LevelCompleted();
    LevelsBarWinTween();
    BringLevelOverUi(true);
}

void GameController::LevelFailed() {
    AdjustDifficulty(false);
    player->LevelFailed();
    LevelsBarLoseTween();
    BringLevelOverUi(false);
}

void GameController::AdjustDifficulty(bool increase) {
    _difficulty = std::clamp(_difficulty + (increase ? 1 : -1), MinDifficulty, MaxDifficulty);
}

void GameController::LevelUp() {
    MediumVibration();
    _level += 1;
}

void GameController::LevelExit() {
    DisableOverUi();
}

void GameController::FadeIn() {
    Show(fadeImage->GetObject());
    UiTweens::Alpha(*fadeImage, 1.0f, 0.45f)
        .SetEase(Ease::Linear)
        .Delay(0.15f)
        .OnComplete(Callback::Of<&GameController::SetupLevel>(this));
}

void GameController::FadeOut() {
    _rewardCurrency = 0;
    Show(fadeImage->GetObject());
    UiTweens::Alpha(*fadeImage, 0.0f, 0.25f)
        .SetEase(Ease::Linear)
        .Delay(0.2f)
        .OnComplete(Callback::Of<&GameController::FadeImageOff>(this));
}

void GameController::FadeImageOff() {
    DisableFadeImage();
}

void GameController::DisableFadeImage() {
    Hide(fadeImage->GetObject());
}

void GameController::OpenAllLevelsCompletedUi() {
    Platform::Log::Info("Open All Levels Completed Panel");
    DisableJoystick();
    OpenPanel(*levelCompletedPanel);
}

void GameController::LevelCompletedResetTapped() {
    AnimateButton(*levelCompletedResetButton, false);
    Invoke<&GameController::EraseAllData>(0.2f);
}

void GameController::EraseAllData() {
    ReloadGame(true);
}

void GameController::ReloadGame(bool eraseData) {
    if (eraseData) {
        _saveStore->DeleteAll();
    } else {
        SaveData();
    }
    Show(fadeImage->GetObject());
    UiTweens::Alpha(*fadeImage, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&GameController::LoadGame>(this));
}

void GameController::LoadGame() {
    GetEngine().LoadScene(sceneToLoad);
}

void GameController::ChangeLevel(int level) {
    _level = level;
    ReloadGame(false);
}

void GameController::ChangeDifficulty(int difficulty) {
    _difficulty = difficulty;
}

void GameController::SetBall(Ball& ball) {
    _theBall = &ball;
}

void GameController::ClearBall() {
    _theBall = nullptr;
}

bool GameController::GetCanvasOn() const {
    return _canvasOn;
}

// ---- Haptics ----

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

// ---- Levels bar ----

void GameController::LevelsBarTween(int levelIndex) {
    auto& tweens = GetEngine().Tweens();
    FadeOut();
    Object& counter = currencyCounter->GetObject();
    counter.SetLocalScale(Vec3(0.0f));
    tweens.Scale(counter, 0.7f, 0.2f).Delay(0.7f);
    Object& bar = levelsBarRoot->GetObject();
    bar.SetLocalScale(Vec3(0.0f));
    tweens.Scale(bar, 1.0f, 0.2f).Delay(0.7f);
    _currentLevelIndex = levelIndex;
    levelBarsFadeImage->SetColour(Vec4(0.0f));
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    Object& marker = levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    marker.SetLocalScale({0.45f, 0.45f, 0.0f});
    levelsBarLevelText->text =
        "MATCH " + std::to_string(_level + 1) + (_currentLevelIndex == 5 ? " - FINAL" : "");

    // An index outside the group leaves the markers as the previous set-up left them.
    if (levelIndex >= 1 && levelIndex <= static_cast<int>(MarkerLayouts.size())) {
        const MarkerLayout& layout = MarkerLayouts[static_cast<size_t>(levelIndex - 1)];
        for (size_t i = 0; i < completedIndicators.size(); ++i) {
            bool shown = static_cast<int>(i) < levelIndex - 1;
            completedIndicators[i]->GetObject().SetLocalScale(shown ? Vec3(0.22f, 0.22f, 0.0f) : Vec3(0.0f));
        }
        levelsBarCurrentLevelIndicator->SetAnchoredPosition({layout.x, 0.0f});
        auto* image = marker.GetComponent<Platform::Image>();
        image->sprite = layout.bonus ? levelsBarIndicatorBonusSprite : levelsBarIndicatorNormalSprite;
        image->SetColour(layout.bonus ? Rgba8(255, 255, 255, 255) : Rgba8(71, 166, 255, 255));
    }
    tweens.Scale(marker, 0.36f, 0.65f).Loops(-1, LoopType::Yoyo);
}

void GameController::LevelsBarWinTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(levelBarBackground->GetObject(), 0.0f, 0.2f).Delay(0.2f);
    tweens.Scale(levelsBarRoot->GetObject(), 1.0f, 0.2f).Delay(0.7f);
    tweens.Scale(currencyCounter->GetObject(), 0.7f, 0.2f).Delay(0.7f);
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    Object& marker = levelsBarCurrentLevelIndicator->GetObject();
    tweens.KillByKey(&marker);
    tweens.Scale(marker, 0.0f, 0.15f).Delay(1.0f);
    // A record whose index is outside its group has no completed marker to grow.
    size_t completed = static_cast<size_t>(_currentLevelIndex - 1);
    if (_currentLevelIndex < 1 || completed >= completedIndicators.size()) {
        return;
    }
    Object& done = completedIndicators[completed]->GetObject();
    tweens.Scale(done, 0.22f, 0.15f).Delay(1.15f);
    tweens.Scale(done, 0.28f, 0.2f).Loops(2, LoopType::Yoyo).Delay(1.3f);
    tweens.LocalRotate(done, Vec3(0.0f, 0.0f, 8.0f), 0.2f).Loops(2, LoopType::Yoyo).Delay(1.3f);
}

void GameController::LevelsBarLoseTween() {
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(levelBarBackground->GetObject(), 0.0f, 0.2f).Delay(0.2f);
    tweens.Scale(levelsBarRoot->GetObject(), 1.0f, 0.2f).Delay(0.7f);
    tweens.Scale(currencyCounter->GetObject(), 0.7f, 0.2f).Delay(0.7f);
    UiTweens::Alpha(*levelBarsFadeImage, 0.2f, 0.2f).Delay(0.7f);
    levelsBarLevelText->text = "MATCH " + std::to_string(_level + 1);
}

// ---- Coin counter ----

void GameController::SetCurrencyText() {
    currencyText->text = ShortScaleString::ParseDouble(_currency, 3, 1000000, true) + currencySymbol;
}

void GameController::AddCurrency(double amount) {
    _rewardCurrency -= 1;
    if (_rewardCurrency == 0) {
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
        .Scale(currencyText->GetObject(), 1.05f, 0.2f)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo);
    UiTweens::Colour(*currencyText, colour, 0.2f)
        .SetEase(Ease::Linear)
        .Loops(2, LoopType::Yoyo)
        .OnComplete(Callback::Of<&GameController::CurrencyTextAnimationFinished>(this));
}

void GameController::CurrencyTextAnimationFinished() {
    _currencyTextAnimating = false;
}

// ---- Level-over screen and panels ----

void GameController::BringLevelOverUi(bool) {
    // The level-over screen arrives with the rewards.
}

void GameController::DisableOverUi() {
    // The level-over screen arrives with the rewards.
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

// ---- Settings ----

void GameController::SetSettingsDisplay() {
    // The settings panels arrive with the other screens.
}

void GameController::CannotPause() {
    // The settings panels arrive with the other screens.
}

void GameController::CanPause() {
    // The settings panels arrive with the other screens.
}

// ---- Button press ----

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

} // namespace Project::Scripts
