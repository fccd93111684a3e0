/*
 * Computes the pose each frame from the rest pose and the clock, not from the previous frame, so
 * rounding does not build up.
 */
#include "platform/app/DemoMotion.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"

#include <cmath>

namespace Platform {

void DemoMotion::OnCreate() {
    _rest = GetObject().GetLocalPosition();
    _restRotation = GetObject().GetLocalRotation();
}

void DemoMotion::OnFrame() {
    Object& object = GetObject();
    auto t = static_cast<float>(GetTime().time);
    if (spinDegreesPerSecond != 0.0f) {
        // About the world's y, after the prop's own tilt.
        object.SetLocalRotation(EulerToQuat({0.0f, spinDegreesPerSecond * t, 0.0f}) * _restRotation);
    }
    if (bounceHeight > 0.0f && bouncePeriod > 0.0f) {
        float phase = std::fmod(t, bouncePeriod) / bouncePeriod; // 0 and 1 on the floor
        // The factor 4 puts the peak at bounceHeight: phase 0.5 gives 4 * 0.5 * 0.5 = 1, phase
        // 0.25 gives 0.75.
        object.SetLocalPosition(_rest + Vec3(0.0f, 4.0f * bounceHeight * phase * (1.0f - phase), 0.0f));
    }
}

} // namespace Platform
