#pragma once
// One spectator in the stands, taken from the "Generic" pool under the item "Visitor". It holds the
// references the crowd manager dresses and animates, and the scale it was built at, so that a seat
// that once held a child gets a grown-up of the right size.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class Animator;
class Object;
} // namespace Platform

namespace Project::Scripts {

class CharacterBody;

class Visitor final : public Platform::Component {
public:
    Platform::Animator* anim = nullptr; // body: idle type, cheering, disbelief
    Platform::Animator* eyes = nullptr; // blinking, at its own speed
    CharacterBody* rend = nullptr;      // body: slots 0 pants, 1 shirt, 2 skin, 3 shoes
    Platform::Object* hat = nullptr;    // with its own renderer; shown or hidden per spectator

    void OnCreate() override;

    // The local scale the spectator was built with, before any child's shrinking.
    Platform::Vec3 BuiltScale() const { return _builtScale; }

private:
    Platform::Vec3 _builtScale{1.0f};
};

} // namespace Project::Scripts
