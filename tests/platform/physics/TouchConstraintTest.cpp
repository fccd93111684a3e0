/*
 * Checks that a constrained object is put back inside a collider's volume at the end of a frame.
 * The fixture builds two trigger volumes far apart, and each test places an object, runs frames
 * and compares its position with the nearest point inside. The tests also cover the order against
 * late updates, switching the constraint off or to another collider, and a moving body.
 */
#include "platform/physics/TouchConstraint.h"

#include "PhysicsFixture.h"

using namespace Platform;

namespace {

// A court volume like the game's: x in [-4.5, 4.5], y in [0, 6], z in [-10, 10].
class PhysicsTouchConstraintTest : public Support::PhysicsFixture {
protected:
    void SetUp() override {
        Object& court = Make("court");
        courtVolume = &court.AddComponent<BoxCollider>(Vec3(9, 6, 20), Vec3(0, 3, 0));
        // As a trigger the volume does not stop bodies at its faces, so only the constraint keeps
        // the ball in.
        courtVolume->SetTrigger(true);
        Object& pen = Make("pen");
        pen.SetPosition({20, 0, 0});
        // This volume spans x from 19 to 21, y from 0 to 2 and z from -1 to 1.
        penVolume = &pen.AddComponent<BoxCollider>(Vec3(2, 2, 2), Vec3(0, 1, 0));
        penVolume->SetTrigger(true);
    }

    Object& MakeHeld(Vec3 position, Collider* collider) {
        Object& object = Make("held");
        object.SetPosition(position);
        object.AddComponent<TouchConstraint>(collider);
        return object;
    }

    Collider* courtVolume = nullptr;
    Collider* penVolume = nullptr;
};

// Moves its object somewhere after every frame update, as a late tween would.
struct LateMover final : Component {
    Vec3 to{0.0f};
    void OnLateFrame() override { GetObject().SetPosition(to); }
};

TEST_F(PhysicsTouchConstraintTest, AnObjectOutsideIsPutOnTheNearestPointInside) {
    struct Case {
        Vec3 from;
        Vec3 expected;
    };
    // Each axis is limited on its own: (-7, 8, -15) becomes (-4.5, 6, -10). Points inside or
    // exactly on a corner must stay as they are.
    const Case cases[] = {
        {{6, 1, 0}, {4.5f, 1, 0}}, {{0, 1, 12}, {0, 1, 10}}, {{-7, 8, -15}, {-4.5f, 6, -10}},
        {{0, -1, 0}, {0, 0, 0}},   {{1, 2, 3}, {1, 2, 3}},   {{4.5f, 0, -10}, {4.5f, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z);
        Object& held = MakeHeld(c.from, courtVolume);
        Frames(1);
        EXPECT_EQ(held.GetPosition(), c.expected);
        GetScene().Destroy(held);
    }
}

TEST_F(PhysicsTouchConstraintTest, ItActsAfterTheLateUpdate) {
    Object& held = MakeHeld({0, 1, 0}, courtVolume);
    // The mover is added after the constraint and writes z = 30 in the late update, so the result
    // is 10 only if the constraint acts later still.
    held.AddComponent<LateMover>().to = {0, 1, 30};
    Frames(1);
    EXPECT_EQ(held.GetPosition(), Vec3(0, 1, 10));
}

TEST_F(PhysicsTouchConstraintTest, ItCanBeSwitchedOffAndPointedElsewhere) {
    Object& held = MakeHeld({0, 1, 30}, nullptr);
    auto& constraint = *held.GetComponent<TouchConstraint>();
    Frames(1);
    EXPECT_EQ(held.GetPosition(), Vec3(0, 1, 30)) << "no collider, no constraint";

    constraint.SetCollider(courtVolume);
    constraint.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(held.GetPosition(), Vec3(0, 1, 30)) << "disabled";

    constraint.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(held.GetPosition(), Vec3(0, 1, 10));

    constraint.SetCollider(penVolume);
    Frames(1);
    // Starting from (0, 1, 10), x goes up to the pen's near face at 19 and z down to 1, while y =
    // 1 is already inside.
    EXPECT_EQ(held.GetPosition(), Vec3(19, 1, 1));
    EXPECT_EQ(constraint.GetCollider(), penVolume);
}

TEST_F(PhysicsTouchConstraintTest, ABallThatFliesOutComesBackAndKeepsItsVelocity) {
    RigidBodyDef weightless;
    weightless.useGravity = false;
    Ball ball = MakeBall({0, 1, 0}, 0.25f, {}, weightless);
    ball.object->AddComponent<TouchConstraint>(courtVolume);
    ball.body->SetVelocity({20, 0, 0});
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        Vec3 position = ball.object->GetPosition();
        // The closest point to a position inside the volume is that position, so equality means
        // the ball is inside.
        ASSERT_EQ(courtVolume->ClosestPoint(position), position) << "frame " << i;
    }
    // The ball reaches the face after about 0.23 s and is then put back after each frame. The
    // centre is limited, not the surface, so it stops at 4.5 and not one radius earlier.
    EXPECT_EQ(ball.object->GetPosition().x, 4.5f);
    EXPECT_NEAR(ball.body->GetVelocity().x, 20.0f, 1e-3f);
}

} // namespace
