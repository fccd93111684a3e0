#pragma once
// The game's one scene, "Game": the court, the two characters, the stands and the referee, the camera
// and the sun, the whole UI on one canvas, the object pools, the audio controller with its sources and
// the game controller, with every reference between them filled in. Builders make the objects
// (CourtBuilder, CharacterBuilder, ArenaBuilder, HudBuilder, PanelsBuilder, PoolItems, AudioBuilder);
// GameSceneWiring puts the game's components on them.

#include "content/ContentRecords.h"
#include "flow/Constants.h"
#include "scene/GameSceneParts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Engine;
class ISaveStore;
} // namespace Platform

namespace Project::Scripts {

// What the command line and the records give the scene; the same for every load of it.
struct GameSceneSettings {
    std::shared_ptr<const ContentRecords> records;
    Platform::ISaveStore* saveStore = nullptr; // the run's store; outlives every load of the scene
    DataResetMode resetMode = DataResetMode::None;
    int32_t debugLevel = 0; // 1-based level that AllButLevel writes
    bool gameHasSound = true;
    bool gameHasMusic = true;
    std::string currencySymbol = "$";
    // Told where everything went after each build, for tools that read the scene.
    std::function<void(const GameSceneParts&)> onBuilt;
};

class GameScene {
public:
    static constexpr const char* Name = "Game";

    // Registers the builder under Name; every load of the scene builds it afresh from `settings`.
    static void Register(Platform::Engine& engine, GameSceneSettings settings);
    // Builds the scene into the engine's current one (creation hooks run when the build ends) and
    // tells where everything went.
    static GameSceneParts Build(Platform::Engine& engine, const GameSceneSettings& settings);
};

} // namespace Project::Scripts
