#pragma once
// A small physics world for a test: a floor, balls, and stepping by whole fixed steps.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace Support {

class PhysicsFixture : public EngineFixture {
protected:
    struct Ball {
        Platform::Object* object;
        Platform::RigidBody* body;
        Platform::SphereCollider* collider;
    };

    Platform::PhysicsWorld& World() { return engine.System<Platform::PhysicsWorld>(); }

    // A 40 x 1 x 40 slab whose top is at y = 0.
    Platform::Object& MakeFloor(const Platform::PhysicMaterial& material = {}) {
        Platform::Object& floor = Make("floor");
        floor.tag = "ground";
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Platform::BoxCollider>(Platform::Vec3(40.0f, 1.0f, 40.0f)).SetMaterial(material);
        return floor;
    }

    Ball MakeBall(Platform::Vec3 position, float radius = 0.25f,
                  const Platform::PhysicMaterial& material = {}, const Platform::RigidBodyDef& def = {}) {
        Platform::Object& object = Make("ball");
        object.tag = "ball";
        object.SetPosition(position);
        auto& collider = object.AddComponent<Platform::SphereCollider>(radius);
        collider.SetMaterial(material);
        auto& body = object.AddComponent<Platform::RigidBody>(def);
        return {&object, &body, &collider};
    }

    // Frames of exactly one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(engine.time.fixedDeltaTime);
        }
    }
    void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / engine.time.fixedDeltaTime + 0.5f)); }
};

} // namespace Support
