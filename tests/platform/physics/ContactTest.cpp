/*
 * Drops balls and a racket onto floors and checks who hears a contact, how often and with what
 * data, through bounces, rest, triggers, destruction, disabled listeners and layer settings.
 * Listeners record or react while a step runs, and the expectations read the result between steps.
 * The tests with a table build a new Engine for each row, so no row inherits objects, layers or
 * settings from the one before. The others share the fixture's engine, floor and ball helpers.
 */
#include "ContactLog.h"
#include "PhysicsFixture.h"

#include <functional>

using namespace Platform;

namespace {

class PhysicsContactTest : public Support::PhysicsFixture {
protected:
    // Steps until the condition holds, at most the given time.
    bool StepUntil(const std::function<bool()>& condition, float seconds) {
        // The budget is counted in steps of 0.02 s, so 0.5 s allows 25 steps. The condition is
        // tested before each step, so one that already holds costs no step.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (condition()) {
                return true;
            }
            Steps(1);
        }
        // Looks once more, because the loop ends right after a step whose result it has not
        // tested.
        return condition();
    }
};

TEST_F(PhysicsContactTest, EachTouchOfTheGroundIsOneContact) {
    Object& floor = MakeFloor({0.6f, 0.6f});
    auto& floorLog = floor.AddComponent<Support::ContactLog>();
    Ball ball = MakeBall({0, 2.25f, 0}, 0.25f, {0.6f, 0.6f});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    // The floor's top is at y = 0, so the centre's height less the radius is the gap under the
    // ball. It starts at 2.
    auto bottom = [&] {
        return ball.object->GetPosition().y - 0.25f;
    };

    ASSERT_TRUE(StepUntil([&] { return !log.contacts.empty(); }, 2.0f));
    EXPECT_LT(bottom(), 0.1f);
    // This wait must come before the next one. At the landing the ball may still be moving down,
    // and waiting for a negative velocity at once could end there instead of at the top of the
    // bounce.
    ASSERT_TRUE(StepUntil([&] { return ball.body->GetVelocity().y > 0.5f; }, 0.5f));
    ASSERT_TRUE(StepUntil([&] { return ball.body->GetVelocity().y < 0.0f; }, 2.0f));
    EXPECT_GT(bottom(), 0.3f) << "at the top of the first bounce";
    // Still one after the ball has risen, so neither the touch itself nor the parting added a
    // contact.
    EXPECT_EQ(log.CountWith("ground"), 1);

    ASSERT_TRUE(StepUntil([&] { return log.contacts.size() == 2; }, 2.0f));
    EXPECT_LT(bottom(), 0.1f) << "the second contact is the second landing";
    // The floor hears the same two landings, so the count is checked from both sides.
    EXPECT_EQ(floorLog.CountWith("ball"), 2);
}

TEST_F(PhysicsContactTest, ABallAtRestOnTheGroundHearsOneContactNotOnePerStep) {
    Object& floor = MakeFloor();
    auto& floorLog = floor.AddComponent<Support::ContactLog>();
    Ball ball = MakeBall({0, 0.5f, 0});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    StepSeconds(3.0f);
    // A resting centre sits one radius, 0.25, above the floor's top.
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.02f);
    // The ball goes on touching the floor for many steps after it lands, so a report per step
    // would make this far larger than one.
    EXPECT_EQ(log.contacts.size(), 1u);
    EXPECT_EQ(floorLog.contacts.size(), 1u);
}

TEST_F(PhysicsContactTest, BothSidesHearTheOtherObjectWithThePointAndNormalOnTheirSide) {
    Object& floor = MakeFloor();
    auto& floorLog = floor.AddComponent<Support::ContactLog>();
    // The x and z are off centre and of opposite sign, so a point left at the origin, or with its
    // axes swapped, would fail the checks below.
    Ball ball = MakeBall({0.5f, 1.0f, -0.5f});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    StepSeconds(1.0f);
    ASSERT_EQ(log.contacts.size(), 1u);
    ASSERT_EQ(floorLog.contacts.size(), 1u);
    const Contact& onBall = log.contacts[0];
    const Contact& onFloor = floorLog.contacts[0];
    EXPECT_EQ(onBall.other, &floor);
    EXPECT_EQ(onFloor.other, ball.object);
    // Each side gets the normal that points toward itself, so the floor's copy is the same
    // direction reversed.
    EXPECT_GT(onBall.normal.y, 0.99f) << "from the floor toward the ball";
    EXPECT_LT(onFloor.normal.y, -0.99f);
    EXPECT_NEAR(onBall.point.x, 0.5f, 0.02f);
    EXPECT_NEAR(onBall.point.z, -0.5f, 0.02f);
    // The tolerance is wider than for x and z because the point's height depends on how deep the
    // ball is when the step finds it.
    EXPECT_NEAR(onBall.point.y, 0.0f, 0.06f);
    EXPECT_NEAR(onFloor.point.y, 0.0f, 0.06f);
    EXPECT_GT(onBall.impulse, 0.0f);
    EXPECT_FALSE(onBall.trigger);
}

