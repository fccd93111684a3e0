/*
 * Owns an engine and the loop that steps it; Start registers a builder for the icon scene and
 * loads that scene, and the builder stores the parts that Parts hands out.
 */
#include "tools/IconSession.h"

#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Project::Scripts {

IconSession::IconSession(const GameOptions& options) : _engine(std::make_unique<Platform::Engine>()) {
    if (options.seed) {
        _engine->random.Seed(*options.seed);
    }
    _loop = std::make_unique<Platform::HeadlessLoop>(*_engine);
}

IconSession::~IconSession() {
    // The loop was made from a reference to the engine, so it has to go first.
    _loop.reset();
    _engine.reset();
}

void IconSession::Start() {
    _engine->RegisterScene(IconScene::Name,
                           [this](Platform::Engine& engine) { _parts = IconScene::Build(engine); });
    _engine->LoadSceneNow(IconScene::Name);
}

} // namespace Project::Scripts
