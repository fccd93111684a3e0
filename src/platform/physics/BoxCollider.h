#pragma once
// A box aligned with its object's axes.

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1.0f), Vec3 center = Vec3(0.0f));

    Vec3 GetSize() const { return _size; } // full edge lengths, before object scale
    void SetSize(Vec3 size);

protected:
    bool FitShape(ColliderShape& shape, Vec3 scale) const override;
    bool ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const override;

private:
    Vec3 _size;
};

} // namespace Platform
