#include "ball/Racket.h"

#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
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
    _myCollider = GetObject().GetComponent<Platform::Collider>();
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
    // A second jump before the first fall ended keeps the body it has.
    if (_myBody == nullptr) {
        Platform::RigidBodyDef def;
        def.mass = FallingMass;
        _myBody = &object.AddComponent<Platform::RigidBody>(def);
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
    if (brokenRacketTemplate && parent != nullptr) {
        const Platform::Vec3 position = object.GetPosition();
        const Platform::Quat rotation = object.GetRotation();
        Platform::Object& broken = brokenRacketTemplate(object.GetScene(), *parent);
        broken.SetPosition(position);
        broken.SetRotation(rotation);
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
    if (_myBody == nullptr) {
        return;
    }
    // Out of the simulation now: removal itself waits for the end of the frame, and the body must
    // not carry the racket off the hand in the steps left until then.
    _myBody->SetEnabled(false);
    GetObject().RemoveComponent(*_myBody);
    _myBody = nullptr;
}

} // namespace Project::Scripts
