#include "flow/GameController.h"

#include "ball/Ball.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/Referee.h"
#include "interface/RewardCoin.h"
#include "interface/RewardedAdsButton.h"
#include "interface/ShortScaleString.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/SafeText.h"
#include "platform/core/TweenEngine.h"
#include "platform/services/IHaptics.h"
#include "platform/services/ISaveStore.h"
#include "platform/services/Joystick.h"
#include "platform/services/SaveBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/DragTut.h"
#include "presentation/TutorialHand.h"
#include "presentation/VisitorController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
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

Platform::EngineInstance<GameController> GameController::Instance;

namespace {

const Vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
const Vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};

constexpr std::string_view LevelsBarPrefix = "MATCH ";
constexpr std::string_view LevelsBarFinal = " - FINAL";
// The levels bar's text at its longest: any match number, then the final's mark.
constexpr size_t LevelsBarTextRoom =
    LevelsBarPrefix.size() + std::numeric_limits<int32_t>::digits10 + 2 + LevelsBarFinal.size();

// The coin count as culture-neutral text: 15 significant digits, as the invariant general format
// writes them (a whole number without a fraction, an exponent written "E+20"), or the shortest text
// that reads back as the same number where 15 digits do not.
std::string FormatCurrency(double value) {
    std::array<char, 32> buffer{};
    std::to_chars_result written =
        Platform::NumberText::General(buffer.data(), buffer.data() + buffer.size(), value, 15);
    double readBack = 0.0;
    if (written.ec == std::errc() &&
        (Platform::NumberText::Parse(buffer.data(), written.ptr, readBack).ec != std::errc() ||
         readBack != value)) {
        written = Platform::NumberText::ShortestGeneral(buffer.data(), buffer.data() + buffer.size(), value);
    }
    std::string text(buffer.data(), written.ec == std::errc() ? written.ptr : buffer.data());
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
    auto [end, error] = Platform::NumberText::Parse(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        Platform::Log::Warning("saved coin count '" + Platform::SafeText::Of(text) +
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
    if (Instance.In(GetEngine()) == this) {
        Instance.Set(GetEngine(), nullptr);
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
    // Each level's set-up writes the text in place; a final past match 9 needs more than a short
    // string holds.
    levelsBarLevelText->text.reserve(LevelsBarTextRoom);
}

void GameController::MakeInstance() {
    GameController* held = Instance.In(GetEngine());
    if (held == nullptr || held->IsDestroyed()) {
        Instance.Set(GetEngine(), this);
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
    _currency = ParseCurrency(_saveStore->LoadText(Constants::Currency, "0"));
    // The user's number format is read now, while the scene is set up, not at the first coin of play.
    ShortScaleString::CurrentFormat();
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
    // One transaction: a crash mid-save must not pair a new level with old coins. The level rises as
    // the reward's coins set off, so the coins still flying are saved as counted already.
    Platform::SaveBatch batch(*_saveStore);
    const double flying = _payingOut ? std::max(_rewardCurrency, 0) : 0;
    _saveStore->SaveText(Constants::Currency, FormatCurrency(_currency + flying));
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
    // The flow's small test scenes have no camera director and no crowd.
    if (theCameraController != nullptr) {
        theCameraController->ResetCamera();
    }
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
    return _level == std::numeric_limits<int32_t>::max() ? _level : _level + 1;
}

void GameController::SpawnVisitors() {
    if (visitorController != nullptr) {
        // The index of the level set up: a debug level change may have moved _level since.
        visitorController->SpawnVisitors(_currentLevelIndex);
    }
}

void GameController::SpawnTutHand() {
    Object* hand = GetEngine().Pools().Get("Generic").Spawn("Tap", Vec3(0.0f, 3.0f, 10.25f),
                                                            Platform::EulerToQuat({65.0f, 0.0f, 0.0f}));
    _tutHand = hand != nullptr ? hand->GetComponent<TutorialHand>() : nullptr;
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
            _tutHand->ScaleDown();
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
    _dragTut = prompt != nullptr ? prompt->GetComponent<DragTut>() : nullptr;
}

void GameController::DisableDragTut() {
    if (_dragTut == nullptr) {
        return;
    }
    FirstInteractionHappened(true);
    _dragTut->ScaleDown();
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
    // Wide, so that a hand-edited difficulty at either end of 32 bits still steps back within bounds.
    const int64_t stepped = static_cast<int64_t>(_difficulty) + (increase ? 1 : -1);
    _difficulty = static_cast<int32_t>(std::clamp<int64_t>(stepped, MinDifficulty, MaxDifficulty));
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
    std::string& levelText = levelsBarLevelText->text;
    levelText.assign(LevelsBarPrefix).append(std::to_string(static_cast<int64_t>(_level) + 1));
    if (_currentLevelIndex == 5) {
        levelText.append(LevelsBarFinal);
    }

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
    levelsBarLevelText->text.assign(LevelsBarPrefix).append(std::to_string(static_cast<int64_t>(_level) + 1));
}

// ---- Coin counter ----

void GameController::SetCurrencyText() {
    currencyText->text = ShortScaleString::ParseDouble(_currency, 3, 1000000, true) + currencySymbol;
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
const LevelOverLook WonLook{"VICTORY",   Rgba8(83, 255, 76, 255),
                            "No thanks", Rgba8(255, 140, 56, 0),
                            3.0f,        -410.0f,
                            1.0f,        1.15f,
                            0.85f,       1.35f};
const LevelOverLook LostLook{
    "GAME OVER", Rgba8(255, 112, 76, 255), "Retry", Rgba8(83, 185, 255, 0), 2.0f, -420.0f, 0.5f, 0.65f, 0.5f,
    1.0f};

constexpr float ShownBarY = -430.0f;
constexpr float ShownNormalButtonY = 150.0f;
constexpr float ShownDoubleButtonY = 350.0f;
constexpr float HiddenBarY = 300.0f;
constexpr float HiddenNormalButtonY = -340.0f;
constexpr float HiddenDoubleButtonY = -140.0f;
constexpr float DoubleButtonScale = 1.45f;
const Vec4 TouchCatcher = Rgba8(60, 60, 60, 0);

Object& ChildOf(const Platform::RectTransform& rect, size_t index) {
    Object* child = rect.GetObject().GetChild(index);
    PLATFORM_ASSERT(child != nullptr, "a level-over part lacks one of its children");
    return *child;
}

template <class T>
T& On(Object& object) {
    T* component = object.GetComponent<T>();
    PLATFORM_ASSERT(component != nullptr, "a level-over part lacks one of its components");
    return *component;
}

Platform::TextLabel& LabelBelow(const Platform::RectTransform& rect) {
    Platform::TextLabel* label = Platform::FindTextLabel(rect.GetObject());
    PLATFORM_ASSERT(label != nullptr, "a level-over part lacks its text");
    return *label;
}

} // namespace

void GameController::BringLevelOverUi(bool levelCompleted) {
    auto& tweens = GetEngine().Tweens();
    Platform::Random& random = GetEngine().random;
    DisableJoystick();
    gameState = GameSate::OverUI;
    const float wobble = random.Range(0, 1) == 0 ? 5.0f : -5.0f;

    _levelCompleted = levelCompleted;
    _canvasOn = true;
    _rewardTaken = false;
    _payingOut = false;
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = false;

    // A record with a negative reward would send no coin, and nothing would close the screen: it
    // counts as a reward of nothing, which a win pays as one coin.
    _rewardCurrency = std::max(CurrentLevel().reward, 0);
    if (_rewardCurrency == 0) {
        _rewardCurrency = 1;
    }
    if (!levelCompleted) {
        _rewardCurrency /= 3;
    }
    Platform::TextLabel& amount = On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1));
    amount.text = "+" + std::to_string(_rewardCurrency);

    const LevelOverLook& look = levelCompleted ? WonLook : LostLook;
    Object& bar = levelOverBar->GetObject();
    On<Platform::Image>(ChildOf(*levelOverBar, 0)).SetColour(look.barColour);
    if (AudioController::Instance != nullptr) {
        if (levelCompleted) {
            AudioController::Instance->PlayLevelCompletedSound();
        } else {
            AudioController::Instance->PlayFailSound();
        }
    }
    Platform::TextLabel& title = LabelBelow(*levelOverBar);
    title.text = look.title;
    Platform::TextLabel& caption = LabelBelow(*levelOverNormalButton);
    caption.text = look.caption;

    const float rock = random.Range(0, 1) == 1 ? -look.rockAngle : look.rockAngle;
    UiTweens::AnchorPosY(*levelOverBar, look.bobY, 0.6f).Delay(look.bobDelay).Loops(-1, LoopType::Yoyo);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, -rock), 0.25f).Delay(look.bobDelay);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, rock), 0.5f).Delay(look.rockDelay).Loops(-1, LoopType::Yoyo);
    UiTweens::AnchorPosY(*levelOverBar, ShownBarY, 0.5f);
    tweens.LocalRotate(bar, Vec3(0.0f, 0.0f, wobble), 0.2f).Delay(0.5f).Loops(2, LoopType::Yoyo);
    tweens.Scale(title.GetObject(), Vec3(1.1f, 0.6f, 0.0f), 0.2f).Delay(0.5f).Loops(2, LoopType::Yoyo);

    if (levelCompleted) {
        Object& coin = ChildOf(*levelOverCoinDisplay, 2);
        UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.15f, 0.3f).Delay(0.2f);
        UiTweens::Alpha(amount, 1.0f, 0.3f).Delay(0.2f);
        tweens.Scale(coin, 0.95f, 0.3f).Delay(0.2f);
        tweens.Scale(amount.GetObject(), 1.1f, 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);
        tweens.Scale(coin, 1.1f, 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);
        tweens.LocalRotate(coin, Vec3(0.0f, 0.0f, wobble), 0.3f).Delay(0.5f).Loops(2, LoopType::Yoyo);

        Object& doubleButton = levelOverDoubleButton->GetObject();
        On<RewardedAdsButton>(doubleButton).Enable();
        UiTweens::AnchorPosY(*levelOverDoubleButton, ShownDoubleButtonY, 0.5f).Delay(0.5f);
        tweens.Scale(doubleButton, DoubleButtonScale, 0.2f).Delay(1.0f).Loops(2, LoopType::Yoyo);
    }

    UiTweens::AnchorPosY(*levelOverNormalButton, ShownNormalButtonY, 0.5f).Delay(look.buttonSlideDelay);
    Platform::Image& buttonImage = On<Platform::Image>(ChildOf(*levelOverNormalButton, 0));
    caption.SetColour(Rgba8(255, 255, 255, 0));
    buttonImage.SetColour(look.buttonColour);
    UiTweens::Alpha(buttonImage, 1.0f, 0.2f).Delay(look.buttonFadeDelay);
    UiTweens::Alpha(caption, 1.0f, 0.2f)
        .Delay(look.buttonFadeDelay)
        .OnComplete(Callback::Of<&GameController::EnableNormalButton>(this));
}

