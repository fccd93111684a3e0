#pragma once
// The racket in a character's hand. At a knock-out it leaves the hand, falls as a rigid body and
// shatters on its first contact low enough to be near the floor; the broken racket takes its place
// in the world and the racket itself goes back to the hand at zero scale, for the character's
// recovery to scale it up again.
//
// The racket is meant to gain a rigid body for each fall and lose it when it shatters; it keeps
// one for its whole life instead, made with it and switched off while in the hand, since nothing
// may be allocated in steady play. Switched on, the body starts from rest at the racket's pose as
// a new one would, and switched off it is out of the simulation at once, as a removed one is.

#include "platform/core/Component.h"

namespace Platform {
class Collider;
class MeshRenderer;
class Object;
class RigidBody;
} // namespace Platform

namespace Project::Scripts {

class Racket final : public Platform::Component {
public:
    // Contacts above this height (the flight's upper part, the other side's body) do not break it.
    static constexpr float BreakHeight = 3.0f;
    static constexpr float FallingMass = 2.0f;

    // Authored with the scene: the Debris pool's item it shatters into, and the renderer whose
    // colour the broken racket's frame takes.
    const char* brokenRacketTemplate = nullptr;
    const Platform::MeshRenderer* racketLook = nullptr;

    void OnCreate() override;
    void OnContact(const Platform::Contact& contact) override;

    // Leaves the hand for newParent, keeping its world pose, and falls from the hand's position.
    void RacketJump(Platform::Object* newParent, Platform::Object* hand);
    // Back to the hand (at whatever scale it has), its body switched off.
    void ResetRacket();

    bool HasBroke() const { return _broke; }
    bool IsFalling() const;
    Platform::Object* GetHandToReturnTo() const { return _handToReturnTo; }
    // The racket's one rigid body, on only while it falls.
    Platform::RigidBody* GetBody() const { return _myBody; }

private:
    void RemoveBody();

    Platform::Collider* _myCollider = nullptr;
    Platform::RigidBody* _myBody = nullptr;
    Platform::Object* _handToReturnTo = nullptr;
    bool _broke = false;
};

} // namespace Project::Scripts
