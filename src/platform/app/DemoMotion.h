#pragma once
// Motion for the demo scene's props: a steady spin about y and, when bounce height is set, a ball's
// hop on the floor (a parabola that repeats). Runs on scaled game time, so a
// screenshot of frame N is the same on every run.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class DemoMotion final : public Component {
public:
    float spinDegreesPerSecond = 0.0f;
    float bounceHeight = 0.0f; // metres above the rest position at the top of a hop; 0 for none
    float bouncePeriod = 1.0f; // seconds from one landing to the next

    void OnCreate() override;
    void OnFrame() override;

private:
    Vec3 _rest{0.0f};
    Quat _restRotation = QuatIdentity();
};

} // namespace Platform
