/*
 * Builds a framebuffer from a colour and a depth renderbuffer, and copies its pixels back into
 * memory with the rows turned over. Create has to succeed before Read has a picture to return.
 * Once either has bound the framebuffer it binds 0 afterwards, not whatever was bound before, so a
 * caller drawing elsewhere must bind its own target again.
 */
#include "platform/render/OffscreenTarget.h"

#include "platform/render/GlApi.h"

namespace Platform {

void OffscreenTarget::Release() {
    _framebuffer.Reset();
    _color.Reset();
    _depth.Reset();
}

bool OffscreenTarget::Create(int width, int height, std::string& error) {
    // Dropping the old objects first means a refused size leaves no framebuffer behind, which Read
    // then notices.
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " cannot be rendered (at most " + std::to_string(maxSize) + " a side)";
        return false;
    }
    _framebuffer.Create();
    _color.Create();
    _depth.Create();
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        Release();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

PixelImage OffscreenTarget::Read() const {
    PixelImage image(_width, _height);
    // Framebuffer 0 is the window's own, so reading on would copy the wrong picture; the zeroed
    // image goes back instead.
    if (_framebuffer == 0) {
        return image;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows run bottom up.
    for (int y = 0; y < _height / 2; ++y) {
        // Stopping at half the height swaps each pair once: of 5 rows, 0 trades with 4 and 1 with
        // 3, while row 2 stays.
        for (int x = 0; x < _width; ++x) {
            Pixel top = image.At(x, y);
            image.Set(x, y, image.At(x, _height - 1 - y));
            image.Set(x, _height - 1 - y, top);
        }
    }
    return image;
}

} // namespace Platform
