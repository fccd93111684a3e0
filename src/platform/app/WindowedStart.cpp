/*
 * Opens the window, the renderer and the caller's last check in that order, stopping at the first
 * refusal, and picks the scene to load. After a refusal the window or renderer may be null, so
 * callers check Ready() first.
 */
#include "platform/app/WindowedStart.h"

#include "platform/app/DemoScene.h"
#include "platform/core/Engine.h"

#include <cstdio>

namespace Platform {

WindowedStart WindowedStart::Open(const WindowOptions& options, const WindowedApp::Ready& ready) {
    WindowedStart start;
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) {
        Complain(opened.message);
        start.status = 2;
        return start;
    }
    start.window = std::move(opened.window);
    std::string error;
    start.renderer = Renderer::Create(start.window->Dialect(), error);
    if (!start.renderer) {
        Complain(error);
        start.status = 1;
        return start;
    }
    // An unset check passes. It runs last, so a failed window or renderer never reaches it.
    if (std::string refused = ready ? ready() : std::string(); !refused.empty()) {
        Complain(refused);
        start.status = 2;
    }
    return start;
}

void WindowedStart::LoadScene(Engine& engine, const WindowedApp::GameSetup& setup) {
    std::string scene = setup ? setup(engine) : std::string();
    // A name the engine has no scene for ends in the demo too.
    if (scene.empty() || !engine.HasScene(scene)) {
        DemoScene::Register(engine);
        scene = DemoScene::Name;
    }
    engine.LoadSceneNow(scene);
}

void WindowedStart::Complain(const std::string& message) {
    std::fprintf(stderr, "fuse-rally: %s\n", message.c_str());
}

} // namespace Platform
