// Rays that test the colliders of their few layers one by one must answer exactly as rays that walk
// the broadphase: the same collider, point, normal and distance to the bit, ties included.

#include "PhysicsFixture.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/CapsuleCollider.h"

#include <sstream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr int WallLayer = 0;
// This layer and the next two must stay consecutive: the strewn world picks among them with
// BallLayer + i % 3.
constexpr int BallLayer = 1;
constexpr int BodyLayer = 2;
constexpr int ZoneLayer = 3;
constexpr int SpareLayer = 4;

constexpr uint32_t Bit(int layer) {
    return PhysicsWorld::LayerBit(layer);
}

// Large enough that every mask of these worlds tests its colliders one by one.
constexpr int EveryMaskDirect = 1000;

struct Answer {
    bool found = false;
    RaycastHit hit;
};

// Compares every field exactly, without a tolerance. The hit is compared on a miss too, so both
// paths must also leave it in the same state when they find nothing.
bool Same(const Answer& a, const Answer& b) {
    return a.found == b.found && a.hit.collider == b.hit.collider && a.hit.object == b.hit.object &&
           a.hit.point == b.hit.point && a.hit.normal == b.hit.normal && a.hit.distance == b.hit.distance;
}

std::string Describe(const Answer& answer) {
    // A miss has no object to name, so it is answered before the hit is read.
    if (!answer.found) {
        return "no hit";
    }
    std::ostringstream out;
    // Nine significant digits tell any two different floats apart, so a mismatch in the last bit
    // still shows in the message.
    out.precision(9);
    out << answer.hit.object->name << " at " << answer.hit.point.x << "," << answer.hit.point.y << ","
        << answer.hit.point.z << " after " << answer.hit.distance;
    return out.str();
}

class PhysicsRaycastPathsTest : public Support::PhysicsFixture {
protected:
    // Casts one ray with the given limit. A limit of 0 forces the broadphase walk, EveryMaskDirect
    // forces the one by one test, and the default lets the world choose from the mask.
    Answer Cast(int directLimit, Vec3 origin, Vec3 direction, float length, uint32_t mask,
                TriggerQuery triggers) {
        World().SetDirectRayLimit(directLimit);
        Answer answer;
        answer.found = World().Raycast(origin, direction, length, mask, &answer.hit, triggers);
        // Put back after each ray, so the limit of one cast never carries over into the next or
        // into the test's own queries.
        World().SetDirectRayLimit(PhysicsWorld::DefaultDirectRayLimit);
        return answer;
    }

    // Rays from a lattice over the scene, along the axes and the diagonals, under every mask given and
    // with triggers seen and ignored: walked, direct, and as the default limit chooses. Returns the
    // hits, so a case shows it hit something at all.
    int ExpectPathsAgree(const std::vector<uint32_t>& masks, Vec3 low, Vec3 high, float length = 30.0f) {
        // Four points along each axis give 64 origins, which include the corners of the given
        // volume.
        const int steps = 4;
        int hits = 0;
        int mismatches = 0;
        std::string first;
        for (uint32_t mask : masks) {
            for (TriggerQuery triggers : {TriggerQuery::Include, TriggerQuery::Ignore}) {
                for (int i = 0; i < steps * steps * steps; ++i) {
                    // Reads i as three digits in base 4. For i = 27 they are 3, 2 and 1.
                    Vec3 t{static_cast<float>(i % steps), static_cast<float>(i / steps % steps),
                           static_cast<float>(i / (steps * steps))};
                    // Maps the digits 0 to 3 onto low to high, axis by axis. From -4 to 4 a digit
                    // of 1 gives -4 + 8 * 1 / 3, about -1.33, and 3 gives 4.
                    Vec3 origin = low + (high - low) * t / static_cast<float>(steps - 1);
                    for (int d = 1; d < 27; ++d) {
                        // Reads d as three digits in base 3 and shifts each to -1, 0 or 1. For d =
                        // 14 the digits 2, 1, 1 give the direction 1, 0, 0.
                        Vec3 direction{static_cast<float>(d % 3 - 1), static_cast<float>(d / 3 % 3 - 1),
                                       static_cast<float>(d / 9 - 1)};
                        // At d = 13 all three digits are 1 and the vector is zero, which is no
                        // direction for a ray.
                        if (direction == Vec3(0.0f)) {
                            continue;
                        }
                        // The walk is the reference that the two other answers are measured
                        // against.
                        Answer walked = Cast(0, origin, direction, length, mask, triggers);
                        Answer direct = Cast(EveryMaskDirect, origin, direction, length, mask, triggers);
                        Answer chosen = Cast(PhysicsWorld::DefaultDirectRayLimit, origin, direction, length,
                                             mask, triggers);
                        // Counting the walked hits is enough, since a direct answer that differs
                        // is caught by the comparison below.
                        hits += walked.found ? 1 : 0;
                        // The counter is reached only when an answer differs, because && stops
                        // before it otherwise. It counts every mismatch, but only the first one is
                        // described.
                        if (!(Same(walked, direct) && Same(walked, chosen)) && mismatches++ == 0) {
                            std::ostringstream out;
                            out << "mask " << mask << " from " << origin.x << "," << origin.y << ","
                                << origin.z << " along " << direction.x << "," << direction.y << ","
                                << direction.z << ": walked " << Describe(walked) << ", direct "
                                << Describe(direct);
                            first = out.str();
                        }
                    }
                }
            }
        }
        // One expectation for the whole sweep. A check per ray would flood the output, as each
        // mask makes thousands of comparisons.
        EXPECT_EQ(mismatches, 0) << "first: " << first;
        return hits;
    }
};

