/*
 * Builds a Bullet compound with one child box per entry of the list and answers nearest-point
 * queries from the list itself. MakeShape fixes the number of children, and FitShape later sizes
 * and places them by index, so list, child boxes and compound must stay in step. A new list
 * therefore means a new compound, made while the collider is out of the simulation.
 */
#include "platform/physics/BoxSetCollider.h"

#include "platform/physics/bullet/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {
constexpr float MinimumSize = 1.0e-4f;
constexpr float DefaultMargin = 0.04f;
} // namespace

BoxSetCollider::BoxSetCollider(std::vector<Box> boxes, Vec3 center)
    : Collider(center), _boxes(std::move(boxes)) {
    MakeShape();
}

void BoxSetCollider::MakeShape() {
    ColliderShape& shape = Shape();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(_boxes.size()));
    shape.boxes.clear();
    for (size_t i = 0; i < _boxes.size(); ++i) {
        shape.boxes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        compound->addChildShape(btTransform::getIdentity(), shape.boxes.back().get());
    }
    // The old parts point at boxes that were just destroyed; FitShape lays out new ones.
    shape.parts.clear();
    shape.shape = std::move(compound);
}

void BoxSetCollider::SetBoxes(std::vector<Box> boxes) {
    bool attached = IsAttached();
    // Bullet holds plain pointers to the shapes, so the collider leaves before they are replaced.
    // AttachToWorld then fits the new boxes, which are still unit-sized placeholders here.
    DetachFromWorld();
    _boxes = std::move(boxes);
    MakeShape();
    if (attached) {
        AttachToWorld();
    }
}

bool BoxSetCollider::FitShape(ColliderShape& shape, Vec3 scale) const {
    auto& compound = static_cast<btCompoundShape&>(*shape.shape);
    // Each child transform carries its own offset, so the compound itself sits at the object's
    // origin.
    shape.offset = btVector3(0, 0, 0);
    shape.parts.resize(_boxes.size());
    bool solid = !_boxes.empty();
    for (size_t i = 0; i < _boxes.size(); ++i) {
        Vec3 half = 0.5f * glm::abs(_boxes[i].size * scale);
        Vec3 offset = (GetCenter() + _boxes[i].center) * scale;
        btBoxShape& box = *shape.boxes[i];
        shape.parts[i] = {&box, ToBullet(offset), 8.0f * half.x * half.y * half.z};
        float thinnest = std::min({half.x, half.y, half.z});
        if (!(thinnest >= MinimumSize)) {
            // One box that is too thin makes the whole collider degenerate, as does an empty list.
            // The loop goes on so that every part is still filled in.
            solid = false;
            continue;
        }
        float margin = std::min(DefaultMargin, 0.1f * thinnest);
        box.setMargin(margin);
        box.setImplicitShapeDimensions(ToBullet(half) - btVector3(margin, margin, margin));
        compound.updateChildTransform(static_cast<int>(i),
                                      btTransform(btQuaternion::getIdentity(), ToBullet(offset)), false);
    }
    // The children were moved with their bounds update switched off, so the compound's box is
    // worked out once here.
    compound.recalculateLocalAabb();
    return solid;
}

bool BoxSetCollider::ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const {
    float nearest = std::numeric_limits<float>::infinity();
    closest = point;
    for (const Box& box : _boxes) {
        Vec3 center = (GetCenter() + box.center) * scale;
        Vec3 half = 0.5f * glm::abs(box.size * scale);
        Vec3 candidate = glm::clamp(point, center - half, center + half);
        // Clamping changes nothing only when the point is in or on this box.
        if (candidate == point) {
            return true;
        }
        float distance = glm::length(candidate - point);
        if (distance < nearest) {
            nearest = distance;
            closest = candidate;
        }
    }
    return false;
}

} // namespace Platform
