// The parts of the window that are the same SDL calls on the desktop and in the browser.

#include "platform/app/Window.h"

#include <SDL.h>

namespace Platform {

Window::~Window() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    SDL_Quit();
}

void Window::PointSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

} // namespace Platform
