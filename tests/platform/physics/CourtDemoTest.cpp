/*
 * Plays a ball around a walled court and checks that it stays inside for a minute, then runs a
 * shorter rally twice and compares the results bit for bit. RallyRules drives the ball: it resets
 * the speed before each physics step and adds forces when a solid contact is heard. In the long
 * rally EscapeWatch counts the frames in which the ball was outside the court volume before
 * TouchConstraint brought it back, so the test can tell a leak from a flight over the walls.
 */
#include "ContactLog.h"
#include "PhysicsFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/TouchConstraint.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

// A rally without players: the ball holds its speed along the court, as the bomb does, and the
// end walls kick it sideways.
struct RallyRules final : Component {
    static constexpr float AlongSpeed = 7.0f;
    RigidBody* body = nullptr;
    int endWallHits = 0;

    void OnFixedStep() override {
        Vec3 v = body->GetVelocity();
        v.x = std::clamp(v.x, -AlongSpeed, AlongSpeed);
        // Keeps the direction and replaces the speed, so a wall's bounce turns the ball but cannot
        // slow it: 5 becomes 7 and -3 becomes -7. The y part is left to gravity and the bounces.
        v.z = v.z > 0.0f ? AlongSpeed : -AlongSpeed;
        body->SetVelocity(v);
    }
    void OnContact(const Contact& contact) override {
        if (contact.trigger) {
            return;
        }
        float kick = 0.0f;
        if (contact.other->tag == "topWall" || contact.other->tag == "bottomWall") {
            ++endWallHits;
            // The side is drawn from the engine's own random source, so a seeded engine repeats
            // its kicks.
            kick = GetEngine().random.Range(0, 1) == 0 ? -200.0f : 200.0f;
        }
        // Solid contacts with the centre below 1 push the ball up, side walls included. A higher
        // hit on an end wall is counted but gives no kick.
        if (GetObject().GetPosition().y < 1.0f) {
            body->AddForce({kick, 100.0f, 0.0f});
        }
    }
};

// Notes, before the touch constraint acts, where the ball got out of the court volume: through its
// open top (the constraint's work) or through a wall (a leak).
struct EscapeWatch final : Component {
    Collider* volume = nullptr;
    float top = 0.0f;
    int overTheTop = 0;
    int leaks = 0;
    void OnLateFrame() override {
        Vec3 p = GetObject().GetPosition();
        // The closest point of a volume to a point inside it is that point itself, so any
        // difference means the ball is outside.
        if (volume->ClosestPoint(p) != p) {
            ++(p.y > top ? overTheTop : leaks);
        }
    }
};

class PhysicsCourtDemoTest : public Support::PhysicsFixture {
protected:
    Object& Wall(const char* name, const char* tag, Vec3 position, Vec3 size) {
        Object& wall = Make(name);
        wall.tag = tag;
        wall.SetPosition(position);
        wall.AddComponent<BoxCollider>(size).SetMaterial({0.9f, 0.1f});
        return wall;
    }
};