TEST_F(PhysicsContactTest, ATriggerReportsOnceAndLetsTheBallThrough) {
    MakeFloor();
    Object& zone = Make("zone");
    zone.tag = "zone";
    zone.SetPosition({0, 1, 0});
    // The zone fills y from 0.75 to 1.25, well clear of the floor, so the ball leaves it before it
    // lands.
    zone.AddComponent<BoxCollider>(Vec3(2, 0.5f, 2)).SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Support::ContactLog>();
    Ball ball = MakeBall({0, 3, 0});
    auto& log = ball.object->AddComponent<Support::ContactLog>();
    StepSeconds(2.0f);
    EXPECT_NEAR(ball.object->GetPosition().y, 0.25f, 0.02f) << "passed through to the floor";
    ASSERT_EQ(log.CountWith("zone"), 1);
    EXPECT_EQ(log.CountWith("ground"), 1);
    // Contacts are kept in the order heard: the falling ball meets the zone first and the ground
    // second.
    EXPECT_TRUE(log.contacts[0].trigger);
    EXPECT_FALSE(log.contacts[1].trigger);
    ASSERT_EQ(zoneLog.contacts.size(), 1u);
    EXPECT_TRUE(zoneLog.contacts[0].trigger);
}

// Counts into storage that outlives its object.
struct HeardCount final : Component {
    // Must be set before the first contact, since the handler writes through it without a check.
    size_t* heard = nullptr;
    void OnContact(const Contact&) override { ++*heard; }
};

// Destroys an object during the first fixed step of every frame, before the physics step.
struct Destroyer final : Component {
    Object* target = nullptr;
    void OnFixedStep() override {
        // A long frame runs several fixed steps and the target stays in the scene until the frame
        // ends, so this is reached again after the target was marked.
        if (target && !target->IsDestroyed()) {
            GetObject().GetScene().Destroy(*target);
        }
    }
};

