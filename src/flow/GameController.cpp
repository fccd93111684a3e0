// Start-up and the saved record, the set-up and the flow of a level, its outcome and the way to the
// next. GameController.h names the files of the class's other concerns.
#include "flow/GameController.h"

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/GameControllerUi.h"
#include "flow/Referee.h"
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
#include "platform/services/ISaveStore.h"
#include "platform/services/Joystick.h"
#include "platform/services/SaveBatch.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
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
using namespace GameControllerUi;

Platform::EngineInstance<GameController> GameController::Instance;

namespace {

// The serve prompt: it fades in, then pulses between a little under and its full size.
constexpr struct ServePromptTiming {
    float spawnDelay = 0.25f;     // the tap hand or the drag prompt, the crowd, the joystick's release
    float fadeTime = 0.2f;        // in at a set-up or a round, out at the serve
    float levelDelay = 0.5f;      // a level's first prompt waits for the fade from dark
    float pulseFrom = 0.95f;      // scale
    float pulseTime = 0.4f;       // a pass of the pulse, up or down
    float roundShrinkTime = 0.2f; // a round's prompt shrinks to pulseFrom before it pulses
} ServePrompt;

// The levels bar, its backdrop and the coin counter shrink away once the serve is on.
constexpr struct HudExitTiming {
    float delay = 0.35f;
    float time = 0.25f;
} HudExit;

// Where the prompts stand on the player's side of the court, and how they face the camera.
constexpr Vec3 TapHandPosition{0.0f, 3.0f, 10.25f};
constexpr Vec3 TapHandAngles{65.0f, 0.0f, 0.0f};
constexpr Vec3 DragTutPosition{0.0f, 2.2f, 10.37f};
constexpr Vec3 DragTutAngles{-90.0f, 0.0f, 0.0f};

// The fade image over the whole view.
constexpr struct FadeTiming {
    float inDelay = 0.15f; // to dark, then the next level is set up
    float inTime = 0.45f;
    float outDelay = 0.2f; // from dark at a set-up
    float outTime = 0.25f;
    float reloadTime = 0.2f; // to dark, then the scene loads again
} Fade;

// Behind the all-levels-completed panel.
const Platform::Vec4 AllLevelsCompletedBackdrop = Rgba8(60, 60, 60, 255);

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

} // namespace

// Both services are kept as plain pointers and are used until the last save in OnQuit, so they
// have to outlive the controller.
GameController::GameController(Platform::ISaveStore& saveStore, Platform::IHaptics& haptics)
    : _saveStore(&saveStore), _haptics(&haptics) {
    executionOrder = LateExecutionOrder;
}

GameController::~GameController() {
    if (Instance.In(GetEngine()) == this) {
        Instance.Set(GetEngine(), nullptr);
    }
}

// Gives a copy of the state at this moment. The values are matched by position, so a new field has
// to take the same place here as in State. The ball, hand and prompt are bare pointers and are not
// owned by the result.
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
    Show(hud.fadeImage->GetObject());
    // Each level's set-up writes the text in place; a final past match 9 needs more than a short
    // string holds.
    hud.levelsBarLevelText->text.reserve(LevelsBarTextRoom);
}

void GameController::MakeInstance() {
    GameController* held = Instance.In(GetEngine());
    if (held == nullptr || held->IsDestroyed()) {
        Instance.Set(GetEngine(), this);
    } else {
        GetObject().GetScene().Destroy(GetObject());
    }
}

// Runs before loading, so whatever it deletes is filled in again with defaults in the same
// start-up. AllButLevel leaves one key behind, the level, taken from the 1-based debugLevel: 5 is
// stored as 4.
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
    // Reached when the field holds a number outside the enumeration, since each named mode returns
    // above.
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
    _moreSettings = MoreSettings::Load(*_saveStore);
    ApplyMoreSettings();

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
    _moreSettings.Save(*_saveStore);
}

