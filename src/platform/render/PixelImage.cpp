/*
 * Writes the picture as a PNG through stb_image_write and turns a failure into a readable reason.
 */
#include "platform/render/PixelImage.h"

#include <cerrno>
#include <cstring>
#include <stb_image_write.h>

namespace Platform {

// The writer reads the vector as raw bytes with a stride of width * 4, so padding would shift the
// channels.
static_assert(sizeof(Pixel) == 4, "pixels are packed RGBA bytes");

bool PixelImage::WritePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = "nothing was rendered";
        return false;
    }
    // Cleared so that an older error is not reported as this one's.
    errno = 0;
    if (stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0) {
        error = "could not write " + path +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

} // namespace Platform
