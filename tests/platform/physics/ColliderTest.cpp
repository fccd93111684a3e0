/*
 * Checks colliders from both sides: what they answer directly, and how the simulation treats their
 * shape, scale, material and pose. The closest-point, friction and size tests run a table of
 * cases, each on its own Engine, so no bodies or contacts carry over from one case to the next.
 * The other tests use the fixture's engine through Make, MakeFloor and MakeBall, and step it
 * between changes, because a change reaches the simulation with a step. Resting heights are the
 * usual evidence: a ball settles one radius above whatever holds it up.
 */
#include "ContactLog.h"
#include "PhysicsFixture.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/VectorExpect.h"

#include <functional>
#include <memory>

using namespace Platform;

namespace {

class PhysicsColliderTest : public Support::PhysicsFixture {};

using Support::ExpectNear;

TEST_F(PhysicsColliderTest, TheClosestPointFollowsTheShapeAndTheObjectsPose) {
    // Every shape sits on an object at (10, 0, 0) turned +90 about y (local +z points to world +x)
    // and scaled 2 on its local x.
    struct Case {
        const char* name;
        std::function<Collider&(Object&)> add;
        Vec3 query;
        Vec3 expected;
    };
    // With this turn and scale, a (1, 1, 4) box covers 2 either way on world x, 0.5 on y and 1 on
    // z, around (10, 0, 0). That gives x = 12 beyond a face and (12, 0.5, 1) off a corner. A local
    // offset of 3 on z moves the centre to x = 13, so its unit box ends at 13.5. The capsule's
    // radius takes the larger scale across its axis, 0.5 * 2 = 1, while its length along z stays
    // 4, so its cap ends at x = 12.
    const Case cases[] = {
        {"box: beyond a face",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(Vec3(1, 1, 4)); },
         {20, 0, 0},
         {12, 0, 0}},
        {"box: beyond the scaled side",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(Vec3(1, 1, 4)); },
         {10, 0, -5},
         {10, 0, -1}},
        {"box: off a corner",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(Vec3(1, 1, 4)); },
         {15, 3, 5},
         {12, 0.5f, 1}},
        {"box: inside is the point itself",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(Vec3(1, 1, 4)); },
         {11.3f, 0.2f, -0.7f},
         {11.3f, 0.2f, -0.7f}},
        {"box: off its centre",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(Vec3(1, 1, 1), Vec3(0, 0, 3)); },
         {20, 0, 0},
         {13.5f, 0, 0}},
        {"sphere: the largest scale sets the radius",
         [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(1.0f); },
         {10, 5, 0},
         {10, 2, 0}},
        {"capsule: beside the core",
         [](Object& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 4.0f, CapsuleAxis::Z); },
         {11, 3, 0},
         {11, 1, 0}},
        {"capsule: past a cap",
         [](Object& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 4.0f, CapsuleAxis::Z); },
         {20, 0, 0},
         {12, 0, 0}},
        {"box set: the nearer box",
         [](Object& o) -> Collider& {
             // Each box is a centre and a full size. The second one is centred at world x = 14 and
             // ends at 14.5, nearer to the query than the first one's face at 10.5.
             return o.AddComponent<BoxSetCollider>(
                 std::vector<BoxSetCollider::Box>{{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 4}, {1, 1, 1}}});
         },
         {16, 0, 0},
         {14.5f, 0, 0}},
        {"box set: inside the far box",
         [](Object& o) -> Collider& {
             // The second box spans x from 13.5 to 14.5, so the query is inside it though outside
             // the first. Stopping at the first box would give a point on that box's face instead.
             return o.AddComponent<BoxSetCollider>(
                 std::vector<BoxSetCollider::Box>{{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 4}, {1, 1, 1}}});
         },
         {14.2f, 0.1f, 0.3f},
         {14.2f, 0.1f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is never stepped here, so ClosestPoint has to answer from the object's pose
        // and scale without waiting for the simulation.
        Engine fresh;
        Object& object = fresh.GetScene().CreateObject("shape");
        object.SetPosition({10, 0, 0});
        object.SetEulerAngles({0, 90, 0});
        object.SetLocalScale({2, 1, 1});
        Collider& collider = c.add(object);
        Vec3 closest = collider.ClosestPoint(c.query);
        ExpectNear(closest, c.expected);
        // Equal query and expectation marks the inside cases. These must return the query exactly,
        // so a trip into local space and back that only lands close would fail here.
        if (c.query == c.expected) {
            EXPECT_EQ(closest, c.query) << "exactly the same point";
        }
    }
}

