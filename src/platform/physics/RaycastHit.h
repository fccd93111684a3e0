#pragma once
// What a ray cast found first.

#include "platform/core/Math.h"

namespace Platform {

class Collider;
class Object;

struct RaycastHit {
    Object* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // of the surface hit, facing the ray's origin
    float distance = 0.0f;
};

} // namespace Platform
