#pragma once
// A bomb the icon character serves. Carried by the toss, then dropped to bounce on the floor under
// physics; its fuse runs out a fixed time after it was made and it blows up where it is, and once
// the explosion's particles are done the whole bomb removes itself (its explosion child carries a
// ParticleDestroyer).

#include "platform/core/Component.h"

namespace Platform {
class Collider;
class MeshRenderer;
class Object;
class ParticleSystem;
class RigidBody;
} // namespace Platform

namespace Project::Scripts {

class IconBomb final : public Platform::Component {
public:
    float tossTime = 0.2f;                         // seconds the toss carries it before physics takes it
    float fuseTime = 2.5f;                         // seconds from its making to the explosion
    Platform::MeshRenderer* look = nullptr;        // hidden when it blows up
    Platform::Object* fuse = nullptr;              // the burning fuse, hidden with it
    Platform::ParticleSystem* explosion = nullptr; // on a child; its stop removes the bomb

    void OnCreate() override;

    void Drop();
    void Explode();

    bool HasExploded() const { return _exploded; }

private:
    Platform::RigidBody* _myBody = nullptr;
    Platform::Collider* _myCollider = nullptr;
    bool _exploded = false;
};

} // namespace Project::Scripts
