#pragma once
// The game's own scene, built headless by the builder `play` and `simulate` use, with the few overrides
// a test sets before StartGame(): the levels (three plain ones unless told), the player's look and the
// controller's scene fields (`configure`, run before any creation hook). Behind it: the engine seeded
// as EngineFixture seeds it, a store in memory seen through a journal of writes, recording haptics and
// the recording ads double; the autopilot stays off unless a test turns it on.
//
// The scene is registered under its own name, so a reload builds it afresh and `game` and `parts`
// then hold the new objects.

#include "assets/NamedMaterials.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/ContentLoader.h"
#include "content/ContentRecords.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/services/RecordingRewardedAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/AudioController.h"
#include "scene/GameScene.h"
#include "scene/GameSceneParts.h"
#include "scene/PoolItems.h"
#include "support/EngineFixture.h"
#include "support/JournalStore.h"
#include "support/SpawnProbe.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Support {

// What a test reaches of the scene now loaded, by the names the tests use.
struct GameObjects {
    Project::Scripts::GameController* controller = nullptr;
    Project::Scripts::Referee* referee = nullptr;
    Project::Scripts::Player* player = nullptr;
    Project::Scripts::Opponent* opponent = nullptr;
    Project::Scripts::AudioController* audio = nullptr; // the one serving: the first load's
    Platform::Canvas* canvas = nullptr;
    Platform::Image* fadeImage = nullptr;
    Platform::Image* levelBarsFadeImage = nullptr;
    Platform::Image* levelCompletedPanel = nullptr;
    Platform::Image* currentMarker = nullptr;
    Platform::TextLabel* tapToServeText = nullptr;
    Platform::TextLabel* currencyText = nullptr;
    Platform::TextLabel* levelsBarLevelText = nullptr;
    Platform::RectTransform* levelsBarRoot = nullptr;
    Platform::RectTransform* currencyCounter = nullptr;
    Platform::RectTransform* levelCompletedResetButton = nullptr;
    Platform::Object* firstInteractionButton = nullptr;
    std::vector<Platform::RectTransform*> completedIndicators;
    std::vector<Platform::AudioSource*> sfxSources;
    Platform::AudioSource* musicSource = nullptr;
    Platform::AudioSource* crowdSource = nullptr;
    Project::Scripts::ModifyOutfit* playerOutfit = nullptr;
    Project::Scripts::ModifyOutfit* opponentOutfit = nullptr;
};

class SceneFixture : public EngineFixture {
protected:
    static constexpr const char* SceneName = Project::Scripts::GameScene::Name;

    SceneFixture() : joystick(engine.System<Platform::JoystickRegistry>().Add("joystick")) {
        auto& services = engine.System<Platform::DeviceServices>();
        services.SetHaptics(&haptics);
        services.SetAds(&ads);
        auto& library = engine.System<Platform::MaterialLibrary>();
        Project::Scripts::NamedMaterials::Register(library);
        Project::Scripts::ContentLoader::Result loaded =
            Project::Scripts::ContentLoader::LoadEmbedded(library);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        records = std::move(loaded.records);
        playerLook = records.player;
        levels = {LevelOf(1), LevelOf(2), LevelOf(3)};
        engine.RegisterScene(SceneName, [this](Platform::Engine& built) { BuildScene(built); });
    }
    ~SceneFixture() override {
        // The scene's components hold the store and the doubles: they go first.
        GetScene().Clear();
        auto& services = engine.System<Platform::DeviceServices>();
        services.SetHaptics(nullptr);
        services.SetAds(nullptr);
    }

    // An outfit dressed from the named materials of the game.
    std::shared_ptr<const Project::Scripts::Outfit> MakeOutfit(std::string name, Platform::Color32 colour,
                                                               std::string_view shirt, int hairType,
                                                               int hatType, bool female) {
        auto& library = engine.System<Platform::MaterialLibrary>();
        auto outfit = std::make_shared<Project::Scripts::Outfit>();
        outfit->characterName = std::move(name);
        outfit->outfitMainColor = colour;
        outfit->hairType = hairType;
        outfit->hatType = hatType;
        outfit->female = female;
        outfit->glasses = female;
        outfit->skin = library.Load("SkinTan");
        outfit->hatMat = library.Load("HatRed");
        outfit->shirt = library.Load(shirt);
        outfit->pants = library.Load("PantsNavy");
        outfit->shoes = library.Load("ShoesWhite");
        outfit->racket = library.Load("RacketRed");
        outfit->hair = library.Load("HairBlack");
        return outfit;
    }

