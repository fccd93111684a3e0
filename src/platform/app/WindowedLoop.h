#pragma once
// The window's main loop, one frame at a time: window and input events, one engine step, the
// render, the swap, and the pace. Window events become the application's: closing raises quit;
// minimising or losing focus raises pause (and the engine stops stepping, as a phone app in the
// background does); coming back raises resume.

#include "platform/app/FramePacer.h"

#include <chrono>
#include <memory>

union SDL_Event;

namespace Platform {

class Engine;
class ImGuiLayer;
class InputRouter;
class Renderer;
class Window;

class WindowedLoop {
public:
    WindowedLoop(Engine& engine, Window& window, Renderer& renderer);
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    // The OpenAL device; without one, silence and one logged line (the audio system says which).
    void StartAudio();
    // Until the engine quits.
    void Run();
    // One frame; false once the engine has quit.
    bool RunFrame();
    // Hands an event to the loop as if it came from the window (tests push their own).
    void HandleEvent(const SDL_Event& event);

    bool IsSuspended() const { return _suspended; }
    // The application going to the background (true) and back, as the host tells it: a browser
    // page that becomes hidden, say.
    void Suspend(bool suspended);
    // Set when the host calls RunFrame from its own frame callback (the browser's animation
    // frames): a frame then never waits for events or sleeps, since nothing arrives while it does.
    void SetHostPaced(bool hostPaced) { _hostPaced = hostPaced; }
    InputRouter& Input() { return *_input; }

private:
    using Clock = std::chrono::steady_clock;

    void Present();

    Engine& _engine;
    Window& _window;
    Renderer& _renderer;
    std::unique_ptr<InputRouter> _input;
    std::unique_ptr<ImGuiLayer> _imgui;
    FramePacer _pacer;
    Clock::time_point _lastFrame;
    bool _suspended = false;
    bool _minimised = false;
    bool _firstFrame = true;
    bool _hostPaced = false;
};

} // namespace Platform
