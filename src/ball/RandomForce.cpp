#include "ball/RandomForce.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace Project::Scripts {

void RandomForce::OnEnable() {
    // The same moment, and so the same draws in the same order, as for a piece built new.
    _force = InitialForce;
    RunFirstFrameAgain();
}

void RandomForce::OnFirstFrame() {
    Platform::Random& random = GetEngine().random;
    _force *= random.Range(0.7f, 1.4f);
    // A tile still draws its three components, from a range of one value.
    const float low = floorPart ? FloorDirection : -1.0f;
    const float high = floorPart ? FloorDirection : 1.0f;
    const float x = random.Range(low, high);
    const float y = random.Range(low, high);
    const float z = random.Range(low, high);
    if (auto* body = GetObject().GetComponent<Platform::RigidBody>()) {
        body->AddForce(Platform::Vec3(x, y, z) * _force);
    }
}

} // namespace Project::Scripts
