#pragma once
// The racket in a character's hand. At a knock-out it leaves the hand, falls as a rigid body and
// shatters on its first contact low enough to be near the floor; the broken racket takes its place
// in the world and the racket itself goes back to the hand at zero scale, for the character's
// recovery to scale it up again.

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"

namespace Platform {
class Collider;
class Object;
class RigidBody;
} // namespace Platform

namespace Project::Scripts {

class Racket final : public Platform::Component {
public:
    // Contacts above this height (the flight's upper part, the other side's body) do not break it.
    static constexpr float BreakHeight = 3.0f;
    static constexpr float FallingMass = 2.0f;

    // Authored with the scene: builds the broken racket, a fresh object per shattering.
    Platform::ObjectPool::Template brokenRacketTemplate;

    void OnCreate() override;
    void OnContact(const Platform::Contact& contact) override;

    // Leaves the hand for newParent, keeping its world pose, and falls from the hand's position.
    void RacketJump(Platform::Object* newParent, Platform::Object* hand);
    // Back to the hand (at whatever scale it has) without a rigid body.
    void ResetRacket();

    bool HasBroke() const { return _broke; }
    bool IsFalling() const { return _myBody != nullptr; }
    Platform::Object* GetHandToReturnTo() const { return _handToReturnTo; }

private:
    void RemoveBody();

    Platform::Collider* _myCollider = nullptr;
    Platform::RigidBody* _myBody = nullptr;
    Platform::Object* _handToReturnTo = nullptr;
    bool _broke = false;
};

} // namespace Project::Scripts
