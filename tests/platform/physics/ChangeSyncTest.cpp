// Before each step the world tells Bullet about the colliders and bodies whose objects changed, and
// looks at nothing else: a change of pose, parent, scale or layer reaches the simulation, an
// unchanged collider is neither looked at nor told again.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace Platform;

namespace {

constexpr int PostLayer = 3;
constexpr int OtherLayer = 4;
constexpr int PostCount = 8;

// A row of static posts along x at z = 0, one of them on a rack, and an object with no collider.
struct Row {
    Row() {
        Scene& scene = engine.GetScene();
        rack = &scene.CreateObject("rack");
        for (int i = 0; i < PostCount; ++i) {
            Object& post = scene.CreateObject("post", i == 0 ? rack : nullptr);
            post.layer = PostLayer;
            post.SetPosition({static_cast<float>(3 * i), 0.0f, 0.0f});
            post.AddComponent<BoxCollider>(Vec3(1.0f));
            posts.push_back(&post);
        }
        bystander = &scene.CreateObject("bystander");
        Steps(2);
    }

    PhysicsWorld& World() { return engine.System<PhysicsWorld>(); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(engine.time.fixedDeltaTime);
        }
    }
    // Where a ray down the z axis at this x meets a post, as Bullet sees it: the near face's z, or
    // nothing.
    std::optional<float> FaceAt(float x, uint32_t mask = PhysicsWorld::LayerBit(PostLayer)) {
        RaycastHit hit;
        if (!World().Raycast({x, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, mask, &hit)) {
            return std::nullopt;
        }
        return hit.point.z;
    }

    Engine engine;
    Object* rack = nullptr;
    std::vector<Object*> posts;
    Object* bystander = nullptr;
};

TEST(PhysicsChangeSync, OnlyChangedCollidersAreLookedAtAndAChangeReachesBullet) {
    struct Case {
        const char* name;
        std::function<void(Row&)> change;
        uint64_t looked;
        uint64_t pushes;
        std::function<void(Row&)> check; // what Bullet sees after the step
    };
    const Case cases[] = {
        {"nothing changed", [](Row&) {}, 0, 0,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), -0.5f, 1e-4f);
         }},
        {"an object without a collider moved",
         [](Row& row) {
             row.bystander->SetPosition({9, 0, 0});
         },
         0, 0,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), -0.5f, 1e-4f);
         }},
        {"a post moved",
         [](Row& row) {
             row.posts[3]->SetPosition({9, 0, 2});
         },
         1, 1,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), 1.5f, 1e-4f);
         }},
        {"the rack under a post moved",
         [](Row& row) {
             row.rack->SetPosition({0, 0, 4});
         },
         1, 1,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(0.0f), 3.5f, 1e-4f);
         }},
        {"a post was moved and put back",
         [](Row& row) {
             row.posts[3]->SetPosition({9, 0, 2});
             row.posts[3]->SetPosition({9, 0, 0});
         },
         1, 0,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), -0.5f, 1e-4f);
         }},
        {"a post grew", [](Row& row) { row.posts[3]->SetLocalScale(Vec3(3.0f)); }, 1, 1,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), -1.5f, 1e-4f);
         }},
        {"a post went to another layer", [](Row& row) { row.posts[3]->layer = OtherLayer; }, 1, 1,
         [](Row& row) {
             EXPECT_FALSE(row.FaceAt(9.0f).has_value());
             EXPECT_NEAR(*row.FaceAt(9.0f, PhysicsWorld::LayerBit(OtherLayer)), -0.5f, 1e-4f);
         }},
        {"a post was given the layer it had", [](Row& row) { row.posts[3]->layer = PostLayer; }, 0, 0,
         [](Row& row) {
             EXPECT_NEAR(*row.FaceAt(9.0f), -0.5f, 1e-4f);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Row row;
        const PhysicsWorld::SyncCounts before = row.World().GetSyncCounts();
        test.change(row);
        row.Steps(1);
        const PhysicsWorld::SyncCounts& after = row.World().GetSyncCounts();
        EXPECT_EQ(after.collidersLooked - before.collidersLooked, test.looked);
        EXPECT_EQ(after.colliderPushes - before.colliderPushes, test.pushes);
        test.check(row);
        // Told once: the steps after it have nothing to look at.
        const PhysicsWorld::SyncCounts settled = row.World().GetSyncCounts();
        row.Steps(3);
        EXPECT_EQ(row.World().GetSyncCounts().collidersLooked, settled.collidersLooked);
        EXPECT_EQ(row.World().GetSyncCounts().colliderPushes, settled.colliderPushes);
    }
}

TEST(PhysicsChangeSync, ABodyIsLookedAtWhenGameCodeMovesItOrPushesItNotForItsOwnMotion) {
    Row row;
    Object& ball = row.engine.GetScene().CreateObject("ball");
    ball.SetPosition({0, 10, 5});
    ball.AddComponent<SphereCollider>(0.25f);
    auto& body = ball.AddComponent<RigidBody>();
    Object& hatch = row.engine.GetScene().CreateObject("hatch", &ball);
    hatch.layer = OtherLayer;
    hatch.AddComponent<BoxCollider>(Vec3(0.1f)).SetTrigger(true);
    row.Steps(1);
    auto counts = [&] {
        return row.World().GetSyncCounts();
    };

    // Falling, the ball moves its object every step; only the static collider riding on it is
    // looked at, to follow.
    PhysicsWorld::SyncCounts before = counts();
    row.Steps(4);
    const float lastSeen = ball.GetPosition().y;
    row.Steps(1);
    EXPECT_EQ(counts().bodiesLooked - before.bodiesLooked, 0u);
    EXPECT_EQ(counts().collidersLooked - before.collidersLooked, 5u);
    RaycastHit hit;
    ASSERT_TRUE(row.World().Raycast({0, 30, 5}, {0, -1, 0}, 40.0f, PhysicsWorld::LayerBit(OtherLayer), &hit));
    // Where the last step saw the ball, as ray casts see the world.
    EXPECT_NEAR(hit.point.y, lastSeen + 0.05f, 2e-3f) << "Bullet's hatch rides on the ball";

    before = counts();
    ball.SetPosition({0, 20, 5});
    row.Steps(1);
    EXPECT_EQ(counts().bodiesLooked - before.bodiesLooked, 1u);
    EXPECT_GT(ball.GetPosition().y, 19.0f) << "teleported by game code";

    before = counts();
    const float falling = body.GetVelocity().y;
    body.AddForce({0, 1000, 0});
    row.Steps(1);
    EXPECT_EQ(counts().bodiesLooked - before.bodiesLooked, 1u);
    EXPECT_GT(body.GetVelocity().y, falling + 10.0f) << "the force reached the step";
}

} // namespace
