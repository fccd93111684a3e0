/*
 * Runs the game without a window. Open assembles the session in steps that can each refuse, and
 * Start then registers and loads the scene. Each build of the scene reports back through a
 * callback that refreshes the parts and the build count, which the accessors read.
 */
#include "tools/GameSession.h"

#include "assets/NamedMaterials.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/ISaveStore.h"
#include "scene/GameScene.h"
#include "tools/GameLaunch.h"

namespace Project::Scripts {

GameSession::Opened GameSession::Open(const GameOptions& options) {
    // The constructor is private, out of reach of make_unique.
    std::unique_ptr<GameSession> session(new GameSession());
    session->_options = options;
    session->_engine = std::make_unique<Platform::Engine>();
    Platform::Engine& engine = *session->_engine;
    auto& materials = engine.System<Platform::MaterialLibrary>();
    NamedMaterials::Register(materials);

    // Comes before the store: a refusal here returns while the disk is still untouched.
    GameLaunch::Records records = GameLaunch::LoadRecords(materials, options);
    if (!records.records) {
        return {nullptr, records.error};
    }
    session->_records = std::move(records.records);
    GameLaunch::Store store = GameLaunch::OpenStore(options);
    if (!store.store) {
        // The store's error comes without the command's name, so it is added here; the records'
        // error is passed on as it is.
        return {nullptr, "fuse-rally: " + store.error};
    }
    session->_store = std::move(store.store);

    if (options.seed) {
        engine.random.Seed(*options.seed);
    }
    session->_loop = std::make_unique<Platform::HeadlessLoop>(engine);
    return {std::move(session), {}};
}

GameSession::~GameSession() {
    // The scene's components hold the store: they go first.
    _loop.reset();
    _engine.reset();
}

void GameSession::Start() {
    // The scene shares the records but gets a bare pointer to the store, which the session goes on
    // owning.
    GameSceneSettings settings;
    settings.records = _records;
    settings.saveStore = _store.get();
    settings.resetMode = _options.resetMode;
    settings.debugLevel = _options.debugLevel;
    // Runs on reloads too, replacing the whole set of parts so that no pointer into the previous
    // scene remains. It captures the session itself, which stays at one address because it can't
    // be copied.
    settings.onBuilt = [this](const GameSceneParts& parts) {
        _parts = parts;
        ++_builds;
    };
    GameScene::Register(*_engine, std::move(settings));
    _engine->LoadSceneNow(GameScene::Name);
}

namespace {

// Goes depth first through the children; objects with the same name leave one entry in the set.
void CollectNames(const Platform::Object& object, std::set<std::string>& names) {
    names.insert(object.name);
    for (const Platform::Object* child : object.Children()) {
        CollectNames(*child, names);
    }
}

} // namespace

std::set<std::string> GameSession::ObjectNames() const {
    std::set<std::string> names;
    for (const Platform::Object* root : _engine->GetScene().Roots()) {
        CollectNames(*root, names);
    }
    return names;
}

GameController* GameSession::Controller() const {
    return _parts.gameController ? _parts.gameController->GetComponent<GameController>() : nullptr;
}

} // namespace Project::Scripts
