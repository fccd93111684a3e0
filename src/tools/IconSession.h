#pragma once
// The icon character's scene running headless, for `script --icon`: an engine with the icon's stage
// built and a headless loop stepping it. No records and no save store: the icon keeps nothing.

#include "scene/IconScene.h"
#include "tools/GameOptions.h"

#include <memory>

namespace Platform {
class Engine;
class HeadlessLoop;
} // namespace Platform

namespace Project::Scripts {

class IconSession {
public:
    // Seeded from the options; the stage is not built yet.
    explicit IconSession(const GameOptions& options);
    ~IconSession();
    IconSession(const IconSession&) = delete;
    IconSession& operator=(const IconSession&) = delete;

    // Builds the icon's stage now, as the window would load it.
    void Start();

    Platform::Engine& GetEngine() { return *_engine; }
    Platform::HeadlessLoop& Loop() { return *_loop; }
    const IconScene::Parts& Parts() const { return _parts; }

private:
    std::unique_ptr<Platform::Engine> _engine;
    std::unique_ptr<Platform::HeadlessLoop> _loop;
    IconScene::Parts _parts;
};

} // namespace Project::Scripts
