/*
 * Fits a Bullet sphere to a radius, a centre and an object scale, and finds the point of that same
 * ball nearest to a given point. Both paths scale alike, the radius by the largest axis and the
 * centre axis by axis, so a query agrees with the simulated shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/bullet/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {
// Smaller than this, a shape has no volume worth simulating (a racket shrunk to nothing).
constexpr float MinimumSize = 1.0e-4f;

// Signs are dropped, so a mirrored scale still gives a positive size: (-3, 1, 2) gives 3.
float LargestAxis(Vec3 scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}
} // namespace

SphereCollider::SphereCollider(float radius, Vec3 center) : Collider(center), _radius(radius) {
    Shape().shape = std::make_unique<btSphereShape>(std::max(radius, MinimumSize));
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Refit();
}

bool SphereCollider::FitShape(ColliderShape& shape, Vec3 scale) const {
    float radius = _radius * LargestAxis(scale);
    Vec3 offset = GetCenter() * scale;
    shape.offset = ToBullet(offset);
    shape.parts.resize(1);
    shape.parts[0] = {shape.shape.get(), shape.offset,
                      4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius};
    // Negated so that a NaN radius is refused too; the Bullet sphere then keeps its former size.
    if (!(radius >= MinimumSize)) {
        return false;
    }
    static_cast<btSphereShape&>(*shape.shape).setUnscaledRadius(radius);
    return true;
}

bool SphereCollider::ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const {
    Vec3 center = GetCenter() * scale;
    float radius = _radius * LargestAxis(scale);
    Vec3 away = point - center;
    float distance = glm::length(away);
    // Inside, `closest` is left unwritten. With a radius of zero or more this also catches
    // distance 0, which would divide by zero below.
    if (distance <= radius) {
        return true;
    }
    closest = center + away * (radius / distance);
    return false;
}

} // namespace Platform