void GameController::EnableNormalButton() {
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = true;
}

void GameController::NoThanksButtonTapped() {
    // Once per screen: after "Retry" nothing covers it while it slides away, and a second tap would
    // close the screen again and set the level up twice. The next screen makes it pressable again.
    On<Platform::Button>(levelOverNormalButton->GetObject()).pressable = false;
    if (_rewardTaken) {
        return;
    }
    _rewardTaken = _levelCompleted;
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverNormalButton, 0)), 0.0f, 0.2f);
    UiTweens::Alpha(LabelBelow(*levelOverNormalButton), 0.0f, 0.2f);
    On<RewardedAdsButton>(levelOverDoubleButton->GetObject()).Disable();
    AnimateButton(*levelOverNormalButton, true);
    if (_levelCompleted) {
        Invoke<&GameController::NoThanksReward>(0.2f);
    } else {
        DisableOverUi();
    }
}

void GameController::NoThanksReward() {
    fadeImage->SetColour(TouchCatcher);
    Show(fadeImage->GetObject());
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
    Object& doubleButton = levelOverDoubleButton->GetObject();
    auto& tweens = GetEngine().Tweens();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, 0.1f);
    fadeImage->SetColour(TouchCatcher);
    Show(fadeImage->GetObject());
    _rewardCurrency = static_cast<int32_t>(
        std::min<int64_t>(2 * int64_t{_rewardCurrency}, std::numeric_limits<int32_t>::max()));
    On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)).text = "+" + std::to_string(_rewardCurrency);
    _rewardDelayTime = 0.0f;
    Reward();
    if (_levelCompleted) {
        LevelUp();
    }
}