// Progress made in memory, such as a LevelUp or arriving coins, reaches the store here, in OnQuit
// or in ReloadGame(false).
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
        Show(hud.fadeImage->GetObject());
        hud.fadeImage->SetColour(AllLevelsCompletedBackdrop);
        OpenAllLevelsCompletedUi();
        return;
    }
    theCameraController->ResetCamera();
    LevelsBarTween(CurrentLevel().index);
    Invoke<&GameController::DisableJoystick>(ServePrompt.spawnDelay);
    Invoke<&GameController::SpawnVisitors>(ServePrompt.spawnDelay);
    _playerServing = true;
    if (CurrentLevel().isTutorial) {
        Invoke<&GameController::SpawnDragTut>(ServePrompt.spawnDelay);
    } else {
        Invoke<&GameController::SpawnTutHand>(ServePrompt.spawnDelay);
        hud.tapToServeText->text = "TAP TO SERVE";
        Object& prompt = hud.tapToServeText->GetObject();
        auto& tweens = GetEngine().Tweens();
        tweens.KillByKey(hud.tapToServeText);
        tweens.KillByKey(&prompt);
        UiTweens::Alpha(*hud.tapToServeText, 1.0f, ServePrompt.fadeTime).Delay(ServePrompt.levelDelay);
        prompt.SetLocalScale(Vec3(ServePrompt.pulseFrom));
        tweens.Scale(prompt, 1.0f, ServePrompt.pulseTime)
            .Delay(ServePrompt.levelDelay)
            .Loops(-1, LoopType::Yoyo);
    }
    Show(*hud.firstInteractionButton);
    gameState = GameSate::Playing;
    InitializeLevel();
}

// Puts both characters back and hands the current difficulty to the opponent, so a change made by
// AdjustDifficulty or ChangeDifficulty is felt from the next set-up on. The referee gets the
// number of rounds from the level record.
void GameController::InitializeLevel() {
    player->Reset(false);
    opponent->SetDifficulty(static_cast<float>(_difficulty));
    opponent->Reset(false);
    referee->SetScore(CurrentLevel().levelsRounds);
}

bool GameController::MaxLevelReached() const {
    // With ten records, level 9 is the last to play and level 10 counts as reached; an empty list
    // is reached at level 0. The sum is made in 64 bits so that the largest int32_t cannot
    // overflow.
    return static_cast<int64_t>(_level) + 1 > static_cast<int64_t>(levels.size());
}

const Level& GameController::CurrentLevel() const {
    // A level before the first counts as the first; past the last there is no record to play.
    size_t index = static_cast<size_t>(std::max(_level, 0));
    PLATFORM_ASSERT(index < levels.size(), "the current level is past the last record");
    // Where the assertion does not stop the program, a default record is returned instead of
    // reading past the end. It is static because the method returns a reference.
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
    // The index of the level set up: a debug level change may have moved _level since.
    visitorController->SpawnVisitors(_currentLevelIndex);
}

void GameController::SpawnTutHand() {
    Object* hand = GetEngine().Pools().Get("Generic").Spawn("Tap", TapHandPosition,
                                                            Platform::EulerToQuat(TapHandAngles));
    _tutHand = hand != nullptr ? hand->GetComponent<TutorialHand>() : nullptr;
}

void GameController::CanStartNextRound(bool playerServing) {
    _playerServing = playerServing;
    Invoke<&GameController::SpawnTutHand>(ServePrompt.spawnDelay);
    hud.tapToServeText->text = playerServing ? "TAP TO SERVE" : "TAP WHEN READY";
    Object& prompt = hud.tapToServeText->GetObject();
    auto& tweens = GetEngine().Tweens();
    tweens.KillByKey(hud.tapToServeText);
    tweens.KillByKey(&prompt);
    UiTweens::Alpha(*hud.tapToServeText, 1.0f, ServePrompt.fadeTime);
    tweens.Scale(prompt, ServePrompt.pulseFrom, ServePrompt.roundShrinkTime)
        .OnComplete(Callback::Of<&GameController::EnableFirstInteractionButton>(this));
    tweens.Scale(prompt, 1.0f, ServePrompt.pulseTime)
        .Delay(ServePrompt.roundShrinkTime)
        .Loops(-1, LoopType::Yoyo);
}

void GameController::EnableFirstInteractionButton() {
    Show(*hud.firstInteractionButton);
    joystick->Disable();
}

