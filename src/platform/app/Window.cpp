#include "platform/app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <fstream>

// The leak checker's view of the window's libraries. SDL's D-Bus connection keeps a few buffers
// of libdbus to the end; and Mesa unloads its driver when the display closes, after which the
// driver's live allocations look lost. The first is suppressed, the second avoided by keeping the
// driver loaded until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// Quietly: the commands' one-line refusals stay one line under the sanitizers too.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {
void KeepGlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t path = line.find('/');
        if (path != std::string::npos && line.size() > 7 &&
            line.compare(line.size() - 7, 7, "_dri.so") == 0) {
            dlopen(line.c_str() + path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}
} // namespace
#else
namespace {
void KeepGlDriverLoaded() {
}
} // namespace
#endif

namespace Platform {

namespace {

std::string Describe() {
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
    };
    std::string version = text(GL_VERSION);
    // ES strings already start "OpenGL ES".
    std::string prefix = version.rfind("OpenGL", 0) == 0 ? "" : "OpenGL ";
    return prefix + version + " on " + text(GL_RENDERER);
}

void RequestContext(const WindowOptions& options) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}

bool RecentEnough(bool gles) {
    int version = epoxy_gl_version();
    return gles ? !epoxy_is_desktop_gl() && version >= 30 : epoxy_is_desktop_gl() && version >= 33;
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when it finds no display; those
// count as no display unless asked for by name in SDL_VIDEODRIVER.
bool ShowsNothing(const char* driver) {
    if (driver == nullptr) {
        return true;
    }
    std::string name(driver);
    if (name != "offscreen" && name != "dummy") {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || std::string(asked).find(name) == std::string::npos;
}

// Without a runtime folder no Wayland compositor can be reached, and probing for one prints
// libwayland's own complaint: leave Wayland out of the drivers SDL tries.
void SkipUnreachableWayland() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("XDG_RUNTIME_DIR") != nullptr) {
        return;
    }
    const char* socket = SDL_getenv("WAYLAND_DISPLAY");
    if (socket == nullptr || socket[0] != '/') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
}

} // namespace

WindowOpenResult Window::Open(const WindowOptions& options) {
    WindowOpenResult result;
    SkipUnreachableWayland();
    bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // An X server can turn a connection away while it still tears down the last one (Xvfb does,
    // under quick reconnects); a display that is there answers the next try.
    for (int retry = 0; !started && retry < 5 && SDL_getenv("DISPLAY") != nullptr; ++retry) {
        SDL_Delay(10);
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started || ShowsNothing(SDL_GetCurrentVideoDriver())) {
        std::string why =
            started ? std::string("no X11 or Wayland display is set") : std::string(SDL_GetError());
        result.error = WindowError::NoDisplay;
        result.message =
            "no display was found (" + why + "); run under xvfb-run, or use the headless command script";
        SDL_Quit();
        return result;
    }
    if (options.gamepads) {
        // Pads are a bonus: a machine without them still plays.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    const char* wanted = options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    RequestContext(options);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        result.error = WindowError::Failed;
        result.message = std::string("could not open a window with ") + wanted + ": " + SDL_GetError();
        SDL_Quit();
        return result;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    KeepGlDriverLoaded();
    if (!context || !RecentEnough(options.gles)) {
        // Ask for whatever the display has, to say what it is.
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        SDL_GL_ResetAttributes();
        SDL_GLContext any = SDL_GL_CreateContext(window);
        KeepGlDriverLoaded();
        std::string found = any ? Describe() : std::string("no GL context at all (") + SDL_GetError() + ")";
        if (any) {
            SDL_GL_DeleteContext(any);
        }
        SDL_DestroyWindow(window);
        SDL_Quit();
        result.error = WindowError::OldGl;
        result.message = std::string(wanted) + " or newer is needed; this display offers " + found;
        return result;
    }
    auto made = std::unique_ptr<Window>(new Window());
    made->_window = window;
    made->_context = context;
    made->_dialect = options.gles ? GlslDialect::Es300 : GlslDialect::Core330;
    made->_glDescription = Describe();
    SDL_GL_MakeCurrent(window, context);
    if (options.vsync) {
        // Adaptive sync first: a late frame tears instead of waiting a whole refresh.
        made->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    result.window = std::move(made);
    return result;
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::SetPointSize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
}

} // namespace Platform
