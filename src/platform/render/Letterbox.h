#pragma once
// The largest rectangle of a fixed aspect that fits a drawable, centred: what is drawn there is
// never stretched. Pure arithmetic, in pixels, origin bottom left as GL has it.

namespace Platform {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(float px, float py) const {
        const auto left = static_cast<float>(x);
        const auto top = static_cast<float>(y);
        return px >= left && py >= top && px < left + static_cast<float>(width) &&
               py < top + static_cast<float>(height);
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Letterbox {
public:
    // The portrait canvas: 1080 x 1920.
    static constexpr float PortraitAspect = 1080.0f / 1920.0f;

    // `aspect` is width over height.
    static PixelRect Fit(int drawableWidth, int drawableHeight, float aspect = PortraitAspect);
};

} // namespace Platform
