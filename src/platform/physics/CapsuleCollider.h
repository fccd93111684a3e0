#pragma once
// A capsule: a segment along one local axis, swept by a radius. Object scale along the axis
// stretches the height; the larger of the other two scales the radius.

#include "platform/physics/Collider.h"

namespace Platform {

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    // height: from cap to cap, caps included; never less than the diameter.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, CapsuleAxis axis = CapsuleAxis::Y,
                             Vec3 center = Vec3(0.0f));

    float GetRadius() const { return _radius; }
    float GetHeight() const { return _height; }
    CapsuleAxis GetAxis() const { return _axis; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetAxis(CapsuleAxis axis);

protected:
    bool FitShape(ColliderShape& shape, Vec3 scale) const override;
    bool ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const override;

private:
    void MakeShape();
    // Scaled radius and half length of the core segment.
    void Measure(Vec3 scale, float& radius, float& halfSegment) const;

    float _radius;
    float _height;
    CapsuleAxis _axis;
};

} // namespace Platform