// Follows one shelf through three states: present, scaled to zero, and restored at another place.
// The ball's resting height shows whether the shelf is solid, and ColliderCount shows whether the
// world still holds it.
TEST_F(PhysicsColliderTest, ShrunkToNothingAColliderLeavesTheSimulationAndComesBack) {
    MakeFloor();
    Object& shelf = Make("shelf");
    shelf.SetPosition({0, 1, 0});
    shelf.AddComponent<BoxCollider>(Vec3(2, 0.1f, 2));
    Ball ball = MakeBall({0, 1.5f, 0});
    StepSeconds(1.0f);
    // The shelf's top is at 1 + 0.05 and the ball's radius is 0.25, so it rests at 1.3. This is an
    // assertion because the later fall proves nothing unless the shelf held the ball first.
    ASSERT_NEAR(ball.object->GetPosition().y, 1.3f, 0.03f);
    EXPECT_EQ(World().ColliderCount(), 3u);

    shelf.SetLocalScale(Vec3(0.0f));
    StepSeconds(1.0f);
    // With the shelf gone the ball drops to the floor at y = 0 and rests at its radius. The count
    // falls from 3 to 2: floor and ball.
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.03f);
    EXPECT_EQ(World().ColliderCount(), 2u);

    // Scale and position change together before one step, so the shelf must come back at its new
    // place, not where it vanished. Its top is now 0.55, and the ball dropped above it rests at
    // 0.8.
    shelf.SetLocalScale(Vec3(1.0f));
    shelf.SetPosition({0, 0.5f, 3});
    ball.object->SetPosition({0, 1.5f, 3});
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.8f, 0.03f);
}

// Starts with a fully bouncy ball and floor and swaps the ball's material in mid-air, so the
// landing has to use the new values.
TEST_F(PhysicsColliderTest, SwappingTheMaterialChangesTheNextBounce) {
    MakeFloor({1.0f, 0.6f});
    Ball ball = MakeBall({0, 2.25f, 0}, 0.25f, {1.0f, 0.6f});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    // The ball has 2 m to fall, about 0.64 s, so after 0.3 s it is still in the air and has
    // touched nothing with the old material.
    StepSeconds(0.3f);
    // Minimum makes the ball's 0 win over the floor's 1. An average would leave 0.5 and the ball
    // would still bounce.
    ball.collider->SetMaterial({0.0f, 0.6f, MaterialCombine::Minimum});
    // Stops at the first contact so that the wait below is measured from the landing. The limit of
    // 100 steps keeps a contact that never comes from hanging the test.
    for (int i = 0; i < 100 && log.contacts.empty(); ++i) {
        Steps(1);
    }
    // Half a second after a full bounce the ball would be about 2 m up, so a height of 0.25 can't
    // be mistaken for one.
    StepSeconds(0.5f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.03f) << "landed dead instead of bouncing back up";
}

TEST_F(PhysicsColliderTest, FrictionDecidesHowFarASlidingBoxGoes) {
    struct Case {
        float floorFriction;
        float boxFriction;
        MaterialCombine boxCombine;
        float combined;
    };
    // The last number is the friction the pair should end up with: the average of 0 and 0.6 is
    // 0.3, the minimum of 0.3 and 0.9 is 0.3, the maximum of 0 and 0.6 is 0.6. The floor keeps its
    // default combine mode, so the mode set on the box must decide.
    const Case cases[] = {
        {0.0f, 0.0f, MaterialCombine::Average, 0.0f}, {0.6f, 0.6f, MaterialCombine::Average, 0.6f},
        {0.0f, 0.6f, MaterialCombine::Average, 0.3f}, {0.3f, 0.9f, MaterialCombine::Minimum, 0.3f},
        {0.0f, 0.6f, MaterialCombine::Maximum, 0.6f},
    };
    constexpr float Speed = 4.0f;
    constexpr float Seconds = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combined);
        Engine fresh;
        Object& floor = fresh.GetScene().CreateObject("floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(40, 1, 40)).SetMaterial({0.0f, c.floorFriction});
        Object& box = fresh.GetScene().CreateObject("box");
        // The box's bottom starts at y = 0, level with the floor's top, so no drop disturbs the
        // slide.
        box.SetPosition({0, 0.25f, 0});
        box.AddComponent<BoxCollider>(Vec3(0.5f))
            .SetMaterial({0.0f, c.boxFriction, MaterialCombine::Average, c.boxCombine});
        auto& body = box.AddComponent<RigidBody>();
        fresh.Step(0.02f);
        body.SetVelocity({Speed, 0, 0});
        for (int i = 0; i < static_cast<int>(Seconds / 0.02f); ++i) {
            fresh.Step(0.02f);
        }
        // Every case with friction stops within the time: v^2 / (2 mu g).
        float expected = c.combined > 0.0f ? Speed * Speed / (2.0f * c.combined * 9.81f) : Speed * Seconds;
        // At 4 m/s, friction 0.6 stops the box after about 1.36 m and 0.3 after about 2.72 m, in
        // 1.36 s at the longest. Without friction it covers 8 m and stays on the floor, which
        // reaches 20 m from the centre. The tolerance grows with the distance because stepping
        // errors add up.
        EXPECT_NEAR(box.GetPosition().x, expected, 0.05f + 0.05f * expected);
    }
}