    // A plain level of a group: reward 10, three rounds, an opponent of its own colour.
    Project::Scripts::Level LevelOf(int index, bool tutorial = false) {
        Project::Scripts::Level level;
        level.isTutorial = tutorial;
        level.index = index;
        level.reward = 10;
        level.levelsRounds = 3;
        level.character =
            MakeOutfit("Opponent " + std::to_string(index), {static_cast<uint8_t>(40 * index), 200, 90, 255},
                       "ShirtRed", 1, 0, true);
        return level;
    }

    // Loads the scene with the levels and the look set now; every reload keeps them.
    void StartGame() {
        Project::Scripts::ContentRecords played = records;
        played.levels = levels;
        played.player = playerLook;
        settings.records = std::make_shared<const Project::Scripts::ContentRecords>(std::move(played));
        settings.saveStore = &store;
        engine.LoadSceneNow(SceneName);
    }

    void SetStoreInt(std::string_view key, int32_t value) { store.SaveInt(key, value); }

    JournalStore store;
    Platform::RecordingHaptics haptics;
    Platform::RecordingRewardedAds ads;
    Platform::Joystick& joystick;
    Project::Scripts::ContentRecords records; // the compiled-in ones
    std::vector<Project::Scripts::Level> levels;
    std::shared_ptr<const Project::Scripts::Outfit> playerLook;
    // Scene fields of the controller, set before its creation step.
    std::function<void(Project::Scripts::GameController&)> configure;
    // The prompts and the bomb as they come out of the pool (see SpawnProbe).
    std::vector<std::string> spawns;
    Project::Scripts::GameSceneSettings settings;
    Project::Scripts::GameSceneParts parts;
    GameObjects game;

private:
    void BuildScene(Platform::Engine& built) {
        using namespace Project::Scripts;
        // A load is one build: the creation hooks run once this returns.
        parts = GameScene::Build(built, settings);
        if (configure) {
            configure(*parts.gameController->GetComponent<GameController>());
        }
        Find();
        ProbeSpawns(built);
    }

    void Find() {
        using namespace Project::Scripts;
        const HudParts& hud = parts.hud;
        game = {};
        game.controller = parts.gameController->GetComponent<GameController>();
        game.referee = parts.arena.referee->GetComponent<Referee>();
        game.player = parts.player.character->GetComponent<Player>();
        game.opponent = parts.opponent.character->GetComponent<Opponent>();
        game.canvas = hud.canvas;
        game.fadeImage = hud.fadeImage;
        game.levelBarsFadeImage = hud.levelBarsFadeImage;
        game.levelCompletedPanel = hud.levelCompletedPanel;
        game.currentMarker = hud.levelsBarCurrentLevelIndicator->GetObject().GetComponent<Platform::Image>();
        game.tapToServeText = hud.tapToServeText;
        game.currencyText = hud.currencyText;
        game.levelsBarLevelText = hud.levelsBarLevelText;
        game.levelsBarRoot = hud.levelsBarRoot;
        game.currencyCounter = hud.currencyCounter;
        game.levelCompletedResetButton = hud.levelCompletedResetButton;
        game.firstInteractionButton = hud.firstInteractionButton;
        game.completedIndicators = hud.completedIndicators;
        // A reload's own audio controller steps aside: the first load's, kept across it, serves on.
        AudioController* first = AudioController::Instance.In(engine);
        game.audio = first != nullptr ? first : parts.audio.object->GetComponent<AudioController>();
        game.sfxSources = game.audio->sfxSources;
        game.musicSource = game.audio->musicSource;
        game.crowdSource = game.audio->crowdSource;
        game.playerOutfit = game.player->core.modifyOutfit;
        game.opponentOutfit = game.opponent->core.modifyOutfit;
    }

    // The pool makes its prompts and its bomb ahead, so each instance there is all that comes out.
    void ProbeSpawns(Platform::Engine& built) {
        Platform::ObjectPool& pool = built.Pools().Get(Project::Scripts::PoolItems::Generic);
        for (Platform::Object* object : pool.Root().Children()) {
            const bool probed = object->name == "Tap" || object->name == "DragTut" || object->name == "Ball";
            if (probed && object->GetComponent<SpawnProbe>() == nullptr) {
                object->AddComponent<SpawnProbe>(spawns, joystick);
            }
        }
    }
};

} // namespace Support
