#pragma once
// A ball. With non-uniform object scale the largest axis sets the radius.

#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vec3 center = Vec3(0.0f));

    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

protected:
    bool FitShape(ColliderShape& shape, Vec3 scale) const override;
    bool ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const override;

private:
    float _radius;
};

} // namespace Platform
