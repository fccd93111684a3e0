#pragma once
// The SDL2 window and its GL context: 540 x 960 portrait by default, resizable, HiDPI aware, with
// vsync. Desktop GL 3.3 core, or GLES 3.0 when asked (the phone path). Opening reports the two
// failures a person can act on: no display at all, and a GL older than the renderer needs.

#include "platform/render/GlslDialect.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

struct WindowOptions {
    int width = 540; // window points
    int height = 960;
    bool gles = false;
    bool hidden = false; // for offscreen rendering: screenshots and tests
    bool vsync = true;
    bool gamepads = true; // open the game-controller subsystem too
    std::string title = "Fuse Rally";
};

enum class WindowError {
    None,
    NoDisplay, // no video device: no X server, no Wayland
    OldGl,     // a context, but older than GL 3.3 core / GLES 3.0
    Failed,    // anything else SDL refused
};

class Window;

struct [[nodiscard]] WindowOpenResult {
    std::unique_ptr<Window> window;
    WindowError error = WindowError::None;
    std::string message; // one line, for the person at the terminal
};

class Window {
public:
    static WindowOpenResult Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Swap();
    // Pixels of the GL drawable (larger than the window's points on a HiDPI screen).
    void DrawableSize(int& width, int& height) const;
    void PointSize(int& width, int& height) const;
    void SetPointSize(int width, int height);
    void ToggleFullscreen();
    bool IsFullscreen() const;
    bool HasVsync() const { return _vsync; }

    GlslDialect Dialect() const { return _dialect; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)"
    const std::string& GlDescription() const { return _glDescription; }
    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlslDialect _dialect = GlslDialect::Core330;
    std::string _glDescription;
    bool _vsync = false;
};

} // namespace Platform