// A court of static walls on one layer (more of them than the default direct limit, so that wide
// masks walk), a ball, a body of two colliders, a box set, and trigger zones, static and moving.
class PhysicsRaycastPathsSceneTest : public PhysicsRaycastPathsTest {
protected:
    void SetUp() override {
        // The count follows the default limit, so the scene keeps forcing wide masks to walk if
        // that limit is changed.
        for (int i = 0; i < PhysicsWorld::DefaultDirectRayLimit + 4; ++i) {
            Object& wall = Make("wall");
            wall.layer = WallLayer;
            float x = -8.0f + static_cast<float>(i);
            // Even walls stand at z = -6 and odd ones at 6, so neighbours in a row are 2 apart and
            // rays can pass between them.
            wall.SetPosition({x, 0.0f, i % 2 == 0 ? -6.0f : 6.0f});
            wall.AddComponent<BoxCollider>(Vec3(0.9f, 3.0f, 0.5f));
        }
        RigidBodyDef floating;
        // Without gravity the ball stays where a test puts it, however many steps are run.
        floating.useGravity = false;
        Ball made = MakeBall({1.0f, 0.0f, 0.0f}, 0.5f, {}, floating);
        ball = made.object;
        ballCollider = made.collider;
        ball->layer = BallLayer;
        block = &Make("block");
        // Shares the ball's layer, so a single mask covers both a static collider and one that
        // belongs to a body.
        block->layer = BallLayer;
        block->SetPosition({-2.0f, 0.0f, 2.0f});
        blockCollider = &block->AddComponent<BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));

        pair = &Make("pair");
        pair->layer = BodyLayer;
        pair->SetPosition({-2.0f, 0.0f, -2.0f});
        // The box covers x from -3.25 to -2.25 in the world and the sphere from -1.75 to -0.75.
        // The gap between them lets a ray from either end meet a different part first.
        pairLeft = &pair->AddComponent<BoxCollider>(Vec3(1.0f), Vec3(-0.75f, 0.0f, 0.0f));
        pairRight = &pair->AddComponent<SphereCollider>(0.5f, Vec3(0.75f, 0.0f, 0.0f));
        RigidBodyDef held;
        held.isKinematic = true;
        pair->AddComponent<RigidBody>(held);
        Object& set = Make("set");
        set.layer = BodyLayer;
        set.SetPosition({3.0f, 0.0f, -3.0f});
        // Three boxes behind one collider: a hit on any of them names the set.
        setCollider = &set.AddComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{
            {{0, 0, 0}, {1, 2, 1}}, {{2, 0, 0}, {1, 1, 1}}, {{0, 0, 2}, {1, 1, 1}}});

        Object& zone = Make("zone");
        zone.layer = ZoneLayer;
        zone.SetPosition({0.0f, 0.0f, 3.0f});
        zoneCollider = &zone.AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 1.0f));
        zoneCollider->SetTrigger(true);
        Object& sensor = Make("sensor");
        sensor.layer = ZoneLayer;
        sensor.SetPosition({3.0f, 0.0f, 2.0f});
        sensor.AddComponent<CapsuleCollider>(0.4f, 1.5f, CapsuleAxis::Y).SetTrigger(true);
        // Gives the scene a trigger that belongs to a body, next to the static one above.
        sensor.AddComponent<RigidBody>(floating);
        Steps(1);
    }

    // The masks cover single layers, unions, a layer with nothing on it and all layers. SpareLayer
    // is empty in this scene, so alone it checks a mask without colliders, and in a union it must
    // change nothing.
    int ExpectSceneAgrees() {
        return ExpectPathsAgree(
            {Bit(BallLayer), Bit(BodyLayer), Bit(ZoneLayer), Bit(BallLayer) | Bit(ZoneLayer),
             Bit(BallLayer) | Bit(BodyLayer) | Bit(SpareLayer), Bit(SpareLayer), PhysicsWorld::AllLayers},
            {-4.0f, -1.0f, -4.0f}, {4.0f, 1.0f, 4.0f});
    }

    Object* ball = nullptr;
    SphereCollider* ballCollider = nullptr;
    Object* block = nullptr;
    BoxCollider* blockCollider = nullptr;
    Object* pair = nullptr;
    BoxCollider* pairLeft = nullptr;
    SphereCollider* pairRight = nullptr;
    BoxSetCollider* setCollider = nullptr;
    BoxCollider* zoneCollider = nullptr;
};