TEST_F(PhysicsCourtDemoTest, ABallBouncesDownAWalledCourtForAMinuteAndNeverLeavesIt) {
    Object& floor = MakeFloor({0.7f, 0.3f});
    // Scales the fixture's 40 x 40 slab down to the 9 x 20 court: 40 * 9 / 40 = 9 and 40 * 20 / 40
    // = 20.
    floor.SetLocalScale({9.0f / 40.0f, 1.0f, 20.0f / 40.0f});
    // One unit thick and centred at 10.5, an end wall has its inner face at z = 10, the floor's
    // edge. The width of 11 covers the 9 of the court and both side walls.
    Wall("top wall", "topWall", {0, 2, -10.5f}, {11, 4, 1});
    Wall("bottom wall", "bottomWall", {0, 2, 10.5f}, {11, 4, 1});
    Object& sides = Make("side walls");
    sides
        .AddComponent<BoxSetCollider>(
            std::vector<BoxSetCollider::Box>{{{-5, 2, 0}, {1, 4, 22}}, {{5, 2, 0}, {1, 4, 22}}})
        .SetMaterial({0.9f, 0.1f});
    Object& court = Make("court");
    court.layer = 9;
    // Fills the space between the walls exactly: x to 4.5, z to 10, y from 0 to 4.
    auto& volume = court.AddComponent<BoxCollider>(Vec3(9, 4, 20), Vec3(0, 2, 0));
    // As a trigger it does not push the ball, and RallyRules ignores its contacts.
    volume.SetTrigger(true);

    // The bomb: a unit ball at the game's scale of 0.6.
    Object& ball = Make("ball");
    ball.tag = "ball";
    ball.SetPosition({0, 1.5f, 6});
    ball.SetLocalScale(Vec3(0.6f));
    ball.AddComponent<SphereCollider>(0.5f).SetMaterial({0.8f, 0.2f});
    auto& body = ball.AddComponent<RigidBody>();
    ball.AddComponent<TouchConstraint>(&volume);
    auto& rules = ball.AddComponent<RallyRules>();
    rules.body = &body;
    auto& watch = ball.AddComponent<EscapeWatch>();
    watch.volume = &volume;
    watch.top = 4.0f; // the walls' height and the volume's
    auto& log = ball.AddComponent<Support::ContactLog>();
    body.SetVelocity({2.5f, 3.0f, -7.0f});

    // The collider's radius of 0.5 times the object's scale of 0.6.
    constexpr float Radius = 0.3f;
    // A discrete step lets a falling ball sink for one step by as far as it falls in it.
    constexpr float DeepestStep = 0.2f;
    float widest = 0.0f;
    // A minute of frames: 3600 if a frame lasts 1/60 s.
    int frames = static_cast<int>(60.0 / loop.FrameSeconds());
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        Vec3 p = ball.GetPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << i;
        // Checked after the whole frame, when the constraint has acted, so the ball must be inside
        // even in frames where EscapeWatch saw it outside.
        ASSERT_EQ(volume.ClosestPoint(p), p) << "frame " << i;
        ASSERT_GE(p.y, Radius - DeepestStep) << "sank into the floor at frame " << i;
        widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_EQ(watch.leaks, 0) << "nothing got through a wall";
    EXPECT_GT(watch.overTheTop, 0) << "the constraint had work to do";
    // Between the end walls the centre travels about 20 - 2 * 0.3 = 19.4 at speed 7, or 2.8 s a
    // crossing. A minute holds some 21 crossings, about ten hits per wall, so 8 leaves a margin.
    EXPECT_GE(log.CountWith("topWall"), 8);
    EXPECT_GE(log.CountWith("bottomWall"), 8);
    EXPECT_GE(log.CountWith("ground"), 8);
    EXPECT_GT(widest, 3.0f) << "kicked across the court";
}

// The same rally twice gives the same ball, to the bit.
TEST_F(PhysicsCourtDemoTest, TheSameInputsGiveTheSameRally) {
    auto run = [] {
        Engine fresh;
        // A fixed seed makes both runs draw the same kicks.
        fresh.random.Seed(7);
        Object& floor = fresh.GetScene().CreateObject("floor");
        floor.tag = "ground";
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3(9, 1, 20)).SetMaterial({0.7f, 0.3f});
        // All four walls are one object with one tag, so here the side walls kick the ball too.
        Object& walls = fresh.GetScene().CreateObject("walls");
        walls.tag = "topWall";
        walls.AddComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{{{-5, 2, 0}, {1, 4, 22}},
                                                                            {{5, 2, 0}, {1, 4, 22}},
                                                                            {{0, 2, -10.5f}, {11, 4, 1}},
                                                                            {{0, 2, 10.5f}, {11, 4, 1}}});
        Object& ball = fresh.GetScene().CreateObject("ball");
        ball.SetPosition({0, 1.5f, 6});
        ball.AddComponent<SphereCollider>(0.3f).SetMaterial({0.8f, 0.2f});
        auto& body = ball.AddComponent<RigidBody>();
        ball.AddComponent<RallyRules>().body = &body;
        body.SetVelocity({2.5f, 3.0f, -7.0f});
        for (int i = 0; i < 600; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        // The pair holds copies, which the results need because the engine and its objects end
        // with this call.
        return std::make_pair(ball.GetPosition(), body.GetVelocity());
    };
    auto first = run();
    auto second = run();
    // Compared without a tolerance, since a difference in the last bit would grow with every
    // bounce.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

} // namespace