void GameController::Reward() {
    Object& coin = ChildOf(*levelOverCoinDisplay, 2);
    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.0f, 0.1f);
    GetEngine().Tweens().Scale(coin, 0.0f, 0.1f);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)), 0.0f, 0.1f);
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
        Object* spawned = pool.Spawn("RewardCoin", currencyCounter->GetObject());
        PLATFORM_ASSERT(spawned != nullptr, "the Particles pool has no RewardCoin");
        if (spawned == nullptr) {
            return;
        }
        auto& rect = On<Platform::RectTransform>(*spawned);
        rect.SetParent(&coin, true);
        rect.SetAnchoredPosition(
            {static_cast<float>(random.Range(-450, 449)), static_cast<float>(random.Range(-400, 399))});
        On<RewardCoin>(*spawned).Reward(*currencyCounter, _rewardDelayTime);
        _rewardDelayTime = random.Range(0.0f, 0.6f);
    }
}

void GameController::DisableOverUi() {
    auto& tweens = GetEngine().Tweens();
    gameState = GameSate::Playing;
    EnableJoystick();
    _canvasOn = false;

    Object& bar = levelOverBar->GetObject();
    tweens.KillByKey(&bar);
    tweens.LocalRotate(bar, Vec3(0.0f), 0.1f);
    Object& display = levelOverCoinDisplay->GetObject();
    tweens.KillByKey(&display);
    tweens.Scale(display, 1.0f, 0.1f);
    Object& doubleButton = levelOverDoubleButton->GetObject();
    tweens.KillByKey(&doubleButton);
    tweens.Scale(doubleButton, DoubleButtonScale, 0.1f);

    UiTweens::AnchorPosY(*levelOverNormalButton, HiddenNormalButtonY, 0.5f);
    UiTweens::AnchorPosY(*levelOverDoubleButton, HiddenDoubleButtonY, 0.5f);
    UiTweens::AnchorPosY(*levelOverBar, HiddenBarY, 0.5f);

    UiTweens::Alpha(On<Platform::Image>(ChildOf(*levelOverCoinDisplay, 0)), 0.0f, 0.2f).Delay(0.5f);
    UiTweens::Alpha(On<Platform::TextLabel>(ChildOf(*levelOverCoinDisplay, 1)), 0.0f, 0.2f).Delay(0.5f);
    tweens.Scale(ChildOf(*levelOverCoinDisplay, 2), 0.0f, 0.2f)
        .Delay(0.5f)
        .OnComplete(Callback::Of<&GameController::FadeIn>(this));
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

namespace {

// A toggle's look by its setting.
struct ToggleLook {
    Vec4 buttonColour;
    Vec4 knobColour;
    Platform::Vec2 knobPosition;
    const char* labelText;
    Platform::Vec2 labelPosition;
    Vec4 labelColour;
};
const ToggleLook OnLook{Rgba8(192, 255, 224, 255), Rgba8(55, 255, 155, 255), {-80.0f, 0.0f}, "ON",
                        {45.0f, -10.5f},           Rgba8(55, 255, 155, 255)};
const ToggleLook OffLook{Rgba8(255, 206, 194, 255), Rgba8(255, 84, 54, 255), {80.0f, 0.0f}, "OFF",
                         {-45.0f, -10.5f},          Rgba8(255, 84, 54, 255)};
constexpr float ToggleTime = 0.12f;

const ToggleLook& LookOf(bool on) {
    return on ? OnLook : OffLook;
}

Platform::Image& ImageOf(Platform::Button& button) {
    return On<Platform::Image>(button.GetObject());
}

Platform::RectTransform& RectOf(Platform::Component& component) {
    auto* rect = component.GetObject().GetComponent<Platform::RectTransform>();
    PLATFORM_ASSERT(rect != nullptr, "a settings widget has no rectangle");
    return *rect;
}

Platform::TextLabel& LabelOf(Platform::RectTransform& label) {
    return On<Platform::TextLabel>(label.GetObject());
}

void DrawToggle(bool on, Platform::Button& button, Platform::Image& knob, Platform::RectTransform& label) {
    const ToggleLook& look = LookOf(on);
    Platform::TextLabel& text = LabelOf(label);
    text.text = look.labelText;
    ImageOf(button).SetColour(look.buttonColour);
    knob.SetColour(look.knobColour);
    RectOf(knob).SetAnchoredPosition(look.knobPosition);
    label.SetAnchoredPosition(look.labelPosition);
    text.SetColour(look.labelColour);
}

} // namespace

void GameController::SetSettingsDisplay() {
    if (gameHasSound) {
        if (_vibrationSupported) {
            Show(vibrationButton->GetObject());
            Hide(*vibrationNotSupportedText);
            if (_vibrationOn) {
                LightVibration();
            }
            DrawToggle(_vibrationOn, *vibrationButton, *vibrationButtonToggle, *vibrationToggleText);
        } else {
            Hide(vibrationButton->GetObject());
            Show(*vibrationNotSupportedText);
        }
        Show(soundButton->GetObject());
        DrawToggle(_soundOn, *soundButton, *soundButtonToggle, *soundToggleText);
        if (gameHasMusic) {
            Show(musicButton->GetObject());
            Hide(*musicComingSoonText);
            DrawToggle(_musicOn, *musicButton, *musicButtonToggle, *musicToggleText);
        } else {
            Hide(musicButton->GetObject());
            Show(*musicComingSoonText);
        }
    } else if (_vibrationSupported) {
        Show(vibrationOnlyButton->GetObject());
        Hide(*vibrationOnlyNotSupportedText);
        if (_vibrationOn) {
            LightVibration();
        }
        DrawToggle(_vibrationOn, *vibrationOnlyButton, *vibrationOnlyButtonToggle, *vibrationOnlyToggleText);
    } else {
        Hide(vibrationOnlyButton->GetObject());
        Show(*vibrationOnlyNotSupportedText);
    }
}

void GameController::AnimateToggle(bool on, Platform::Button& button, Platform::Image& knob,
                                   Platform::RectTransform& label) {
    const ToggleLook& look = LookOf(on);
    Platform::TextLabel& text = LabelOf(label);
    UiTweens::Colour(knob, look.knobColour, ToggleTime).SetEase(Ease::Linear);
    UiTweens::Colour(ImageOf(button), look.buttonColour, ToggleTime).SetEase(Ease::Linear);
    UiTweens::AnchorPosX(RectOf(knob), look.knobPosition.x, ToggleTime)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&GameController::SetSettingsDisplay>(this));
    UiTweens::AnchorPosX(label, look.labelPosition.x, ToggleTime).SetEase(Ease::Linear);
    // The colour tween writes every lane, so it starts before the blink, which then shows over it.
    UiTweens::Colour(text, look.labelColour, ToggleTime).SetEase(Ease::Linear);
    UiTweens::Alpha(text, 0.0f, ToggleTime).SetEase(Ease::Linear).Loops(2, LoopType::Yoyo);
}

