#pragma once
// A framebuffer of its own size, away from the window: screenshots and tests render into it at
// exactly the size they ask for, whatever the window is.

#include "platform/render/GlObject.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"

namespace Platform {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False with the reason when GL refuses the size.
    [[nodiscard]] bool Create(int width, int height, std::string& error);
    RenderTarget Target() const { return {_framebuffer, _width, _height}; }
    // What the last render left, top row first.
    PixelImage Read() const;

private:
    void Release();

    GlFramebuffer _framebuffer;
    GlRenderbuffer _color;
    GlRenderbuffer _depth;
    int _width = 0;
    int _height = 0;
};

} // namespace Platform
