#pragma once
// Which collision objects may form pairs: never two that cannot move (static colliders, kinematic
// bodies), and otherwise as the layer matrix says through the proxies' group and mask bits
// (group: the object's layer bit; mask: the layers that layer collides with).

#include "platform/physics/bullet/BulletIncludes.h"

namespace Platform {

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (object0->isStaticOrKinematicObject() && object1->isStaticOrKinematicObject()) {
            return false;
        }
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
};

} // namespace Platform
