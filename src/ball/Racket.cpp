#include "ball/Racket.h"

#include "ball/BrokenRacket.h"
#include "content/PoolNames.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Project::Scripts {

namespace {

// The hand's local angles are taken off these to turn the racket as it leaves the fist.
constexpr Platform::Vec3 JumpEulerBase{93.877f, 208.045f, 28.03899f};
constexpr Platform::Vec3 HandPosition{0.00124f, 0.001f, 0.0063f};
constexpr Platform::Vec3 HandEuler{0.0f, 97.0f, 90.0f};

} // namespace

void Racket::OnCreate() {
    Platform::Object& object = GetObject();
    _myCollider = object.GetComponent<Platform::Collider>();
    // Switched off before its creation hooks run, so it never enters the simulation in the hand.
    object.GetScene().Build([&] {
        Platform::RigidBodyDef def;
        def.mass = FallingMass;
        _myBody = &object.AddComponent<Platform::RigidBody>(def);
        _myBody->SetEnabled(false);
    });
}

bool Racket::IsFalling() const {
    return _myBody != nullptr && _myBody->IsEnabled();
}

void Racket::RacketJump(Platform::Object* newParent, Platform::Object* hand) {
    PLATFORM_ASSERT(hand != nullptr, "a racket jump needs the hand it leaves");
    if (hand == nullptr) {
        return;
    }
    Platform::Object& object = GetObject();
    _broke = false;
    _handToReturnTo = hand;
    object.SetParent(newParent, true);
    // A second jump before the first fall ended keeps the body moving as it is.
    if (_myBody != nullptr) {
        _myBody->SetEnabled(true);
    }
    object.SetPosition(hand->GetPosition());
    const Platform::Vec3 e = hand->GetLocalEulerAngles();
    object.SetEulerAngles(JumpEulerBase - e);
    _broke = false;
    if (_myCollider != nullptr) {
        _myCollider->SetTrigger(false);
    }
}

void Racket::OnContact(const Platform::Contact& contact) {
    // Only the falling racket collides; in the hand its trigger merely overlaps things.
    if (contact.trigger) {
        return;
    }
    Platform::Object& object = GetObject();
    if (object.GetPosition().y > BreakHeight || _broke) {
        return;
    }
    _broke = true;
    if (_myCollider != nullptr) {
        _myCollider->SetTrigger(true);
    }
    RemoveBody();
    object.SetLocalScale(Platform::Vec3(0.0f));
    Platform::Object* parent = object.GetParent();
    if (brokenRacketTemplate != nullptr && parent != nullptr) {
        const Platform::Vec3 position = object.GetPosition();
        const Platform::Quat rotation = object.GetRotation();
        // Out of the pool where a new one is meant (see PooledDebris).
        Platform::Object* broken =
            GetEngine().Pools().Get(PoolNames::Debris).Spawn(brokenRacketTemplate, *parent);
        if (broken != nullptr) {
            broken->SetPosition(position);
            broken->SetRotation(rotation);
            auto* pieces = broken->GetComponent<BrokenRacket>();
            if (pieces != nullptr && racketLook != nullptr && racketLook->SharedMaterial(0) != nullptr) {
                pieces->SetFrameMaterial(racketLook->SharedMaterial(0));
            }
        }
    }
    ResetRacket();
}

void Racket::ResetRacket() {
    RemoveBody();
    if (_handToReturnTo == nullptr) {
        return;
    }
    Platform::Object& object = GetObject();
    object.SetParent(_handToReturnTo, true);
    object.SetLocalPosition(HandPosition);
    object.SetLocalEulerAngles(HandEuler);
}

void Racket::RemoveBody() {
    if (!IsFalling()) {
        return;
    }
    // Out of the simulation at once: it must not carry the racket off the hand in the steps left
    // in this frame. At rest for the next fall, which starts as with a new body.
    _myBody->SetEnabled(false);
    _myBody->SetVelocity(Platform::Vec3(0.0f));
    _myBody->SetAngularVelocity(Platform::Vec3(0.0f));
}

} // namespace Project::Scripts
