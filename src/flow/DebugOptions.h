#pragma once
// The testers' options object shown in the engine's debug panel: jump to a level, set the difficulty,
// erase the saved data and store a haptic intensity and sharpness in the game controller. Level and
// difficulty are entered and shown 1-based and kept 0-based.
//
// One object serves the whole run: its object stays across scene loads, and an options object in a
// reloaded scene removes itself. Setting a property goes through the panel, which raises the
// property-changed notice before the value is stored.

#include "platform/core/Component.h"
#include "platform/core/EngineInstance.h"
#include "platform/services/DebugValue.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {
class DebugPanel;
}

namespace Project::Scripts {

// One entry of the panel: a property of its type, or an action (no type).
struct DebugOptionEntry {
    std::string_view name;
    std::optional<Platform::DebugValueType> type;
};

class DebugOptions final : public Platform::Component {
public:
    static Platform::EngineInstance<DebugOptions> Current;

    // What Register puts in the panel, known before any scene runs: scripts are checked against it.
    static constexpr DebugOptionEntry Entries[] = {
        {"SetLevel", Platform::DebugValueType::Int},
        {"ChangeLevel", std::nullopt},
        {"SetDifficulty", Platform::DebugValueType::Int},
        {"ChangeDifficulty", std::nullopt},
        {"SetIntensity", Platform::DebugValueType::Float},
        {"SetSharpness", Platform::DebugValueType::Float},
        {"EraseData", std::nullopt},
    };
    static constexpr const DebugOptionEntry* FindEntry(std::string_view name) {
        for (const DebugOptionEntry& entry : Entries) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    ~DebugOptions() override;

    void OnCreate() override;

    // Properties, under "LEVEL CHANGE", "DIFFICULTY CHANGE" and "HAPTIC".
    int32_t GetSetLevel() const;
    void SetSetLevel(int32_t value);
    int32_t GetSetDifficulty() const;
    void SetSetDifficulty(int32_t value);
    float GetSetIntensity() const;
    void SetSetIntensity(float value);
    float GetSetSharpness() const;
    void SetSetSharpness(float value);

    // Actions, under "LEVEL CHANGE", "DIFFICULTY CHANGE" and "DATA".
    void ChangeLevel();
    void ChangeDifficulty();
    void EraseData();

private:
    void Register();
    // What the panel calls once it has raised the notice.
    void StoreLevel(int32_t value);
    void StoreDifficulty(int32_t value);
    void StoreIntensity(float value);
    void StoreSharpness(float value);

    int32_t level = 0;      // 0-based level index for ChangeLevel
    int32_t difficulty = 0; // one below the number shown
    float intensity = 0.0f;
    float sharpness = 0.0f;

    Platform::DebugPanel* _panel = nullptr;
};

} // namespace Project::Scripts
