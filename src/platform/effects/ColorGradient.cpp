/*
 * Reads a colour from the key table; halfway between two keys, each channel is their average.
 */
#include "platform/effects/ColorGradient.h"

namespace Platform {

Vec4 ColorGradient::Evaluate(float time) const {
    return _keys.Evaluate(time, Vec4(1.0f),
                          [](const Vec4& a, const Vec4& b, float t) { return glm::mix(a, b, t); });
}

} // namespace Platform