// The changes build on each other, so their order matters: each state is the previous one plus a
// single edit, and a path that kept outdated data would differ from then on.
TEST_F(PhysicsRaycastPathsSceneTest, BothPathsAgreeAsTheWorldChanges) {
    auto agree = [&](const char* state) {
        SCOPED_TRACE(state);
        // Two paths that both find nothing would agree as well, so at least one hit is required.
        EXPECT_GT(ExpectSceneAgrees(), 0);
    };
    agree("as built");
    blockCollider->SetEnabled(false);
    agree("a collider disabled");
    blockCollider->SetEnabled(true);
    agree("and enabled again");
    ball->SetPosition({0.0f, 0.5f, -1.0f});
    // Cast before and after the step, because a moved object may look different to a ray at these
    // two times. The test does not fix which position is seen, only that both paths see the same
    // one.
    agree("a body moved, not yet stepped");
    Steps(1);
    agree("and stepped");
    block->SetPosition({2.0f, 0.0f, 0.5f});
    agree("a static collider moved by its object");
    Steps(1);
    agree("and stepped");
    // Moves the block from the ball's mask to the pair's, so both paths have to drop it from one
    // layer and find it in another.
    block->layer = BodyLayer;
    agree("a static collider's layer changed");
    Steps(1);
    agree("and stepped");
    pair->layer = BallLayer;
    Steps(1);
    agree("a body's layer changed");
    // The other half of the body stays on, so the paths must treat a body's colliders separately.
    pairRight->SetEnabled(false);
    agree("one of a body's colliders disabled");
    pairRight->SetEnabled(true);
    agree("and enabled again");
    ball->SetActive(false);
    agree("a whole object switched off");
    // Moved while it is off, so it returns in a place where neither path has seen it.
    ball->SetPosition({-1.0f, -0.5f, 1.0f});
    ball->SetActive(true);
    Steps(2);
    agree("and on again, elsewhere");
}

TEST_F(PhysicsRaycastPathsSceneTest, TheDirectPathKeepsTheRulesOfARay) {
    const TriggerQuery seen = TriggerQuery::Include;
    const TriggerQuery ignored = TriggerQuery::Ignore;
    const uint32_t ballsAndZones = Bit(BallLayer) | Bit(ZoneLayer);
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        uint32_t mask;
        TriggerQuery triggers;
        // The pointers come from SetUp, which runs before each test, so the table can only be
        // built inside the test.
        const Collider* expected; // null: no hit
    };
    // At x = 0.8 the first ray meets the zone's face at z = 3.5. With triggers ignored it goes on
    // to the ball, whose centre is only 0.2 to the side with a radius of 0.5. The two rays at the
    // pair start 0.75 from its ends, one on each side. The one at the box set runs along x = 5 and
    // meets the second box at z = -2.5.
    const Case cases[] = {
        {"a trigger is seen", {0.8f, 0, 6}, {0, 0, -1}, ballsAndZones, seen, zoneCollider},
        {"or passed through", {0.8f, 0, 6}, {0, 0, -1}, ballsAndZones, ignored, ballCollider},
        {"a ray from inside does not see its collider", {1, 0, 0}, {0, 0, -1}, Bit(BallLayer), seen, nullptr},
        {"the left part of a body", {-4, 0, -2}, {1, 0, 0}, Bit(BodyLayer), seen, pairLeft},
        {"the right part of a body", {0, 0, -2}, {-1, 0, 0}, Bit(BodyLayer), seen, pairRight},
        {"a part of a box set", {5, 0, -1}, {0, 0, -1}, Bit(BodyLayer), seen, setCollider},
        {"another layer is not seen", {-4, 0, -2}, {1, 0, 0}, Bit(BallLayer), seen, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer walked = Cast(0, c.origin, c.direction, 20.0f, c.mask, c.triggers);
        Answer direct = Cast(EveryMaskDirect, c.origin, c.direction, 20.0f, c.mask, c.triggers);
        // Agreement alone is not enough here, because both paths could be wrong together. The two
        // checks below tie the direct answer, and through this line the walked one, to the table.
        EXPECT_TRUE(Same(walked, direct)) << "walked " << Describe(walked) << ", direct " << Describe(direct);
        EXPECT_EQ(direct.found, c.expected != nullptr);
        // For a row without a hit this also requires the collider to be null.
        EXPECT_EQ(direct.hit.collider, c.expected) << Describe(direct);
    }
}

