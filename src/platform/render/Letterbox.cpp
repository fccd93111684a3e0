/*
 * Fits the largest rectangle of a given aspect into a drawable by pinning the side that runs out
 * first and centring the other.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Platform {

PixelRect Letterbox::Fit(int drawableWidth, int drawableHeight, float aspect) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || aspect <= 0.0f) {
        return {};
    }
    PixelRect rect;
    // A 1920x1080 drawable at aspect 0.5625 is wider than 607.5, so the height stays 1080, the
    // width rounds to 608 and x becomes 656.
    if (static_cast<float>(drawableWidth) > static_cast<float>(drawableHeight) * aspect) {
        rect.height = drawableHeight;
        rect.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(drawableHeight) * aspect)), 1,
                                drawableWidth);
    } else {
        rect.width = drawableWidth;
        rect.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(drawableWidth) / aspect)), 1,
                                 drawableHeight);
    }
    rect.x = (drawableWidth - rect.width) / 2;
    rect.y = (drawableHeight - rect.height) / 2;
    return rect;
}

} // namespace Platform
