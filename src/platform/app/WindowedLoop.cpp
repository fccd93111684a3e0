/*
 * Turns SDL's events and the clock into engine steps and presented frames. RunFrame drains the
 * queue through HandleEvent, which keeps quit and suspend events for the loop and offers the rest
 * to the debug panel's layer, then to the input router. An active frame then updates input, steps,
 * presents and sleeps; a suspended one only presents. Suspend and RunFrame share _lastFrame, from
 * which the next step's length is measured.
 */
#include "platform/app/WindowedLoop.h"

#include "platform/app/ImGuiLayer.h"
#include "platform/app/InputRouter.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/services/DebugPanel.h"

#include <SDL.h>
#include <thread>

namespace Platform {

WindowedLoop::WindowedLoop(Engine& engine, Window& window, Renderer& renderer)
    : _engine(engine), _window(window), _renderer(renderer),
      _input(std::make_unique<InputRouter>(engine, window)), _imgui(std::make_unique<ImGuiLayer>(window)) {
    // The router asks these when it needs to know; a hidden panel claims neither pointer nor keys.
    // They capture this, which stays valid because the loop can't be copied.
    _input->panelWantsPointer = [this] {
        return _engine.System<DebugPanel>().IsShown() && _imgui->WantsPointer();
    };
    _input->panelWantsKeys = [this] {
        return _engine.System<DebugPanel>().IsShown() && _imgui->WantsKeys();
    };
    // SDL reports a refresh rate of 0 when it doesn't know it; the default pacer then stays.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window.Handle());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        _pacer = FramePacer(mode.refresh_rate);
    }
}

// Defined here, where InputRouter and ImGuiLayer are complete types, as their unique_ptr members
// need.
WindowedLoop::~WindowedLoop() = default;

void WindowedLoop::StartAudio() {
    _engine.System<AudioSystem>().Start(AudioOutput::Device);
}

void WindowedLoop::Run() {
    while (RunFrame()) {
    }
}

void WindowedLoop::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _engine.Quit();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        Suspend(true);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        Suspend(false);
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _engine.Quit();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            Suspend(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
            _minimised = false;
            Suspend(false);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Suspend(true);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus alone doesn't resume a minimised window; that waits for the restore event.
            if (!_minimised) {
                Suspend(false);
            }
            return;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (_imgui->HandleEvent(event, _engine.System<DebugPanel>().IsShown())) {
        return;
    }
    _input->Handle(event);
}

void WindowedLoop::Suspend(bool suspended) {
    // Minimising can also bring a focus loss, so the same state may arrive twice; the engine is
    // told of a change once.
    if (_suspended == suspended) {
        return;
    }
    _suspended = suspended;
    _engine.Pause(suspended);
    _pacer.Reset();
    // Restarts the measurement, so that ten minutes in the background don't count as one
    // ten-minute frame.
    _lastFrame = Clock::now();
}

bool WindowedLoop::RunFrame() {
    if (_engine.HasQuit()) {
        return false;
    }
    Clock::time_point start = Clock::now();
    SDL_Event event;
    if (_suspended) {
        // In the background nothing steps: wait for the window to come back, and keep the last
        // picture up when the window is still visible.
        if (!_hostPaced && SDL_WaitEventTimeout(&event, 100) != 0) {
            HandleEvent(event);
        }
        // The wait above hands over one event at most; the rest of the queue is emptied here, and
        // all of it when the host sets the pace.
        while (SDL_PollEvent(&event) != 0) {
            HandleEvent(event);
        }
        if (!_minimised && !_engine.HasQuit()) {
            Present();
        }
        return !_engine.HasQuit();
    }
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    // A quit among the events ends the run before another step or picture.
    if (_engine.HasQuit()) {
        return false;
    }
    _input->Update();
    // The first frame has no predecessor to measure from, so it takes the pacer's interval.
    double measured =
        _firstFrame ? _pacer.Interval() : std::chrono::duration<double>(start - _lastFrame).count();
    _firstFrame = false;
    _lastFrame = start;
    _engine.Step(_pacer.Delta(measured));
    Present();
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    double sleep = _pacer.SleepAfterPresent(took);
    if (sleep > 0.0 && !_hostPaced) {
        std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    return !_engine.HasQuit();
}

void WindowedLoop::Present() {
    RenderTarget target;
    _window.DrawableSize(target.width, target.height);
    _renderer.Render(_engine, target);
    // Drawn after the scene and before the swap, so the panel lies on top in the same picture.
    if (_engine.System<DebugPanel>().IsShown()) {
        _imgui->Draw(_engine, _renderer, target.width, target.height);
    }
    _window.Swap();
    _renderer.LimitFramesInFlight();
}

} // namespace Platform
