/*
 * Builds a hidden window, a renderer on its GL context and an offscreen target, in that order
 * because each needs the one before. The first failure ends Open with that step's message. Shoot
 * then renders into the target, reads the pixels back and writes them out.
 */
#include "platform/app/OffscreenShooter.h"

#include "platform/app/Window.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"

namespace Platform {

OffscreenShooter::Opened OffscreenShooter::Open(int width, int height, bool gles) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.gles = gles;
    options.hidden = true;
    options.vsync = false;
    options.gamepads = false;
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) {
        return {nullptr, opened.message};
    }
    // The constructor is private, out of std::make_unique's reach. From here on, an early return
    // destroys the half-built shooter, whose unset pointers reset harmlessly.
    std::unique_ptr<OffscreenShooter> shooter(new OffscreenShooter());
    shooter->_window = std::move(opened.window);
    std::string error;
    shooter->_renderer = Renderer::Create(shooter->_window->Dialect(), error);
    if (!shooter->_renderer) {
        return {nullptr, error};
    }
    shooter->_target = std::make_unique<OffscreenTarget>();
    if (!shooter->_target->Create(width, height, error)) {
        return {nullptr, error};
    }
    return {std::move(shooter), {}};
}

// The GL objects go before the context that holds them.
OffscreenShooter::~OffscreenShooter() {
    _target.reset();
    _renderer.reset();
}

std::string OffscreenShooter::Shoot(Engine& engine, const std::string& path) {
    _renderer->Render(engine, _target->Target());
    std::string error;
    if (!_target->Read().WritePng(path, error)) {
        return error;
    }
    return {};
}

} // namespace Platform
