#pragma once
// Bullet's discrete world, opened up for the contacts of fast bodies: the speculative manifolds
// that a step made live until the next step begins.

#include "platform/physics/bullet/BulletIncludes.h"

namespace Platform {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const {
        return m_predictiveManifolds;
    }
};

} // namespace Platform
