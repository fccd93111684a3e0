/*
 * Checks rigid bodies through whole simulation steps: bouncing, forces, step length, kinematic and
 * sleeping states, damping, scale, joints, continuous collision, and how bodies and colliders
 * enter and leave the world. A test sets up objects, steps the engine and compares positions and
 * velocities with values worked out by hand, within a tolerance for the solver. Tests that loop
 * over cases or settings mostly build a new Engine for each, so no body, clock setting or leftover
 * speed carries over. The others share the fixture's world, where the order of steps and changes
 * is part of what is tested.
 */
#include "ContactLog.h"
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

class PhysicsBodyTest : public Support::PhysicsFixture {};

constexpr float Gravity = 9.81f;

// Records the body's vertical speed at every fixed step, before the physics step runs.
struct VelocityProbe final : Component {
    RigidBody* body = nullptr;
    std::vector<float> vy;
    // Sample n is the speed after n physics steps, so the difference between two neighbours is
    // what a single step added.
    void OnFixedStep() override { vy.push_back(body->GetVelocity().y); }
};

TEST_F(PhysicsBodyTest, ADroppedBallReboundsToTheHeightItsMaterialsGive) {
    struct Case {
        float ballBounce;
        MaterialCombine ballCombine;
        float floorBounce;
        float expectedBounce; // combined coefficient
    };
    // The floor leaves its combine mode at the default, so the rows with Maximum, Minimum and
    // Multiply also check that the ball's mode wins. Bounces of 1 and 0 give 0.5 by Average but 1
    // by Maximum.
    const Case cases[] = {
        {0.0f, MaterialCombine::Average, 0.0f, 0.0f}, {0.5f, MaterialCombine::Average, 0.5f, 0.5f},
        {0.8f, MaterialCombine::Average, 0.8f, 0.8f}, {1.0f, MaterialCombine::Average, 1.0f, 1.0f},
        {1.0f, MaterialCombine::Average, 0.0f, 0.5f}, {1.0f, MaterialCombine::Maximum, 0.0f, 1.0f},
        {1.0f, MaterialCombine::Minimum, 0.4f, 0.4f}, {0.8f, MaterialCombine::Multiply, 0.5f, 0.4f},
    };
    constexpr float Radius = 0.25f;
    constexpr float DropHeight = 2.0f; // of the ball's bottom above the floor
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ballBounce << " floor " << c.floorBounce);
        Engine fresh;
        PhysicMaterial floorMaterial{c.floorBounce, 0.6f};
        Object& floor = fresh.GetScene().CreateObject("floor");
        // The floor is 1 thick, so its centre at -0.5 puts the top at y = 0 and heights can be
        // read straight from y.
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(40, 1, 40)).SetMaterial(floorMaterial);
        Object& ball = fresh.GetScene().CreateObject("ball");
        ball.SetPosition({0, DropHeight + Radius, 0});
        ball.AddComponent<SphereCollider>(Radius).SetMaterial({c.ballBounce, 0.6f, c.ballCombine});
        auto& body = ball.AddComponent<RigidBody>();
        auto& log = ball.AddComponent<Support::ContactLog>();

        float apex = 0.0f;
        bool rising = false;
        for (int step = 0; step < 200; ++step) {
            fresh.Step(fresh.time.fixedDeltaTime);
            // Heights count only after the first touch, or the drop height itself would be taken
            // for the rebound.
            if (log.contacts.empty()) {
                continue;
            }
            apex = std::max(apex, ball.GetPosition().y - Radius);
            // Once set, this stays set: the first downward speed after a real rise marks the top
            // of the rebound. A ball that does not bounce never sets it and runs through all 200
            // steps.
            rising = rising || body.GetVelocity().y > 0.1f;
            if (rising && body.GetVelocity().y < 0.0f) {
                break;
            }
        }
        // The rebound speed is the coefficient times the impact speed, and height goes with the
        // square of speed: 0.5 from 2 m gives 0.25 * 2 = 0.5 m. The tolerance there is 0.05 + 0.04
        // = 0.09 m.
        float expected = c.expectedBounce * c.expectedBounce * DropHeight;
        EXPECT_NEAR(apex, expected, 0.05f + 0.08f * expected);
    }
}

