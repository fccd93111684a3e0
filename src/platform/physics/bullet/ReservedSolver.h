#pragma once
// Bullet's solver with its scratch arrays grown up front for the busiest moment a court sees (two
// ragdolls, debris and the bomb), so that their first knock-out together allocates nothing.

#include "platform/physics/bullet/BulletIncludes.h"

namespace Platform {

class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    static constexpr int Bodies = 256;
    static constexpr int Contacts = 512;
    static constexpr int Joints = 256;
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(Bodies);
        m_tmpSolverContactConstraintPool.reserve(Contacts);
        m_tmpSolverNonContactConstraintPool.reserve(Joints * 6);
        m_tmpSolverContactFrictionConstraintPool.reserve(Contacts * 2);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(Contacts);
        m_orderTmpConstraintPool.reserve(Contacts);
        m_orderNonContactConstraintPool.reserve(Joints * 6);
        m_orderFrictionConstraintPool.reserve(Contacts * 2);
        m_tmpConstraintSizesPool.reserve(Joints);
    }
};

} // namespace Platform