void GameController::VibrationButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    // The press first: switching vibration off still gives the press's pulse.
    AnimateButton(RectOf(*vibrationButton), true);
    _vibrationOn = !_vibrationOn;
    AnimateToggle(_vibrationOn, *vibrationButton, *vibrationButtonToggle, *vibrationToggleText);
}

void GameController::VibrationOnlyButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    AnimateButton(RectOf(*vibrationOnlyButton), true);
    _vibrationOn = !_vibrationOn;
    AnimateToggle(_vibrationOn, *vibrationOnlyButton, *vibrationOnlyButtonToggle, *vibrationOnlyToggleText);
}

void GameController::SoundButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    _soundOn = !_soundOn;
    AnimateButton(RectOf(*soundButton), true);
    AnimateToggle(_soundOn, *soundButton, *soundButtonToggle, *soundToggleText);
}

void GameController::MusicButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    _musicOn = !_musicOn;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->SetMusic();
    }
    AnimateButton(RectOf(*musicButton), true);
    AnimateToggle(_musicOn, *musicButton, *musicButtonToggle, *musicToggleText);
}

void GameController::SettingsButtonTapped() {
    if (_theBall != nullptr) {
        _theBall->PauseBall();
    }
    AnimateButton(*settingsButton, true);
    Invoke<&GameController::OpenSettingsPanel>(0.2f);
}

