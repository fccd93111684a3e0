/*
 * Reads a number from the key table; keys (0, 1) and (1, 3) give 1.5 at 0.25.
 */
#include "platform/effects/FloatCurve.h"

#include "platform/core/Math.h"

namespace Platform {

float FloatCurve::Evaluate(float time) const {
    return _keys.Evaluate(time, 1.0f, [](float a, float b, float t) { return Lerp(a, b, t); });
}

} // namespace Platform
