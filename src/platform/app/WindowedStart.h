#pragma once
// How every windowed command starts, on the desktop and in the browser alike: the window, then
// the renderer, then the command's last check, each refusal said in one line with the exit status
// it ends the run with; and, once there is an engine, the scene the game's setup names (the demo
// scene when it names none).

#include "platform/app/Window.h"
#include "platform/app/WindowedApp.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

namespace Platform {

class Engine;

class [[nodiscard]] WindowedStart {
public:
    static WindowedStart Open(const WindowOptions& options, const WindowedApp::Ready& ready);
    static void LoadScene(Engine& engine, const WindowedApp::GameSetup& setup);
    static void Complain(const std::string& message);

    bool Ready() const { return status == 0; }

    // Declared in this order so that the renderer's GL objects go while its context is current.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    int status = 0; // the run's exit status when not ready; the reason has been said
};

} // namespace Platform
