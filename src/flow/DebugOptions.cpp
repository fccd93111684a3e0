/*
 * Fills the debug panel with entries that read and write this object's four values, and passes the
 * requests on to GameController. A setter goes through the panel by name, and the panel calls back
 * into the matching Store method, which keeps the value. Level and difficulty then wait for their
 * Change action, while intensity and sharpness reach the controller as soon as they are stored.
 * OnCreate has to run before a setter, since it finds the panel and registers the entries.
 */
#include "flow/DebugOptions.h"

#include "flow/GameController.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/DebugPanel.h"

#include <limits>
#include <string_view>

namespace Project::Scripts {

Platform::EngineInstance<DebugOptions> DebugOptions::Current;

namespace {

constexpr std::string_view LevelCategory = "LEVEL CHANGE";
constexpr std::string_view DifficultyCategory = "DIFFICULTY CHANGE";
constexpr std::string_view HapticCategory = "HAPTIC";
constexpr std::string_view DataCategory = "DATA";

// The name must be one that Register added as a property. An object that gave way to an earlier
// one has no panel; past the assert, its value is dropped.
void SetThrough(Platform::DebugPanel* panel, std::string_view name, Platform::DebugValue value) {
    PLATFORM_ASSERT(panel != nullptr, "debug options are set only once created");
    if (panel == nullptr) {
        return;
    }
    Platform::DebugCommandResult result = panel->Set(name, std::move(value));
    PLATFORM_ASSERT(result.ok, "the debug options' own properties are registered");
}

// The shown number less one, in 32 bits: the lowest number entered keeps the lowest index.
int32_t OneBelow(int32_t shown) {
    // Subtracting from the lowest value would overflow, which is undefined for a signed integer.
    // Otherwise 5 entered becomes 4, and 0 becomes -1.
    return shown == std::numeric_limits<int32_t>::min() ? shown : shown - 1;
}

} // namespace

DebugOptions::~DebugOptions() {
    if (Current.In(GetEngine()) == this) {
        Current.Set(GetEngine(), nullptr);
        // The panel outlives the scene; its entries call this object.
        _panel->Clear();
    }
}

void DebugOptions::OnCreate() {
    DebugOptions* held = Current.In(GetEngine());
    // A holder already marked destroyed counts as none, so the new object takes its place.
    if (held != nullptr && !held->IsDestroyed()) {
        // Leaving before Register keeps the panel's entries bound to the first object.
        GetObject().GetScene().Destroy(GetObject());
        return;
    }
    Current.Set(GetEngine(), this);
    _panel = &GetEngine().System<Platform::DebugPanel>();
    Register();
    GetObject().SetPersistent(true);
}

void DebugOptions::Register() {
    Platform::DebugPanel& panel = *_panel;
    panel.AddInt(
        "SetLevel", std::string(LevelCategory), [this] { return GetSetLevel(); },
        [this](int32_t value) { StoreLevel(value); });
    panel.AddAction("ChangeLevel", std::string(LevelCategory), [this] { ChangeLevel(); });
    panel.AddInt(
        "SetDifficulty", std::string(DifficultyCategory), [this] { return GetSetDifficulty(); },
        [this](int32_t value) { StoreDifficulty(value); });
    panel.AddAction("ChangeDifficulty", std::string(DifficultyCategory), [this] { ChangeDifficulty(); });
    panel.AddFloat(
        "SetIntensity", std::string(HapticCategory), [this] { return GetSetIntensity(); },
        [this](float value) { StoreIntensity(value); });
    panel.AddFloat(
        "SetSharpness", std::string(HapticCategory), [this] { return GetSetSharpness(); },
        [this](float value) { StoreSharpness(value); });
    panel.AddAction("EraseData", std::string(DataCategory), [this] { EraseData(); });
}

int32_t DebugOptions::GetSetLevel() const {
    return level == std::numeric_limits<int32_t>::max() ? level : level + 1;
}

void DebugOptions::SetSetLevel(int32_t value) {
    SetThrough(_panel, "SetLevel", value);
}

int32_t DebugOptions::GetSetDifficulty() const {
    return difficulty == std::numeric_limits<int32_t>::max() ? difficulty : difficulty + 1;
}

void DebugOptions::SetSetDifficulty(int32_t value) {
    SetThrough(_panel, "SetDifficulty", value);
}

float DebugOptions::GetSetIntensity() const {
    return intensity;
}

void DebugOptions::SetSetIntensity(float value) {
    SetThrough(_panel, "SetIntensity", value);
}

float DebugOptions::GetSetSharpness() const {
    return sharpness;
}

void DebugOptions::SetSetSharpness(float value) {
    SetThrough(_panel, "SetSharpness", value);
}

void DebugOptions::StoreLevel(int32_t value) {
    level = OneBelow(value);
}

void DebugOptions::StoreDifficulty(int32_t value) {
    difficulty = OneBelow(value);
}

void DebugOptions::StoreIntensity(float value) {
    intensity = value;
    GameController::Instance->SetVibrationIntensity(value);
}

void DebugOptions::StoreSharpness(float value) {
    sharpness = value;
    GameController::Instance->SetVibrationSharpness(value);
}

void DebugOptions::ChangeLevel() {
    // The controller saves the level and reloads the scene, whose set-up reads it back: 5 entered
    // is kept as 4 and picks levels[4], if there is one.
    GameController::Instance->ChangeLevel(level);
    _panel->Hide();
}

void DebugOptions::ChangeDifficulty() {
    // The opponent gets the new number at the next level set-up, not at once.
    GameController::Instance->ChangeDifficulty(difficulty);
}

void DebugOptions::EraseData() {
    // True deletes the store instead of saving to it, so the reloaded scene fills in the defaults.
    GameController::Instance->ReloadGame(true);
    _panel->Hide();
}

} // namespace Project::Scripts