void GameController::OpenSettingsPanel() {
    OpenPanel(gameHasSound ? *settingsVibrationSoundPanel : *settingsVibrationOnlyPanel);
}

void GameController::CloseSettingsPanelTapped() {
    AnimateButton(*closeSettingsPanelButton, true);
    Invoke<&GameController::CloseSettingsPanel>(0.2f);
}

void GameController::CloseSettingsVibrationOnlyPanelTapped() {
    AnimateButton(*closeSettingsVibrationOnlyPanelButton, true);
    Invoke<&GameController::CloseSettingsVibrationOnlyPanel>(0.2f);
}

void GameController::ClosePanel(Platform::Image& panel, Callback disable) {
    // While the game waits for the serve tap the joystick stays off.
    if (!firstInteractionButton->IsActiveSelf()) {
        EnableJoystick();
    }
    GetEngine().Tweens().Scale(*panel.GetObject().GetChild(0), 0.0f, 0.2f).SetEase(Ease::Linear);
    UiTweens::Alpha(panel, 0.0f, 0.1f).SetEase(Ease::Linear).Delay(0.2f).OnComplete(disable);
}

void GameController::CloseSettingsPanel() {
    ClosePanel(*settingsVibrationSoundPanel, Callback::Of<&GameController::DisableSettingsPanel>(this));
}

void GameController::CloseSettingsVibrationOnlyPanel() {
    ClosePanel(*settingsVibrationOnlyPanel,
               Callback::Of<&GameController::DisableSettingsVibrationOnlyPanel>(this));
}

void GameController::DisableSettingsPanel() {
    if (_theBall != nullptr) {
        _theBall->UnPauseBall();
    }
    _canvasOn = false;
    Hide(settingsVibrationSoundPanel->GetObject());
}

void GameController::DisableSettingsVibrationOnlyPanel() {
    if (_theBall != nullptr) {
        _theBall->UnPauseBall();
    }
    _canvasOn = false;
    Hide(settingsVibrationOnlyPanel->GetObject());
}

void GameController::CannotPause() {
    On<Platform::Button>(settingsButton->GetObject()).pressable = false;
    On<Platform::Image>(settingsButton->GetObject()).SetColour(Rgba8(255, 255, 255, 120));
}

void GameController::CanPause() {
    On<Platform::Button>(settingsButton->GetObject()).pressable = true;
    On<Platform::Image>(settingsButton->GetObject()).SetColour(Rgba8(255, 255, 255, 255));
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
