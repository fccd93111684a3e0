/*
 * Puts the whole game scene together by running the builders one after another inside a single
 * scene build. Each builder records what it made in its own section of GameSceneParts, and the
 * wiring then reads all of them, so it has to follow every builder. Register keeps the settings
 * and hands the engine a function that runs Build on each load.
 */
#include "scene/GameScene.h"

#include "assets/NamedMaterials.h"
#include "content/CourtLayout.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/ui/Canvas.h"
#include "scene/ArenaBuilder.h"
#include "scene/AudioBuilder.h"
#include "scene/CharacterBuilder.h"
#include "scene/CourtBuilder.h"
#include "scene/GameSceneWiring.h"
#include "scene/HudBuilder.h"
#include "scene/PanelsBuilder.h"
#include "scene/PlayCapacity.h"
#include "scene/PoolItems.h"
#include "scene/UiBuilder.h"

namespace Project::Scripts {

// The settings move into the registered function and are only read there, so each load starts from
// the same values. The returned parts are dropped on this path; onBuilt is the way to receive
// them.
void GameScene::Register(Platform::Engine& engine, GameSceneSettings settings) {
    engine.RegisterScene(
        Name, [settings = std::move(settings)](Platform::Engine& built) { Build(built, settings); });
}

GameSceneParts GameScene::Build(Platform::Engine& engine, const GameSceneSettings& settings) {
    // The records are followed below for outfits and levels, so they must be set. The save store
    // is checked later, in the wiring.
    PLATFORM_ASSERT(settings.records != nullptr, "the game scene needs the level and outfit records");
    GameSceneParts parts;
    Platform::Scene& scene = engine.GetScene();
    scene.Build([&] {
        auto& library = engine.System<Platform::MaterialLibrary>();
        // One name stands for the whole set: if it is present, the materials were registered
        // before, as on a reload. This must precede the builders, which load materials by name.
        if (!library.Has("CourtPlayerMat")) {
            NamedMaterials::Register(library);
        }
        CourtBuilder::SetUpLayers(engine);
        CourtBuilder::Build(engine, parts.court);

        using L = CourtLayout;
        CharacterDef player{.name = "Player",
                            .start = L::PlayerStart,
                            .startEuler = L::PlayerStartEuler,
                            .walkMinZ = L::PlayerWalkMinZ,
                            .walkMaxZ = L::PlayerWalkMaxZ,
                            .outfit = settings.records->player,
                            .markerMaterials = "player",
                            .tutorialMarkers = true};
        CharacterBuilder::Build(engine, player, parts.player);
        // With no levels the outfit is null and the rig keeps its plain defaults.
        CharacterDef opponent{
            .name = "Opponent",
            .start = L::OpponentStart,
            .startEuler = Platform::Vec3(0.0f),
            .walkMinZ = L::OpponentWalkMinZ,
            .walkMaxZ = L::OpponentWalkMaxZ,
            .outfit = settings.records->levels.empty() ? nullptr : settings.records->levels.front().character,
            .markerMaterials = "opponent",
            .tutorialMarkers = false};
        CharacterBuilder::Build(engine, opponent, parts.opponent);

        ArenaBuilder::Build(engine, parts.arena);

        Platform::Object& canvasObject = scene.CreateObject("Canvas");
        parts.hud.canvas = &canvasObject.AddComponent<Platform::Canvas>();
        UiBuilder ui(scene);
        HudBuilder::Build(ui, canvasObject, parts.hud);
        PanelsBuilder::Build(ui, canvasObject, parts.hud);

        // The pools must exist before the wiring, which preloads reward coins into one of them.
        PoolItems::Build(engine);
        AudioBuilder::Build(engine, parts.audio);
        parts.gameController = &scene.CreateObject("GameController");
        GameSceneWiring::Wire(engine, settings, parts);
        PlayCapacity::Reserve(engine, parts, PlayCapacity::LargestPayout(settings.records->levels));
    });
    // Called after the scene's build has ended, so the creation hooks have run and the listener
    // sees finished components.
    if (settings.onBuilt) {
        settings.onBuilt(parts);
    }
    return parts;
}

} // namespace Project::Scripts
