#pragma once
// How a Bullet collision object leads back to our components: its user index says what its user
// pointer is, a static Collider or the BodyState of a RigidBody.

#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/BulletIncludes.h"

namespace Platform {

class Collider;

enum class LinkKind : int { None = 0, StaticCollider = 1, Body = 2 };

inline void Link(btCollisionObject& object, LinkKind kind, void* target) {
    object.setUserIndex(static_cast<int>(kind));
    object.setUserPointer(target);
}

inline BodyState* BodyOf(const btCollisionObject& object) {
    return object.getUserIndex() == static_cast<int>(LinkKind::Body)
               ? static_cast<BodyState*>(object.getUserPointer())
               : nullptr;
}

// The collider behind one part of a collision object; part is the child index Bullet reports for a
// compound, or -1.
inline Collider* ColliderOf(const btCollisionObject& object, int part) {
    switch (static_cast<LinkKind>(object.getUserIndex())) {
    case LinkKind::StaticCollider:
        return static_cast<Collider*>(object.getUserPointer());
    case LinkKind::Body: {
        const auto* state = static_cast<const BodyState*>(object.getUserPointer());
        if (!state->usesCompound) {
            return state->primary;
        }
        if (part >= 0 && static_cast<size_t>(part) < state->parts.size()) {
            return state->parts[static_cast<size_t>(part)];
        }
        return state->parts.empty() ? nullptr : state->parts.front();
    }
    case LinkKind::None:
        break;
    }
    return nullptr;
}

} // namespace Platform
