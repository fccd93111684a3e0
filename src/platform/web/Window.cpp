// The browser's window: SDL2's emscripten video driver on the page's <canvas id="canvas">, with a
// WebGL 2 context (OpenGL ES 3.0 to the renderer). The page lays the canvas out (the whole
// viewport); the drawing buffer follows its CSS size times the device pixel ratio, capped, checked
// after every swap so that turning the phone or resizing the browser takes effect the frame after.

#include "platform/app/Window.h"

#include "platform/render/GlApi.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <emscripten/html5.h>

namespace Platform {

namespace {

constexpr const char* Canvas = "#canvas";
// A phone at 3x draws nine times the pixels of 1x for little to see; 2x keeps text crisp.
constexpr double MostPixelsPerPoint = 2.0;

std::string Text(GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
}

void FitDrawingBuffer() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size(Canvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MostPixelsPerPoint);
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current = 0;
    int currentHeight = 0;
    emscripten_get_canvas_element_size(Canvas, &current, &currentHeight);
    if (current != width || currentHeight != height) {
        emscripten_set_canvas_element_size(Canvas, width, height);
    }
}

} // namespace

WindowOpenResult Window::Open(const WindowOptions& options) {
    WindowOpenResult result;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        result.error = WindowError::NoDisplay;
        result.message = std::string("the page has no canvas to draw on (") + SDL_GetError() + ")";
        return result;
    }
    if (options.gamepads) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);

    double cssWidth = options.width;
    double cssHeight = options.height;
    emscripten_get_element_css_size(Canvas, &cssWidth, &cssHeight);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(1, static_cast<int>(cssWidth)), std::max(1, static_cast<int>(cssHeight)),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        result.error = WindowError::Failed;
        result.message = std::string("could not open the page's canvas: ") + SDL_GetError();
        SDL_Quit();
        return result;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        result.error = WindowError::OldGl;
        result.message = "WebGL 2 is needed, and this browser offers none";
        return result;
    }
    auto made = std::unique_ptr<Window>(new Window());
    made->_window = window;
    made->_context = context;
    made->_dialect = GlslDialect::Es300;
    SDL_GL_MakeCurrent(window, context);
    made->_glDescription = Text(GL_VERSION) + " on " + Text(GL_RENDERER);
    // The browser presents at its own pace (requestAnimationFrame): that is the vsync.
    made->_vsync = true;
    FitDrawingBuffer();
    result.window = std::move(made);
    return result;
}

void Window::Swap() {
    // The browser shows the frame when the callback returns; the buffer is resized for the next.
    FitDrawingBuffer();
}

void Window::DrawableSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(Canvas, &width, &height);
}

void Window::SetPointSize(int, int) {
    // The page decides the canvas's size.
}

} // namespace Platform
