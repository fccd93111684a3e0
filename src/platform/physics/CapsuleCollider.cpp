/*
 * Models a capsule as a core segment with a radius, for Bullet and for nearest-point queries
 * alike. Measure turns radius, height and object scale into those two numbers, and both FitShape
 * and ClosestInFrame start from it, so the simulated and the queried shape agree. Radius and
 * height changes only refit the existing shape, while an axis change replaces it.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/bullet/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {
constexpr float MinimumSize = 1.0e-4f;

int AxisIndex(CapsuleAxis axis) {
    // Relies on the enum's order X, Y, Z matching vector components 0, 1, 2.
    return static_cast<int>(axis);
}
} // namespace

CapsuleCollider::CapsuleCollider(float radius, float height, CapsuleAxis axis, Vec3 center)
    : Collider(center), _radius(radius), _height(height), _axis(axis) {
    MakeShape();
}

void CapsuleCollider::MakeShape() {
    // The dimensions are set by FitShape; the constructor only picks Bullet's axis.
    switch (_axis) {
    case CapsuleAxis::X:
        Shape().shape = std::make_unique<btCapsuleShapeX>(0.5f, 1.0f);
        break;
    case CapsuleAxis::Y:
        Shape().shape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
        break;
    case CapsuleAxis::Z:
        Shape().shape = std::make_unique<btCapsuleShapeZ>(0.5f, 1.0f);
        break;
    }
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Refit();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Refit();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    if (axis == _axis) {
        return;
    }
    // Bullet has one shape class per axis: out of the simulation, new shape, back in.
    bool attached = IsAttached();
    DetachFromWorld();
    _axis = axis;
    MakeShape();
    if (attached) {
        AttachToWorld();
    }
}

void CapsuleCollider::Measure(Vec3 scale, float& radius, float& halfSegment) const {
    int axis = AxisIndex(_axis);
    Vec3 size = glm::abs(scale);
    float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    radius = _radius * across;
    // What is left of the half height after one cap, never below zero, so a short capsule becomes
    // a sphere. Radius 0.5, height 2 on Y at scale (1, 2, 3) gives a radius of 1.5 and a half
    // segment of 2 - 1.5 = 0.5.
    halfSegment = std::max(0.5f * _height * size[axis] - radius, 0.0f);
}

bool CapsuleCollider::FitShape(ColliderShape& shape, Vec3 scale) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    Measure(scale, radius, halfSegment);
    Vec3 offset = GetCenter() * scale;
    shape.offset = ToBullet(offset);
    shape.parts.resize(1);
    // A cylinder of length 2 * halfSegment plus the two caps, which together make one sphere.
    float volume = std::numbers::pi_v<float> * radius * radius * (2.0f * halfSegment + 4.0f / 3.0f * radius);
    shape.parts[0] = {shape.shape.get(), shape.offset, volume};
    if (!(radius >= MinimumSize)) {
        return false;
    }
    auto& capsule = static_cast<btCapsuleShape&>(*shape.shape);
    int axis = AxisIndex(_axis);
    btVector3 dimensions(radius, radius, radius);
    // Bullet reads the half segment from the capsule's own axis and the radius from the others.
    dimensions[axis] = halfSegment;
    capsule.setImplicitShapeDimensions(dimensions);
    // A capsule's margin is its radius; its own setMargin refuses to change it.
    capsule.btConvexInternalShape::setMargin(radius);
    return true;
}

bool CapsuleCollider::ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    Measure(scale, radius, halfSegment);
    Vec3 center = GetCenter() * scale;
    Vec3 direction{0.0f};
    direction[AxisIndex(_axis)] = 1.0f;
    // The nearest point of the core segment: the projection onto the axis, held between the
    // segment's ends.
    float along = glm::clamp(glm::dot(point - center, direction), -halfSegment, halfSegment);
    Vec3 core = center + direction * along;
    Vec3 away = point - core;
    float distance = glm::length(away);
    if (distance <= radius) {
        return true;
    }
    // Steps from the core towards the point by one radius. The distance is above the radius here,
    // so with a radius of zero or more the division is never by zero.
    closest = core + away * (radius / distance);
    return false;
}

} // namespace Platform
