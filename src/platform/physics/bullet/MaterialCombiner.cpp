/*
 * Replaces Bullet's rules for bounce and friction with ones that read the materials of the two
 * colliders. Ordinary contact points are handled one by one, with the child index telling which
 * collider of a compound was hit. Where Bullet only names two bodies, the same Combine rule is
 * applied to the colliders found for them as wholes.
 */
#include "platform/physics/bullet/MaterialCombiner.h"

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/PhysicsLink.h"

#include <algorithm>

namespace Platform {

// These hooks are Bullet globals, so they serve every world in the process. Bullet calls the first
// only if at least one of the objects carries CF_CUSTOM_MATERIAL_CALLBACK.
void MaterialCombiner::Install() {
    gContactAddedCallback = &MaterialCombiner::OnContactPoint;
    // Speculative contacts of fast bodies skip the per-point callback and ask these.
    gCalculateCombinedRestitutionCallback = &MaterialCombiner::BodyBounce;
    gCalculateCombinedFrictionCallback = &MaterialCombiner::BodyFriction;
}

float MaterialCombiner::Combine(float a, MaterialCombine modeA, float b, MaterialCombine modeB) {
    // When the modes differ, the one with the greater enumerator value wins, whichever side it is
    // on; reordering the enum would change results. Two Multiply materials of 0.5 and 0.4 give
    // 0.2.
    switch (std::max(modeA, modeB)) {
    case MaterialCombine::Average:
        return 0.5f * (a + b);
    case MaterialCombine::Minimum:
        return std::min(a, b);
    case MaterialCombine::Multiply:
        return a * b;
    case MaterialCombine::Maximum:
        return std::max(a, b);
    }
    // Reached only by a value outside the enumerators, which is treated as Average.
    return 0.5f * (a + b);
}

bool MaterialCombiner::OnContactPoint(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                      int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
    const Collider* collider0 = ColliderOf(*wrap0->getCollisionObject(), index0);
    const Collider* collider1 = ColliderOf(*wrap1->getCollisionObject(), index1);
    // Without a collider on both sides, the values already in the point stand.
    if (collider0 && collider1) {
        const PhysicMaterial& m0 = collider0->GetMaterial();
        const PhysicMaterial& m1 = collider1->GetMaterial();
        point.m_combinedRestitution =
            Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
        point.m_combinedFriction = Combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
    }
    // Bullet ignores the answer.
    return false;
}

btScalar MaterialCombiner::BodyBounce(const btCollisionObject* object0, const btCollisionObject* object1) {
    if (!object0 || !object1) {
        return 0.0f;
    }
    // No contact point is given here, hence no child index: -1 is passed instead.
    const Collider* collider0 = ColliderOf(*object0, -1);
    const Collider* collider1 = ColliderOf(*object1, -1);
    // Falls back to the product of the bodies' own values, which is Bullet's default for
    // restitution.
    if (!collider0 || !collider1) {
        return object0->getRestitution() * object1->getRestitution();
    }
    const PhysicMaterial& m0 = collider0->GetMaterial();
    const PhysicMaterial& m1 = collider1->GetMaterial();
    return Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
}

btScalar MaterialCombiner::BodyFriction(const btCollisionObject* object0, const btCollisionObject* object1) {
    if (!object0 || !object1) {
        return 0.0f;
    }
    const Collider* collider0 = ColliderOf(*object0, -1);
    const Collider* collider1 = ColliderOf(*object1, -1);
    // Unlike the per-point path, this one must return a number, so the bodies' own friction values
    // are multiplied.
    if (!collider0 || !collider1) {
        return object0->getFriction() * object1->getFriction();
    }
    const PhysicMaterial& m0 = collider0->GetMaterial();
    const PhysicMaterial& m1 = collider1->GetMaterial();
    return Combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
}

} // namespace Platform
