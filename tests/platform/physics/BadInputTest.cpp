/*
 * Gives the physics code wrong input and checks that each mistake is reported, has a harmless
 * result and leaves the simulation running. In the table test every case gets its own engine with
 * a floor, a ball to misuse and a probe ball that must still fall and land afterwards. The other
 * test takes away the collider a running constraint depends on and counts the reports.
 */
#include "AssertRecorder.h"
#include "PhysicsFixture.h"
#include "platform/physics/TouchConstraint.h"

#include <functional>
#include <limits>

using namespace Platform;

namespace {

class PhysicsBadInputTest : public Support::PhysicsFixture {
protected:
    // As a member it is in place before the test body starts and restores the old handler when the
    // fixture is destroyed.
    Support::AssertRecorder asserts;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(PhysicsBadInputTest, EachMistakeIsReportedAndLeavesTheWorldWorking) {
    struct Case {
        const char* name;
        const char* message;
        // Makes the mistake; returns true when what followed was the harmless outcome.
        std::function<bool(Support::PhysicsFixture::Ball&, PhysicsWorld&)> mistake;
    };
    const Case cases[] = {
        {"a body without mass", "positive mass",
         [](Ball&, PhysicsWorld&) {
             RigidBodyDef def;
             def.mass = 0.0f;
             RigidBody body(def);
             return body.GetMass() > 0.0f;
         }},
        {"a body of negative mass", "positive mass",
         [](Ball& ball, PhysicsWorld&) {
             ball.body->SetMass(-2.0f);
             return ball.body->GetMass() == 1.0f;
         }},
        {"a kinematic body of no mass made dynamic", "positive mass",
         [](Ball& ball, PhysicsWorld&) {
             ball.body->SetKinematic(true);
             ball.body->SetMass(0.0f);
             // The zero mass is set while the body is kinematic. The switch back must then have no
             // effect, so the body still reads as kinematic.
             ball.body->SetKinematic(false);
             return ball.body->IsKinematic();
         }},
        {"a ray of no length", "positive length",
         [](Ball&, PhysicsWorld& world) {
             return !world.Raycast({0, 5, 0}, {0, -1, 0}, 0.0f);
         }},
        {"a ray without a direction", "non-zero direction",
         [](Ball&, PhysicsWorld& world) {
             return !world.Raycast({0, 5, 0}, {0, 0, 0}, 10.0f);
         }},
        {"a ray from nowhere", "finite origin",
         [](Ball&, PhysicsWorld& world) {
             return !world.Raycast({NaN, 5, 0}, {0, -1, 0}, 10.0f);
         }},
        {"a velocity that is not a number", "finite",
         [](Ball& ball, PhysicsWorld&) {
             ball.body->SetVelocity({NaN, 0, 0});
             // NaN is not equal to itself, so this comparison is false if a NaN got into the
             // velocity.
             return ball.body->GetVelocity() == ball.body->GetVelocity();
         }},
        {"an infinite force", "finite",
         [](Ball& ball, PhysicsWorld&) {
             ball.body->AddForce({0, std::numeric_limits<float>::infinity(), 0});
             // Nothing is read back here; the case rests on the reported message and on the probe
             // landing.
             return true;
         }},
        {"damping beyond one", "0..1",
         [](Ball& ball, PhysicsWorld&) {
             ball.body->SetDamping(3.0f, -1.0f);
             // Each value is pulled to the nearer end of the range: 3 becomes 1 and -1 becomes 0.
             return ball.body->GetDef().linearDamping == 1.0f && ball.body->GetDef().angularDamping == 0.0f;
         }},
        {"a layer out of range", "0..31",
         [](Ball&, PhysicsWorld& world) {
             world.SetLayersCollide(40, 2, false);
             return world.LayersCollide(2, 2);
         }},
        {"a negative direct ray limit", "number of objects",
         [](Ball&, PhysicsWorld& world) {
             world.SetDirectRayLimit(-3);
             // The limit of -3 ends up as 0, and the ray must still find what lies below it.
             return world.GetDirectRayLimit() == 0 && world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
         }},
        {"the closest point of a collider whose object has gone", "has gone",
         [](Ball& ball, PhysicsWorld&) {
             ball.object->GetScene().Destroy(*ball.object);
             // With no shape left to measure against, the query point comes back unchanged.
             return ball.collider->ClosestPoint({3, 4, 5}) == Vec3(3, 4, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Object& floor = fresh.GetScene().CreateObject("floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(10, 1, 10));
        Object& object = fresh.GetScene().CreateObject("ball");
        object.SetPosition({0, 1, 0});
        // Braced initializers run from left to right, so the ball gets its body before its
        // collider. The probe below adds them in the opposite order.
        Ball ball{&object, &object.AddComponent<RigidBody>(), &object.AddComponent<SphereCollider>(0.25f)};
        Object& probe = fresh.GetScene().CreateObject("probe");
        probe.SetPosition({2, 1, 0});
        probe.AddComponent<SphereCollider>(0.25f);
        probe.AddComponent<RigidBody>();
        PhysicsWorld& world = fresh.System<PhysicsWorld>();
        // Clearing after the setup means that Saw can only match a message from the mistake
        // itself.
        Support::AssertRecorder::Messages().clear();
        EXPECT_TRUE(c.mistake(ball, world)) << "the harmless outcome";
        EXPECT_TRUE(asserts.Saw(c.message)) << "reported";
        // Sixty steps of 0.02 make 1.2 seconds, while falling the 0.75 from height 1 to rest takes
        // about 0.4. The floor's top is at y = 0, so the probe rests at its radius, 0.25.
        for (int i = 0; i < 60; ++i) {
            fresh.Step(0.02f);
        }
        EXPECT_NEAR(probe.GetPosition().y, 0.25f, 0.03f) << "the world still works";
    }
}

TEST_F(PhysicsBadInputTest, ATouchConstraintWhoseColliderWasDestroyedReportsOnceAndStops) {
    Object& court = Make("court");
    court.AddComponent<BoxCollider>(Vec3(2, 2, 2)).SetTrigger(true);
    Object& held = Make("held");
    held.SetPosition({0, 0, 5});
    held.AddComponent<TouchConstraint>(court.GetComponent<Collider>());
    Frames(1);
    // The court box reaches 1 from the origin, so the object at z = 5 is brought to the nearest
    // point of its face, z = 1. This shows the constraint working before its collider goes.
    ASSERT_EQ(held.GetPosition(), Vec3(0, 0, 1));

    GetScene().Destroy(court);
    held.SetPosition({0, 0, 5});
    Frames(1);
    // Without a collider the constraint must leave the object where it was put.
    EXPECT_EQ(held.GetPosition(), Vec3(0, 0, 5));
    EXPECT_EQ(asserts.Messages().size(), 1u);
    Frames(3);
    EXPECT_EQ(asserts.Messages().size(), 1u) << "once, not every frame";
    EXPECT_EQ(held.GetComponent<TouchConstraint>()->GetCollider(), nullptr);
}

} // namespace