TEST_F(PhysicsContactTest, NoContactReachesAnObjectThatIsGoneOrAComponentThatIsOff) {
    struct Case {
        const char* name;
        bool destroyFloor;
        bool floorLogEnabled;
        size_t ballHears;
        size_t floorHears;
    };
    // Destroying the floor silences both sides, while disabling its listener silences only the
    // floor: the ball still lands and hears it.
    const Case cases[] = {
        {"both hear", false, true, 1, 1},
        {"floor destroyed in the frame", true, true, 0, 0},
        {"floor's listener disabled", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Object& floor = fresh.GetScene().CreateObject("floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(10, 1, 10));
        // The counters live outside the engine's objects, so the floor's count can still be read
        // after the floor has been swept.
        size_t floorHeard = 0;
        size_t ballHeard = 0;
        auto& floorLog = floor.AddComponent<HeardCount>();
        floorLog.heard = &floorHeard;
        floorLog.SetEnabled(c.floorLogEnabled);
        Object& ball = fresh.GetScene().CreateObject("ball");
        // With a radius of 0.25 the ball starts 0.05 above the floor, close enough to land within
        // the one long frame below.
        ball.SetPosition({0, 0.3f, 0});
        ball.AddComponent<SphereCollider>(0.25f);
        ball.AddComponent<RigidBody>();
        ball.AddComponent<HeardCount>().heard = &ballHeard;
        fresh.Step(0.0f); // creation and first frames, no step
        if (c.destroyFloor) {
            // Added only after the creation frame, so the floor is set up like in the other rows
            // and is destroyed in the long frame, not earlier.
            ball.AddComponent<Destroyer>().target = &floor;
        }
        // One long frame: the floor is destroyed at its first step and swept only at its end, so
        // the landing happens while the floor is still simulated.
        fresh.Step(Time::MaximumDeltaTime);
        EXPECT_EQ(ballHeard, c.ballHears);
        EXPECT_EQ(floorHeard, c.floorHears);
    }
}

TEST_F(PhysicsContactTest, LayersThatDoNotCollidePassThroughEachOther) {
    struct Case {
        int ballLayer;
        int floorLayer;
        bool lands;
    };
    // Only the pair 3 and 4 is switched off. The row 4 on 3 checks that the setting holds in both
    // directions, and 3 on 5 that layer 3 still collides with others.
    const Case cases[] = {{3, 4, false}, {3, 5, true}, {4, 3, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ballLayer << " on " << c.floorLayer);
        Engine fresh;
        fresh.System<PhysicsWorld>().SetLayersCollide(3, 4, false);
        Object& floor = fresh.GetScene().CreateObject("floor");
        floor.layer = c.floorLayer;
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(10, 1, 10));
        Object& ball = fresh.GetScene().CreateObject("ball");
        ball.layer = c.ballLayer;
        ball.SetPosition({0, 1, 0});
        ball.AddComponent<SphereCollider>(0.25f);
        ball.AddComponent<RigidBody>();
        auto& log = ball.AddComponent<Support::ContactLog>();
        // 50 steps of 0.02 s make one second, enough to fall from y = 1 to the floor or past it.
        for (int i = 0; i < 50; ++i) {
            fresh.Step(0.02f);
        }
        // The floor's top is at 0, so a centre above it means the ball landed and one below means
        // it went through.
        EXPECT_EQ(ball.GetPosition().y > 0.0f, c.lands);
        EXPECT_EQ(log.contacts.size(), c.lands ? 1u : 0u);
    }
}

TEST_F(PhysicsContactTest, ALayerChangedAtRunTimeTakesEffectAtTheNextStep) {
    World().SetLayersCollide(1, 2, false);
    Object& floor = MakeFloor();
    floor.layer = 2;
    Ball ball = MakeBall({0, 1, 0});
    StepSeconds(1.0f);
    // The ball must be at rest first, so that the change below has to end a touch already under
    // way and not just prevent a new one.
    ASSERT_NEAR(ball.object->GetPosition().y, 0.25f, 0.02f);
    ball.object->layer = 1;
    StepSeconds(0.5f);
    EXPECT_LT(ball.object->GetPosition().y, 0.0f);
}

// Breaks on its first solid contact the way the racket does: trigger, no body, no size.
struct Shatter final : Component {
    int contacts = 0;
    void OnContact(const Contact& contact) override {
        // Once the handler has turned its own collider into a trigger, later overlaps arrive as
        // trigger contacts and must not count as another break.
        if (contact.trigger) {
            return;
        }
        ++contacts;
        // All three changes are made from inside the contact callback, so the world has to cope
        // with a collider and a body that change while it is delivering contacts.
        GetObject().GetComponent<Collider>()->SetTrigger(true);
        GetObject().GetComponent<RigidBody>()->SetEnabled(false);
        GetObject().SetLocalScale(Vec3(0.0f));
    }
};

TEST_F(PhysicsContactTest, AContactHandlerMayRemoveItsBodyAndShrinkItsCollider) {
    MakeFloor();
    Object& racket = Make("racket");
    racket.SetPosition({0, 2, 0});
    racket.AddComponent<BoxCollider>(Vec3(0.3f, 0.05f, 0.6f));
    racket.AddComponent<RigidBody>().SetMass(2.0f);
    auto& shatter = racket.AddComponent<Shatter>();
    StepSeconds(1.0f);
    ASSERT_EQ(shatter.contacts, 1);
    // The racket is 0.05 thick, so it breaks with its centre near 0.025. The height is kept to
    // show that it does not move afterwards.
    float brokeAt = racket.GetPosition().y;
    EXPECT_LT(brokeAt, 0.1f);
    StepSeconds(1.0f);
    // Exact equality is meant: with its body disabled nothing moves the racket, not even by a
    // rounding error.
    EXPECT_EQ(racket.GetPosition().y, brokeAt);
    EXPECT_EQ(shatter.contacts, 1);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 1u) << "the floor; the racket has no size";
}

} // namespace