// Boxes strewn at random over three layers, some static, some falling, some sleeping on the floor,
// and some stacked exactly on top of another so that rays meet both at the very same distance: which
// of them a ray names is the one the broadphase walk reaches first, and the direct path must agree.
TEST_F(PhysicsRaycastPathsTest, BothPathsAgreeOnAStrewnWorldAndItsTies) {
    // None of the narrower masks below includes this layer, so the floor is hit only under
    // AllLayers.
    MakeFloor().layer = WallLayer;
    std::vector<Object*> objects;
    for (int i = 0; i < 40; ++i) {
        Object& object = Make("box " + std::to_string(i));
        // The boxes take the layers 1, 2 and 3 in turn.
        object.layer = BallLayer + i % 3;
        object.SetPosition({engine.random.Range(-4.0f, 4.0f), engine.random.Range(0.2f, 2.0f),
                            engine.random.Range(-4.0f, 4.0f)});
        object.AddComponent<BoxCollider>(Vec3(engine.random.Range(0.2f, 1.0f)));
        // Every fourth box gets a body and falls once the world is stepped. The other thirty stay
        // where they were put.
        if (i % 4 == 0) {
            object.AddComponent<RigidBody>();
        }
        objects.push_back(&object);
    }
    // The twins: one on the same layer, one on another, one a body held in place.
    for (int i = 0; i < 12; ++i) {
        // Picks the boxes 1, 4, 7 up to 34, all of them within the 40. Their index leaves 1 when
        // divided by 3, so every original is on BodyLayer.
        const Object& original = *objects[static_cast<size_t>(i * 3 + 1)];
        Object& twin = Make(original.name + " twin");
        twin.layer = i % 2 == 0 ? original.layer : SpareLayer;
        // Same position and same size, so the faces coincide and a ray reaches both at the same
        // distance.
        twin.SetPosition(original.GetPosition());
        twin.AddComponent<BoxCollider>(original.GetComponent<BoxCollider>()->GetSize());
        // Twins 0, 3, 6 and 9 are held by a kinematic body and the rest are static, so ties arise
        // between both kinds of collider.
        if (i % 3 == 0) {
            RigidBodyDef held;
            held.isKinematic = true;
            twin.AddComponent<RigidBody>(held);
        }
    }
    // BodyLayer with SpareLayer is the mask that sees an original and its twin even when they are
    // on different layers. SpareLayer alone sees only twins.
    const std::vector<uint32_t> masks = {Bit(BallLayer), Bit(BodyLayer) | Bit(SpareLayer),
                                         Bit(BallLayer) | Bit(ZoneLayer) | Bit(SpareLayer), Bit(SpareLayer),
                                         PhysicsWorld::AllLayers};
    // The first round casts before this test has stepped, the later ones after one and two
    // seconds, so the falling boxes are met in the air, on landing and at rest.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_GT(ExpectPathsAgree(masks, {-4.0f, 0.1f, -4.0f}, {4.0f, 2.5f, 4.0f}), 0);
        StepSeconds(1.0f);
    }
}

