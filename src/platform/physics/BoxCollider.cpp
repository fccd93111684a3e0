/*
 * Keeps one Bullet box matched to a size, a centre and the object's scale. FitShape resizes the
 * shape made in the constructor, so a new size goes through Refit and needs no new shape.
 * ClosestInFrame works from the same scaled centre and half sides without asking Bullet.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/bullet/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float MinimumSize = 1.0e-4f;
// Bullet's margin, kept under a tenth of the thinnest side so small boxes keep their shape.
constexpr float DefaultMargin = 0.04f;
} // namespace

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : Collider(center), _size(size) {
    Shape().shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    Refit();
}

bool BoxCollider::FitShape(ColliderShape& shape, Vec3 scale) const {
    Vec3 half = 0.5f * glm::abs(_size * scale);
    Vec3 offset = GetCenter() * scale;
    shape.offset = ToBullet(offset);
    shape.parts.resize(1);
    shape.parts[0] = {shape.shape.get(), shape.offset, 8.0f * half.x * half.y * half.z};
    float thinnest = std::min({half.x, half.y, half.z});
    if (!(thinnest >= MinimumSize)) {
        return false;
    }
    auto& box = static_cast<btBoxShape&>(*shape.shape);
    float margin = std::min(DefaultMargin, 0.1f * thinnest);
    // The margin goes first because Bullet's setMargin rewrites the implicit dimensions, which the
    // next line then replaces. Half sides of 0.1 give a margin of 0.01 and a core of 0.09.
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBullet(half) - btVector3(margin, margin, margin));
    return true;
}

bool BoxCollider::ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const {
    Vec3 center = GetCenter() * scale;
    Vec3 half = 0.5f * glm::abs(_size * scale);
    Vec3 low = center - half;
    Vec3 high = center + half;
    if (glm::all(glm::greaterThanEqual(point, low)) && glm::all(glm::lessThanEqual(point, high))) {
        return true;
    }
    closest = glm::clamp(point, low, high);
    return false;
}

} // namespace Platform