void GameController::FirstInteractionButtonTapped() {
    EnableJoystick();
    Hide(*hud.firstInteractionButton);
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
        tweens.KillByKey(hud.tapToServeText);
        tweens.KillByKey(&hud.tapToServeText->GetObject());
        UiTweens::Alpha(*hud.tapToServeText, 0.0f, ServePrompt.fadeTime);
        if (_playerServing) {
            player->ServeAnimation();
        } else {
            opponent->ServeAnimation();
        }
    }
    tweens.KillByKey(&hud.levelsBarRoot->GetObject());
    tweens.KillByKey(hud.levelBarsFadeImage);
    tweens.KillByKey(&hud.currencyCounter->GetObject());
    tweens.Scale(hud.currencyCounter->GetObject(), 0.0f, HudExit.time).Delay(HudExit.delay);
    UiTweens::Alpha(*hud.levelBarsFadeImage, 0.0f, HudExit.time).Delay(HudExit.delay);
    tweens.Scale(hud.levelsBarRoot->GetObject(), 0.0f, HudExit.time).Delay(HudExit.delay);
}

void GameController::SpawnDragTut() {
    EnableJoystick();
    Hide(*hud.firstInteractionButton);
    player->PrepareForDragTut();
    Object* prompt = GetEngine().Pools().Get("Generic").Spawn("DragTut", DragTutPosition,
                                                              Platform::EulerToQuat(DragTutAngles));
    _dragTut = prompt != nullptr ? prompt->GetComponent<DragTut>() : nullptr;
}

// Clearing the pointer at the end makes further calls do nothing, so FirstInteractionHappened runs
// once for each prompt spawned.
void GameController::DisableDragTut() {
    if (_dragTut == nullptr) {
        return;
    }
    FirstInteractionHappened(true);
    _dragTut->ScaleDown();
    _dragTut = nullptr;
}

// Requests outside play are ignored, which keeps the joystick off under the level-over screen.
// Callers that return to play therefore have to set gameState first, as DisableOverUi does.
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

// The level number stays as it is, so the set-up that follows the closing screen plays the same
// match again, against an opponent one step easier unless the difficulty is already at its
// minimum.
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
    Show(hud.fadeImage->GetObject());
    UiTweens::Alpha(*hud.fadeImage, 1.0f, Fade.inTime)
        .SetEase(Ease::Linear)
        .Delay(Fade.inDelay)
        .OnComplete(Callback::Of<&GameController::SetupLevel>(this));
}

void GameController::FadeOut() {
    _rewardCurrency = 0;
    Show(hud.fadeImage->GetObject());
    UiTweens::Alpha(*hud.fadeImage, 0.0f, Fade.outTime)
        .SetEase(Ease::Linear)
        .Delay(Fade.outDelay)
        .OnComplete(Callback::Of<&GameController::FadeImageOff>(this));
}

void GameController::FadeImageOff() {
    DisableFadeImage();
}

void GameController::DisableFadeImage() {
    Hide(hud.fadeImage->GetObject());
}

void GameController::OpenAllLevelsCompletedUi() {
    Platform::Log::Info("Open All Levels Completed Panel");
    DisableJoystick();
    OpenPanel(*hud.levelCompletedPanel);
}

void GameController::LevelCompletedResetTapped() {
    AnimateButton(*hud.levelCompletedResetButton, false);
    Invoke<&GameController::EraseAllData>(PressWait);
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
    Show(hud.fadeImage->GetObject());
    UiTweens::Alpha(*hud.fadeImage, 1.0f, Fade.reloadTime)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&GameController::LoadGame>(this));
}

void GameController::LoadGame() {
    GetEngine().LoadScene(sceneToLoad);
}

// The new level travels through the store: ReloadGame saves it and the reloaded scene's controller
// reads it back. The argument is the 0-based index.
void GameController::ChangeLevel(int level) {
    _level = level;
    ReloadGame(false);
}

// Keeps the current match as it is, since the opponent is given the difficulty in InitializeLevel.
void GameController::ChangeDifficulty(int difficulty) {
    _difficulty = difficulty;
}

// The ball is borrowed, not owned. ClearBall has to be called before it goes away, because the
// settings handlers pause and resume whatever ball is stored here.
void GameController::SetBall(Ball& ball) {
    _theBall = &ball;
}

void GameController::ClearBall() {
    _theBall = nullptr;
}

bool GameController::GetCanvasOn() const {
    return _canvasOn;
}

} // namespace Project::Scripts
