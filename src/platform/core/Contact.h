#pragma once
// What a component hears of a collision that began: the other object (and so its tag and layer).

#include "platform/core/Math.h"

namespace Platform {

class Object;

struct Contact {
    Object* other = nullptr;
    Vec3 point{0.0f};  // world point on this object's side
    Vec3 normal{0.0f}; // from the other object toward this one
    float impulse = 0.0f;
    bool trigger = false; // either side is a trigger: no collision response took place
};

} // namespace Platform