TEST_F(PhysicsBodyTest, AForceChangesVelocityByForceOverMassTimesTheStepOnce) {
    struct Case {
        float mass;
        Vec3 force;
        float step;
    };
    const Case cases[] = {
        {1.0f, {10, 0, 0}, 0.02f},
        {2.0f, {-250, 0, -2000}, 0.02f}, // a racket strike
        {0.5f, {0, 100, 0}, 0.01f},
        {3.0f, {400, -100, 300}, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        Engine fresh;
        fresh.time.fixedDeltaTime = c.step;
        Object& object = fresh.GetScene().CreateObject("body");
        object.AddComponent<SphereCollider>(0.25f);
        RigidBodyDef def;
        def.mass = c.mass;
        def.useGravity = false;
        auto& body = object.AddComponent<RigidBody>(def);
        body.SetVelocity({1, 2, 3});
        // Two halves make up the whole force, which shows that forces add up until the step
        // instead of replacing each other.
        body.AddForce(c.force * 0.5f);
        body.AddForce(c.force * 0.5f);
        EXPECT_EQ(body.GetVelocity(), Vec3(1, 2, 3)) << "a force waits for the step";
        fresh.Step(c.step);
        // For the second row, x changes by -250 / 2 * 0.02 = -2.5, from 1 to -1.5, and z by -20,
        // from 3 to -17.
        Vec3 expected = Vec3(1, 2, 3) + c.force / c.mass * c.step;
        Vec3 after = body.GetVelocity();
        EXPECT_NEAR(after.x, expected.x, 1e-3f);
        EXPECT_NEAR(after.y, expected.y, 1e-3f);
        EXPECT_NEAR(after.z, expected.z, 1e-3f);
        // No force is added before this step, so any further change of velocity would mean that
        // the old one was still applied.
        fresh.Step(c.step);
        EXPECT_NEAR(glm::length(body.GetVelocity() - after), 0.0f, 1e-4f) << "the force lasts one step";
    }
}

TEST_F(PhysicsBodyTest, TheNextStepLastsTheNewFixedStep) {
    const float steps[] = {0.02f, 0.01f, 0.004f, 1.0f / 30.0f};
    for (float step : steps) {
        SCOPED_TRACE(step);
        Engine fresh;
        Object& object = fresh.GetScene().CreateObject("ball");
        // High enough to stay in free fall for the whole test, so gravity alone changes the speed.
        object.SetPosition({0, 100, 0});
        object.AddComponent<SphereCollider>(0.25f);
        auto& body = object.AddComponent<RigidBody>();
        auto& probe = object.AddComponent<VelocityProbe>();
        probe.body = &body;
        for (int i = 0; i < 3; ++i) {
            fresh.Step(fresh.time.fixedDeltaTime);
        }
        fresh.time.fixedDeltaTime = step;
        for (int i = 0; i < 3; ++i) {
            fresh.Step(step);
        }
        ASSERT_GE(probe.vy.size(), 6u);
        // Both samples come from the steps before the change, when the step was still the default
        // 0.02 s: 9.81 * 0.02 = 0.196 m/s each.
        EXPECT_NEAR(probe.vy[2] - probe.vy[1], -Gravity * 0.02f, 1e-4f);
        // The probe runs before the physics, so the last step's own change is not recorded. With
        // six samples this pair spans the fifth step, the second of the new length; at 0.01 s it
        // must add -0.098 m/s.
        float last = probe.vy.back() - probe.vy[probe.vy.size() - 2];
        EXPECT_NEAR(last, -Gravity * step, 1e-4f);
    }
}

TEST_F(PhysicsBodyTest, AKinematicBodyHoldsItsPoseAndCarriesWhatRestsOnIt) {
    MakeFloor();
    Object& platform = Make("platform");
    platform.SetPosition({0, 1, 0});
    platform.AddComponent<BoxCollider>(Vec3(2, 0.2f, 2));
    RigidBodyDef kinematic;
    kinematic.isKinematic = true;
    platform.AddComponent<RigidBody>(kinematic);
    Ball ball = MakeBall({0, 1.5f, 0});

    StepSeconds(1.0f);
    EXPECT_EQ(platform.GetPosition(), Vec3(0, 1, 0));
    // The platform is 0.2 thick, so its top is at 1.1 and the ball's centre rests one radius
    // higher.
    EXPECT_NEAR(ball.object->GetPosition().y, 1.1f + 0.25f, 0.03f);

    // Fifty moves of 0.02 make 1 m in one second. Each move gets its own step, so the platform
    // pushes the ball up gently; a single jump of 1 m would test something else.
    for (int i = 0; i < 50; ++i) {
        platform.SetPosition(platform.GetPosition() + Vec3(0, 0.02f, 0));
        Steps(1);
    }
    EXPECT_NEAR(platform.GetPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(ball.object->GetPosition().y, 2.1f + 0.25f, 0.05f) << "lifted with the platform";

    platform.SetPosition({10, 2, 0});
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.03f) << "fell once the platform left";
}

TEST_F(PhysicsBodyTest, MovingTheObjectOfADynamicBodyTeleportsItKeepingItsVelocity) {
    Ball ball = MakeBall({0, 50, 0});
    Steps(10);
    float speed = ball.body->GetVelocity().y;
    // Ten steps of 0.02 s are 0.2 s of fall, about -1.96 m/s.
    EXPECT_NEAR(speed, -Gravity * 0.2f, 1e-3f);
    ball.object->SetPosition({5, 10, -2});
    Steps(1);
    Vec3 position = ball.object->GetPosition();
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(position.z, -2.0f, 1e-4f);
    // The step adds gravity to the speed first and then moves the body with the new speed: -1.962
    // - 0.196 = -2.158 m/s, so y drops by 0.043 from 10.
    EXPECT_NEAR(position.y, 10.0f + (speed - Gravity * 0.02f) * 0.02f, 1e-3f);
    EXPECT_NEAR(ball.body->GetVelocity().y, speed - Gravity * 0.02f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ASleepingBodyWakesWhenItIsGivenAVelocityOrAForce) {
    MakeFloor();
    Ball ball = MakeBall({0, 0.3f, 0});
    StepSeconds(4.0f);
    ASSERT_TRUE(ball.body->IsSleeping());
    // At 5 m/s the ball rises about 1 - 0.2 = 0.8 m in 0.2 s, from its rest height of 0.25 to well
    // over 0.6. A body left asleep would stay at 0.25.
    ball.body->SetVelocity({0, 5, 0});
    StepSeconds(0.2f);
    EXPECT_GT(ball.object->GetPosition().y, 0.6f);

    // Time to come down, settle and fall asleep again, so that the force is also tried on a
    // sleeping body.
    StepSeconds(5.0f);
    ASSERT_TRUE(ball.body->IsSleeping());
    ball.body->AddForce({0, 1000, 0});
    StepSeconds(0.2f);
    EXPECT_GT(ball.object->GetPosition().y, 0.6f);
}

TEST_F(PhysicsBodyTest, SwitchingToKinematicFreezesTheBodyAndBackLetsItFly) {
    Ball ball = MakeBall({0, 10, 0});
    ball.body->SetVelocity({3, 0, -7});
    Steps(5);
    Vec3 frozenAt = ball.object->GetPosition();
    // Must be read before the switch, because a body made kinematic reports zero velocity and does
    // not get the old one back by itself.
    Vec3 saved = ball.body->GetVelocity();
    ball.body->SetKinematic(true);
    StepSeconds(1.0f);
    EXPECT_EQ(ball.object->GetPosition(), frozenAt);
    EXPECT_EQ(ball.body->GetVelocity(), Vec3(0.0f));

    ball.body->SetKinematic(false);
    ball.body->SetVelocity(saved);
    Steps(1);
    Vec3 moved = ball.object->GetPosition() - frozenAt;
    // One step at the saved velocity: 3 * 0.02 = 0.06 in x and -7 * 0.02 = -0.14 in z. Height is
    // left out because gravity changes it too.
    EXPECT_NEAR(moved.x, saved.x * 0.02f, 1e-3f);
    EXPECT_NEAR(moved.z, saved.z * 0.02f, 1e-3f);
}

TEST_F(PhysicsBodyTest, DampingTakesItsFractionOfTheSpeedEachSecond) {
    const float dampings[] = {0.0f, 0.25f, 0.5f, 0.9f};
    for (float damping : dampings) {
        SCOPED_TRACE(damping);
        Engine fresh;
        Object& object = fresh.GetScene().CreateObject("body");
        object.AddComponent<SphereCollider>(0.25f);
        RigidBodyDef def;
        def.useGravity = false;
        def.linearDamping = damping;
        auto& body = object.AddComponent<RigidBody>(def);
        body.SetVelocity({10, 0, 0});
        for (int i = 0; i < 50; ++i) {
            fresh.Step(0.02f);
        }
        // Fifty steps make one second, so a damping of 0.25 leaves 7.5 and 0.9 leaves 1. The loss
        // has to compound to exactly that: simply cutting 0.9 * 0.02 of the speed at each step
        // would leave about 4.
        EXPECT_NEAR(body.GetVelocity().x, 10.0f * (1.0f - damping), 0.02f);
        EXPECT_EQ(object.GetPosition().y, 0.0f) << "no gravity";
    }
}

TEST_F(PhysicsBodyTest, TheObjectsScaleSizesItsShape) {
    MakeFloor();
    Ball ball = MakeBall({0, 2, 0}, 0.25f);
    ball.object->SetLocalScale(Vec3(2.0f));
    StepSeconds(2.0f);
    // The radius of 0.25 is doubled by the scale, so the centre rests at 0.5.
    EXPECT_NEAR(ball.object->GetPosition().y, 0.5f, 0.02f);
    // Swelling in place, as the bomb does before it explodes.
    for (int i = 0; i < 10; ++i) {
        // The scale grows from 2.1 to 3.0 with a step after each change, so the floor pushes the
        // ball up bit by bit to its final radius of 0.75.
        ball.object->SetLocalScale(Vec3(2.0f + 0.1f * static_cast<float>(i + 1)));
        Steps(1);
    }
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.75f, 0.02f);
}

TEST_F(PhysicsBodyTest, ABodyAddedAtRunTimeFallsAndAfterRemovalItsColliderStaysStatic) {
    MakeFloor();
    Object& racket = Make("racket");
    racket.SetPosition({0, 2, 0});
    auto& collider = racket.AddComponent<BoxCollider>(Vec3(1, 0.1f, 1));
    StepSeconds(1.0f);
    EXPECT_EQ(racket.GetPosition(), Vec3(0, 2, 0)) << "a collider alone is static";

    // The collider is already in the world as a static one; the new body has to take it over.
    auto& body = racket.AddComponent<RigidBody>();
    body.SetMass(2.0f);
    EXPECT_EQ(collider.GetAttachedBody(), &body);
    StepSeconds(1.5f);
    // The box is 0.1 thick, so lying flat its centre is half of that above the floor.
    EXPECT_NEAR(racket.GetPosition().y, 0.05f, 0.02f);

    // Switching the body off takes it out of the world but leaves the collider behind as a static
    // one, now without an attached body.
    body.SetEnabled(false);
    EXPECT_EQ(collider.GetAttachedBody(), nullptr);
    EXPECT_FALSE(body.IsInWorld());
    racket.SetPosition({0, 1, 0});
    Ball ball = MakeBall({0, 1.6f, 0});
    StepSeconds(1.0f);
    EXPECT_NEAR(racket.GetPosition().y, 1.0f, 1e-5f) << "no body: nothing moves it";
    // The racket's top is at 1.05 and the ball rests on it, while the racket itself must not sink
    // under the load.
    EXPECT_NEAR(ball.object->GetPosition().y, 1.05f + 0.25f, 0.03f) << "still solid";
}

// The racket's part in a knock-out: a trigger in the hand, thrown out with a body, broken on its
// first landing and put back in the hand with no size, then thrown again at the next knock-out.
struct Racket final : Component {
    Object* hand = nullptr;
    Object* court = nullptr;
    bool broke = false;
    int breaks = 0;

    void Jump() {
        broke = false;
        Object& racket = GetObject();
        racket.SetParent(court);
        // The first throw adds the body; later ones switch the same body on again, so the racket
        // never carries two.
        if (RigidBody* body = racket.GetComponent<RigidBody>()) {
            body->SetEnabled(true);
        } else {
            racket.AddComponent<RigidBody>().SetMass(2.0f);
        }
        racket.GetComponent<Collider>()->SetTrigger(false);
    }
    void OnContact(const Contact& contact) override {
        // Trigger touches, contacts above y = 3 and further contacts after the break are ignored,
        // so one throw counts one break.
        if (contact.trigger || broke || GetObject().GetPosition().y > 3.0f) {
            return;
        }
        // Set before the changes below, so that another contact of the same landing returns at the
        // check above.
        broke = true;
        ++breaks;
        GetObject().GetComponent<Collider>()->SetTrigger(true);
        GetObject().GetComponent<RigidBody>()->SetEnabled(false);
        GetObject().SetLocalScale(Vec3(0.0f));
        GetObject().SetParent(hand, false);
        // Comes after the new parent is set, because the position is relative to it: zero is the
        // hand itself.
        GetObject().SetLocalPosition(Vec3(0.0f));
    }
};

TEST_F(PhysicsBodyTest, TheRacketFallsBreaksOnceReturnsToTheHandAndFallsAgain) {
    MakeFloor();
    Object& court = Make("court");
    Object& hand = Make("hand");
    hand.SetPosition({0, 1.5f, 0});
    Object& object = Make("racket", &hand);
    object.AddComponent<BoxCollider>(Vec3(0.3f, 0.05f, 0.6f)).SetTrigger(true);
    auto& racket = object.AddComponent<Racket>();
    racket.hand = &hand;
    racket.court = &court;

    // Only the parent is moved, so the ray below can find the racket only if the collider follows
    // its parent's transform.
    hand.SetPosition({2, 1.5f, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({2, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::AllLayers, &hit));
    EXPECT_EQ(hit.object, &object) << "the trigger in the hand follows it";
    EXPECT_EQ(World().BodyCount(), 0u);

    // The first round adds the body and the second reuses it, going through the return to the hand
    // in between.
    for (int knockOut = 1; knockOut <= 2; ++knockOut) {
        SCOPED_TRACE(knockOut);
        racket.Jump();
        EXPECT_EQ(World().BodyCount(), 1u);
        StepSeconds(1.5f);
        EXPECT_EQ(racket.breaks, knockOut);
        EXPECT_EQ(object.GetParent(), &hand);
        EXPECT_EQ(World().BodyCount(), 0u);
        // The collider that remains is the floor's; a collider scaled to zero is taken out until
        // its object has a size again.
        EXPECT_EQ(World().ColliderCount(), 1u) << "no size, out of the simulation";
        // The character's recovery gives it its size back.
        object.SetLocalScale(Vec3(1.0f));
        hand.SetPosition({-2, 2.0f, 0});
        Steps(1);
        EXPECT_EQ(World().ColliderCount(), 2u);
    }
}

TEST_F(PhysicsBodyTest, ABodyOfTwoCollidersTurnsAboutTheirMiddleAndNamesEachOne) {
    Object& dumbbell = Make("dumbbell");
    dumbbell.SetPosition({0, 5, 0});
    auto& near = dumbbell.AddComponent<SphereCollider>(0.25f);
    auto& far = dumbbell.AddComponent<SphereCollider>(0.25f, Vec3(2, 0, 0));
    RigidBodyDef weightless;
    weightless.useGravity = false;
    // Without damping the spin keeps its rate, so one second is exactly half a turn.
    weightless.angularDamping = 0.0f;
    auto& body = dumbbell.AddComponent<RigidBody>(weightless);
    Steps(1);
    // Two equal spheres at x = 0 and x = 2 balance at x = 1, not at the object's origin.
    Vec3 middle = body.GetWorldCenterOfMass();
    EXPECT_NEAR(glm::length(middle - Vec3(1, 5, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(near.GetAttachedBody(), &body);
    EXPECT_EQ(far.GetAttachedBody(), &body);

    body.SetAngularVelocity({0, glm::pi<float>(), 0}); // half a turn a second
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::length(body.GetWorldCenterOfMass() - middle), 0.0f, 1e-3f);
    // Half a turn about the middle at x = 1 carries the origin, and the near sphere with it, from
    // x = 0 to x = 2. The far sphere arrives at x = 0, where the next ray looks for it.
    EXPECT_NEAR(glm::length(dumbbell.GetPosition() - Vec3(2, 5, 0)), 0.0f, 0.01f) << "swapped ends";
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::AllLayers, &hit));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(World().Raycast({2, 10, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::AllLayers, &hit));
    EXPECT_EQ(hit.collider, &near);
}

TEST_F(PhysicsBodyTest, ANewGravityReachesBodiesThatAreAsleep) {
    MakeFloor();
    Ball ball = MakeBall({0, 0.3f, 0});
    StepSeconds(4.0f);
    ASSERT_TRUE(ball.body->IsSleeping());
    World().SetGravity({0, 9.81f, 0});
    // The gravity is changed while the body sleeps, and the body is then woken by hand. Upward
    // gravity lifts it by about 9.81 * 0.25 / 2 = 1.2 m in half a second.
    ball.body->WakeUp();
    StepSeconds(0.5f);
    EXPECT_GT(ball.object->GetPosition().y, 1.0f);
}

TEST_F(PhysicsBodyTest, AnObjectSwitchedOffLeavesTheSimulationAndReturnsWhereItWas) {
    MakeFloor();
    Ball ball = MakeBall({0, 3, 0});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    Steps(10);
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(World().ColliderCount(), 2u);

    // Back in its pool.
    ball.object->SetActive(false);
    EXPECT_EQ(World().BodyCount(), 0u);
    // What is left is the floor's collider.
    EXPECT_EQ(World().ColliderCount(), 1u);
    StepSeconds(1.0f);

    // Spawned again somewhere else.
    ball.object->SetPosition({2, 1, 0});
    // Position and velocity are set while the object is out of the world, and the body must start
    // from them when it comes back.
    ball.body->SetVelocity({0, 0, 0});
    ball.object->SetActive(true);
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(World().ColliderCount(), 2u);
    Steps(1);
    EXPECT_NEAR(ball.object->GetPosition().x, 2.0f, 1e-4f);
    // One step from rest drops the ball by only 0.004 m. A larger gap would mean that it kept an
    // old speed or place.
    EXPECT_NEAR(ball.object->GetPosition().y, 1.0f, 0.01f);
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.02f);
    // Before it was switched off the ball had fallen only about 0.2 m from y = 3, so the one
    // ground contact is the landing after its return.
    EXPECT_EQ(log.CountWith("ground"), 1);

    GetScene().Destroy(*ball.object);
    // The counts are read after a full frame, since destroying an object need not take effect at
    // once.
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 1u);
}

TEST_F(PhysicsBodyTest, AJointHoldsItsAnchorTogetherAndKeepsItsLimits) {
    struct Case {
        JointKind kind;
        float lower; // hinge limits, degrees; ignored by the cone
        float upper;
        float widestSwing; // degrees below the start the swing may reach, overshooting the limit a little
    };
    const Case cases[] = {
        {JointKind::Hinge, -180.0f, 180.0f, 180.0f},
        {JointKind::Hinge, -10.0f, 10.0f, 12.0f},
        {JointKind::ConeTwist, 0.0f, 0.0f, 52.0f}, // the default 45 degree swing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Engine fresh;
        // A limb 1 m long hanging from a pivot at its inner end, starting level with it.
        Object& limb = fresh.GetScene().CreateObject("limb");
        limb.SetPosition({0.5f, 5, 0});
        limb.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleAxis::X);
        limb.AddComponent<RigidBody>();
        JointDef def;
        def.kind = c.kind;
        // In the limb's own space this is its inner end, which starts in the world at 0.5 - 0.5 =
        // 0, on the pivot.
        def.anchor = {-0.5f, 0, 0};
        // The hinge turns about z, so the limb swings down in the x-y plane; the cone's axis runs
        // along the limb.
        def.axis = c.kind == JointKind::Hinge ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        def.lowerAngle = c.lower;
        def.upperAngle = c.upper;
        auto& joint = limb.AddComponent<Joint>(def);
        const Vec3 pivot{0, 5, 0};
        float lowest = 5.0f;
        for (int i = 0; i < 100; ++i) {
            fresh.Step(0.02f);
            ASSERT_LT(glm::length(limb.TransformPoint(def.anchor) - pivot), 0.03f) << "step " << i;
            // Follows the free end, 1 m from the pivot, and keeps its lowest point over the whole
            // swing.
            lowest = std::min(lowest, limb.TransformPoint({0.5f, 0, 0}).y);
        }
        EXPECT_TRUE(joint.IsInWorld());
        // With an arm of 1 m the drop is the sine of the angle: 0.17 m is about 10 degrees. The
        // clamp keeps asin in its range when the joint gives a little and the drop passes 1.
        float swing = glm::degrees(std::asin(std::clamp(5.0f - lowest, 0.0f, 1.0f)));
        EXPECT_LE(swing, c.widestSwing);
        // The arcsine never exceeds 90 degrees, so the free hinge is held to more than 85. The
        // limited hinge has to pass 7.
        EXPECT_GT(swing, std::min(c.widestSwing, 90.0f) - 5.0f) << "it did swing";
    }
}

TEST_F(PhysicsBodyTest, AJointBetweenTwoBodiesKeepsTheirAnchorsTogether) {
    Object& upper = Make("upper");
    upper.SetPosition({0, 5, 0});
    upper.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleAxis::X);
    RigidBodyDef fixed;
    // The upper body is kinematic, so it hangs in place and only the lower one moves.
    fixed.isKinematic = true;
    auto& upperBody = upper.AddComponent<RigidBody>(fixed);
    Object& lower = Make("lower");
    lower.SetPosition({1, 5, 0});
    lower.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleAxis::X, Vec3(0.0f));
    lower.AddComponent<RigidBody>();
    JointDef def;
    def.kind = JointKind::ConeTwist;
    def.connectedBody = &upperBody;
    def.anchor = {-0.5f, 0, 0};
    def.swingSpan1 = 80.0f;
    def.swingSpan2 = 80.0f;
    lower.AddComponent<Joint>(def);
    // The meeting point in the upper body's space, taken before the first step while both anchors
    // still coincide: world (0.5, 5, 0) becomes (0.5, 0, 0).
    Vec3 anchorOnUpper = upper.InverseTransformPoint(lower.TransformPoint(def.anchor));
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        float gap = glm::length(lower.TransformPoint(def.anchor) - upper.TransformPoint(anchorOnUpper));
        ASSERT_LT(gap, 0.05f) << "step " << i;
    }
    EXPECT_LT(lower.GetPosition().y, 4.8f) << "it hangs down";
}

TEST_F(PhysicsBodyTest, ContinuousCollisionStopsAFastBallAtAThinWall) {
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous);
        Engine fresh;
        fresh.time.fixedDeltaTime = 0.02f;
        Object& wall = fresh.GetScene().CreateObject("wall");
        // The wall's faces at 0.99 and 1.01 lie between the ball's stops at x = 0 and x = 2, and
        // with a radius of 0.05 the ball touches the wall at neither.
        wall.SetPosition({1, 0, 0});
        wall.AddComponent<BoxCollider>(Vec3(0.02f, 4, 4));
        Object& ball = fresh.GetScene().CreateObject("ball");
        ball.AddComponent<SphereCollider>(0.05f);
        RigidBodyDef def;
        def.useGravity = false;
        def.continuousCollision = continuous;
        ball.AddComponent<RigidBody>(def).SetVelocity({100, 0, 0});
        for (int i = 0; i < 10; ++i) {
            fresh.Step(0.02f);
        }
        // Without the sweep the 2 m steps jump the wall: that shows the case needs it.
        EXPECT_EQ(ball.GetPosition().x < 1.0f, continuous);
    }
}

} // namespace