TEST_F(PhysicsColliderTest, AStaticColliderFollowsItsObject) {
    Object& parent = Make("parent");
    Object& shelf = Make("shelf", &parent);
    shelf.SetLocalPosition({0, 1, 0});
    shelf.AddComponent<BoxCollider>(Vec3(2, 0.1f, 2));
    Ball ball = MakeBall({5, 1.5f, 0});
    // This step puts the shelf into the simulation at x = 0, so the parent's move below has to
    // update a collider already there.
    Steps(1);
    parent.SetPosition({5, 0, 0});
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 1.3f, 0.03f) << "caught by the shelf where its parent took it";
    EXPECT_TRUE(World().Raycast({5, 3, 0}, {0, -1, 0}, 5.0f, PhysicsWorld::AllLayers));
}

TEST_F(PhysicsColliderTest, TheSimulatedShapeHasTheSizeOfTheCollider) {
    // Half extents along the world axes, measured by rays from outside toward the centre.
    struct Case {
        const char* name;
        std::function<void(Object&)> add;
        Vec3 scale;
        Vec3 halfExtents;
    };
    // Boxes scale per axis: (1, 2, 3) by (2, 0.5, 1) has half extents (1, 0.5, 1.5). A sphere
    // takes the largest scale, 0.3 * 2 = 0.6. The scaled capsule takes 3 for its radius, giving
    // 0.75, and 2 for its length, giving a half length of 2.
    const Case cases[] = {
        {"box", [](Object& o) { o.AddComponent<BoxCollider>(Vec3(1, 2, 3)); }, {1, 1, 1}, {0.5f, 1, 1.5f}},
        {"scaled box",
         [](Object& o) { o.AddComponent<BoxCollider>(Vec3(1, 2, 3)); },
         {2, 0.5f, 1},
         {1, 0.5f, 1.5f}},
        {"debris chip",
         [](Object& o) { o.AddComponent<BoxCollider>(Vec3(0.02f)); },
         {1, 1, 1},
         {0.01f, 0.01f, 0.01f}},
        {"sphere", [](Object& o) { o.AddComponent<SphereCollider>(0.3f); }, {1, 2, 1}, {0.6f, 0.6f, 0.6f}},
        {"capsule on y",
         [](Object& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.0f, CapsuleAxis::Y); },
         {1, 1, 1},
         {0.25f, 1, 0.25f}},
        {"capsule on x",
         [](Object& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.0f, CapsuleAxis::X); },
         {1, 1, 1},
         {1, 0.25f, 0.25f}},
        {"capsule on z",
         [](Object& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.0f, CapsuleAxis::Z); },
         {1, 1, 1},
         {0.25f, 0.25f, 1}},
        {"scaled capsule",
         [](Object& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.0f, CapsuleAxis::Y); },
         {1, 2, 3},
         {0.75f, 2, 0.75f}},
        {"box set",
         [](Object& o) {
             // The second box reaches x = 1.5. Rays come only from the positive side, so the set's
             // shorter reach on negative x isn't measured.
             o.AddComponent<BoxSetCollider>(
                 std::vector<BoxSetCollider::Box>{{{0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 0.5f, 0.5f}}});
         },
         {1, 1, 1},
         {1.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Object& object = fresh.GetScene().CreateObject("shape");
        object.SetLocalScale(c.scale);
        c.add(object);
        // Ray casts see the simulation, and this step brings the new collider into it.
        fresh.Step(0.02f);
        PhysicsWorld& world = fresh.System<PhysicsWorld>();
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 from{0.0f};
            from[axis] = 5.0f;
            RaycastHit hit;
            // The direction has length 5, yet the distance is expected in world units: a face at
            // 0.5 is met after 4.5, and 5 - 4.5 gives the half extent back.
            ASSERT_TRUE(world.Raycast(from, -from, 10.0f, PhysicsWorld::AllLayers, &hit)) << "axis " << axis;
            EXPECT_NEAR(5.0f - hit.distance, c.halfExtents[axis], 0.01f) << "axis " << axis;
        }
    }
}

TEST_F(PhysicsColliderTest, DebugLinesDrawTheCollidersAndTheFramesLines) {
    Object& box = Make("box");
    box.SetPosition({0, 5, 0});
    box.AddComponent<BoxCollider>(Vec3(2, 2, 2));
    Steps(1);
    World().AddDebugLine({0, 0, 0}, {0, 1, 0}, {0, 1, 0});
    std::vector<DebugLine> lines;
    World().CollectDebugLines(lines);
    ASSERT_GE(lines.size(), 13u) << "twelve edges and the added line";
    // Skips the last entry, the added line, which isn't on the box. The rest must end on corners,
    // at x = -1 or 1 and y = 4 or 6.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_NEAR(std::abs(lines[i].from.x), 1.0f, 1e-3f);
        EXPECT_NEAR(std::abs(lines[i].from.y - 5.0f), 1.0f, 1e-3f);
    }
    EXPECT_EQ(lines.back().to, Vec3(0, 1, 0));

    Steps(1);
    lines.clear();
    World().CollectDebugLines(lines);
    EXPECT_EQ(lines.size(), 12u) << "added lines last one frame";

    World().SetDebugLinesKept(false);
    World().AddDebugLine({0, 0, 0}, {0, 1, 0}, {0, 1, 0});
    lines.clear();
    World().CollectDebugLines(lines);
    EXPECT_EQ(lines.size(), 12u) << "a run nothing draws keeps no added line";
}

} // namespace
