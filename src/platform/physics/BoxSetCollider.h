#pragma once
// Several boxes that act as one collider: a court volume, the walls round a court. Contacts and
// ray hits name this collider whichever box was touched.

#include "platform/physics/Collider.h"

#include <vector>

namespace Platform {

class BoxSetCollider final : public Collider {
public:
    struct Box {
        Vec3 center{0.0f};
        Vec3 size{1.0f};
    };

    explicit BoxSetCollider(std::vector<Box> boxes, Vec3 center = Vec3(0.0f));

    const std::vector<Box>& GetBoxes() const { return _boxes; }
    void SetBoxes(std::vector<Box> boxes);

protected:
    bool FitShape(ColliderShape& shape, Vec3 scale) const override;
    bool ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const override;

private:
    void MakeShape();

    std::vector<Box> _boxes;
};

} // namespace Platform