// Rays that run along a face or an edge, start on a face, end on one or meet a corner, where any
// rounding of the box tests would show.
TEST_F(PhysicsRaycastPathsTest, RaysThatGrazeABoxAgree) {
    Object& fixed = Make("fixed");
    fixed.layer = BallLayer;
    // A cube of side 2 has its faces at -1 and 1, the values that the rays below are aimed at.
    fixed.AddComponent<BoxCollider>(Vec3(2.0f));
    Object& moving = Make("moving");
    moving.layer = BodyLayer;
    moving.SetPosition({0, 0, 6});
    moving.AddComponent<BoxCollider>(Vec3(2.0f));
    RigidBodyDef held;
    // The kinematic body keeps this box exactly in place, so the rays moved by 6 graze it as they
    // graze the fixed one.
    held.isKinematic = true;
    moving.AddComponent<RigidBody>(held);
    Steps(1);
    struct Case {
        const char* name;
        Vec3 origin; // against the fixed box; the moving one is the same, 6 along z
        Vec3 direction;
        float length;
    };
    // The rows state no expected hit or miss, since on a face or an edge either may be reasonable.
    // Only agreement is required. A ray from x = -3 with length 2 ends exactly on the face at -1,
    // and one of 1.9999 stops just before it. From -2, -2, -2 the diagonal meets the corner at -1,
    // -1, -1.
    const Case cases[] = {
        {"along a face", {-3, 1, 0}, {1, 0, 0}, 10},
        {"along an edge", {-3, 1, 1}, {1, 0, 0}, 10},
        {"just inside a face", {-3, 0.999999f, 0}, {1, 0, 0}, 10},
        {"just outside a face", {-3, 1.000001f, 0}, {1, 0, 0}, 10},
        {"from a face outward", {0, 1, 0}, {0, 1, 0}, 10},
        {"from a face inward", {0, 1, 0}, {0, -1, 0}, 10},
        {"from a face along it", {0, 1, 0}, {1, 0, 0}, 10},
        {"ending on a face", {-3, 0, 0}, {1, 0, 0}, 2},
        {"ending just short of it", {-3, 0, 0}, {1, 0, 0}, 1.9999f},
        {"onto a corner", {-2, -2, -2}, {1, 1, 1}, 10},
        {"past a corner", {-3, -1, 0}, {1, -1, 0}, 10},
        {"steeply past an edge", {-1.001f, 5, 0}, {0, -1, 0.0001f}, 10},
    };
    int hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int body = 0; body < 2; ++body) {
            // Each row runs twice, against the fixed box and then, shifted by 6 along z, against
            // the moving one. Each box has its own layer, so the mask singles it out.
            Vec3 origin = c.origin + Vec3(0, 0, body == 0 ? 0.0f : 6.0f);
            uint32_t mask = body == 0 ? Bit(BallLayer) : Bit(BodyLayer);
            for (TriggerQuery triggers : {TriggerQuery::Include, TriggerQuery::Ignore}) {
                Answer walked = Cast(0, origin, c.direction, c.length, mask, triggers);
                Answer direct = Cast(EveryMaskDirect, origin, c.direction, c.length, mask, triggers);
                EXPECT_TRUE(Same(walked, direct))
                    << "walked " << Describe(walked) << ", direct " << Describe(direct);
                hits += walked.found ? 1 : 0;
            }
        }
    }
    // Summed over all rows, because some of the rays may miss.
    EXPECT_GT(hits, 0);
}

// Uses the limit as a caller would, setting it once for several rays instead of around each ray as
// Cast does.
TEST_F(PhysicsRaycastPathsTest, EveryLimitGivesTheSameAnswers) {
    Object& near = Make("near");
    near.layer = BallLayer;
    near.SetPosition({3, 0, 0});
    near.AddComponent<BoxCollider>(Vec3(1.0f));
    Object& far = Make("far");
    far.layer = BodyLayer;
    far.SetPosition({6, 0, 0});
    far.AddComponent<BoxCollider>(Vec3(1.0f));
    Steps(1);
    // The first mask below covers two colliders and the second covers one, so the limits 0, 1 and
    // 2 lie around both counts and the default lies beyond them.
    for (int limit : {0, 1, 2, PhysicsWorld::DefaultDirectRayLimit}) {
        SCOPED_TRACE(limit);
        World().SetDirectRayLimit(limit);
        EXPECT_EQ(World().GetDirectRayLimit(), limit);
        RaycastHit hit;
        ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, Bit(BallLayer) | Bit(BodyLayer), &hit));
        // Both boxes are on the ray, with faces at 2.5 and 5.5, and the closer one must win at
        // each limit.
        EXPECT_EQ(hit.object, &near);
        // Without BallLayer in the mask the near box is passed through, though it still stands in
        // the way.
        ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, Bit(BodyLayer), &hit));
        EXPECT_EQ(hit.object, &far);
        // Both boxes are on the positive side, so a ray the other way finds nothing. It also
        // leaves out the hit, which a caller may do when only the yes or no matters.
        EXPECT_FALSE(World().Raycast({0, 0, 0}, {-1, 0, 0}, 20.0f, PhysicsWorld::AllLayers));
    }
}

} // namespace
