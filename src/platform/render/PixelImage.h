#pragma once
// An RGBA8 picture in memory, first row at the top, as a PNG file or a person sees it.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Pixel, Pixel) = default;
};

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height)
        : _width(width), _height(height), _pixels(size_t(width) * size_t(height)) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }
    Pixel At(int x, int y) const { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    void Set(int x, int y, Pixel pixel) { _pixels[size_t(y) * size_t(_width) + size_t(x)] = pixel; }
    const Pixel* Data() const { return _pixels.data(); }
    Pixel* Data() { return _pixels.data(); }

    // False with the reason in `error`.
    [[nodiscard]] bool WritePng(const std::string& path, std::string& error) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Pixel> _pixels;
};

} // namespace Platform
