/*
 * Checks the world's raycast against colliders on separate layers: which layers and triggers a ray
 * sees, what the hit record holds, where the ray ends and when a moved object shows up. The
 * fixture places its row of objects and runs one step, so that the world knows their places before
 * the first ray. The tests then use the layer mask to choose which of the objects on the same line
 * may answer.
 */
#include "PhysicsFixture.h"
#include "platform/physics/BoxSetCollider.h"

#include <limits>

using namespace Platform;

namespace {

constexpr int BallLayer = 8;
constexpr int WallLayer = 0;
constexpr int ZoneLayer = 9;

// Along +x from the origin: a trigger zone at x = 2, a wall at x = 4, a ball at x = 6, each
// on its own layer.
class PhysicsRaycastTest : public Support::PhysicsFixture {
protected:
    void SetUp() override {
        zone = &Make("zone");
        zone->layer = ZoneLayer;
        zone->SetPosition({2, 0, 0});
        zone->AddComponent<BoxCollider>(Vec3(0.5f, 2, 2)).SetTrigger(true);
        wall = &Make("wall");
        wall->layer = WallLayer;
        wall->SetPosition({4, 0, 0});
        wall->AddComponent<BoxCollider>(Vec3(0.5f, 2, 2));
        RigidBodyDef floating;
        // Without gravity the ball stays at y = 0, on the line of the rays, however many steps a
        // test runs.
        floating.useGravity = false;
        ball = MakeBall({6, 0, 0}, 0.25f, {}, floating).object;
        ball->layer = BallLayer;
        Steps(1);
    }

    Object* zone = nullptr;
    Object* wall = nullptr;
    Object* ball = nullptr;
};

TEST_F(PhysicsRaycastTest, ARaySeesOnlyTheLayersOfItsMask) {
    struct Case {
        const char* name;
        uint32_t mask;
        TriggerQuery triggers;
        const char* expected; // name of the object hit, or null
    };
    const Case cases[] = {
        {"everything", PhysicsWorld::AllLayers, TriggerQuery::Include, "zone"},
        {"everything but triggers", PhysicsWorld::AllLayers, TriggerQuery::Ignore, "wall"},
        {"the ball's layer", PhysicsWorld::LayerBit(BallLayer), TriggerQuery::Include, "ball"},
        {"wall and ball", PhysicsWorld::LayerBit(WallLayer) | PhysicsWorld::LayerBit(BallLayer),
         TriggerQuery::Include, "wall"},
        {"an empty layer", PhysicsWorld::LayerBit(20), TriggerQuery::Include, nullptr},
        {"no layers", 0u, TriggerQuery::Include, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, c.mask, &hit, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr);
        // The record is new for each case and a miss must leave its object null, which is what
        // "nothing" stands for.
        EXPECT_EQ(hit.object ? hit.object->name : "nothing", c.expected ? c.expected : "nothing");
        EXPECT_EQ(found, World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, c.mask, nullptr, c.triggers))
            << "the same answer without a hit record";
    }
}

TEST_F(PhysicsRaycastTest, AHitNamesThePointNormalDistanceAndCollider) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance is still in world units, from y = -3 to
    // the ball's underside at -0.25, which is 2.75.
    ASSERT_TRUE(World().Raycast({6, -3, 0}, {0, 2, 0}, 10.0f, PhysicsWorld::LayerBit(BallLayer), &hit));
    EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.point.y, -0.25f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
}

TEST_F(PhysicsRaycastTest, TheRayEndsAtItsLength) {
    struct Case {
        float length;
        bool hits;
    };
    // The ball's near side is at 6 - 0.25 = 5.75, so 5.7 falls short and 5.8 reaches it. An
    // infinite length is allowed.
    const Case cases[] = {{5.7f, false}, {5.8f, true}, {std::numeric_limits<float>::infinity(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(World().Raycast({0, 0, 0}, {1, 0, 0}, c.length, PhysicsWorld::LayerBit(BallLayer)), c.hits);
    }
}

TEST_F(PhysicsRaycastTest, RaysSeeWhereTheLastStepLeftThings) {
    ball->SetPosition({6, 0, 5});
    // The object has moved but no step has run, so the ray still finds the ball at its old place.
    EXPECT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, PhysicsWorld::LayerBit(BallLayer)));
    Steps(1);
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, PhysicsWorld::LayerBit(BallLayer)));
    EXPECT_TRUE(World().Raycast({0, 0, 5}, {1, 0, 0}, 20.0f, PhysicsWorld::LayerBit(BallLayer)));
}

TEST_F(PhysicsRaycastTest, APartOfABoxSetIsReportedAsTheSet) {
    Object& court = Make("court");
    court.layer = 12;
    auto& walls = court.AddComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{
        {{0, 0, -10}, {9, 2, 1}}, {{0, 0, 10}, {9, 2, 1}}, {{-5, 0, 0}, {1, 2, 20}}});
    Steps(1);
    for (Vec3 direction : {Vec3(0, 0, -1), Vec3(0, 0, 1), Vec3(-1, 0, 0)}) {
        RaycastHit hit;
        ASSERT_TRUE(World().Raycast({0, 0, 0}, direction, 20.0f, PhysicsWorld::LayerBit(12), &hit));
        EXPECT_EQ(hit.collider, &walls);
        // The inner face of the side box is at -5 + 0.5 = -4.5, those of the end boxes at 10 - 0.5
        // = 9.5 either way.
        EXPECT_NEAR(hit.distance, direction.x != 0.0f ? 4.5f : 9.5f, 1e-3f);
    }
    // The set has no box on the +x side, so it must not act as one solid bounding box.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, PhysicsWorld::LayerBit(12)));
}

} // namespace
