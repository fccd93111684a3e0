/*
 * Flies an object along x and checks the trail it leaves: which points are laid, how they age and
 * drop off, and how width and colour run along them. Fly moves the object and then runs a frame,
 * so the trail sees one step of 0.2 m at a time. LaidCount covers the points left behind, while
 * Points also ends with a head at the object's position during emission. At 60 frames a second,
 * the fixture's 0.5 s trail holds about 30 points.
 */
#include "platform/effects/TrailRenderer.h"

#include "platform/core/TweenEngine.h"
#include "support/EngineFixture.h"

#include <algorithm>

using namespace Platform;

namespace {

class TrailRendererTest : public Support::EngineFixture {
protected:
    // The fixture base is built before this initialiser runs, so Make can already be used to bind
    // the reference.
    TrailRendererTest() : trail(Make("ball").AddComponent<TrailRenderer>()) {
        trail.time = 0.5f;
        trail.minVertexDistance = 0.1f;
    }
    // Moves the object 0.2 m along x every frame.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            Object& ball = trail.GetObject();
            ball.SetPosition(ball.GetPosition() + Vec3(0.2f, 0.0f, 0.0f));
            Frames(1);
        }
    }
    // Points are ordered oldest first, so index 0 has the greatest age. The guard uses LaidCount
    // because Points may hold a head even when nothing has been laid.
    float OldestAge() const { return trail.LaidCount() > 0 ? trail.Points()[0].age : 0.0f; }

    TrailRenderer& trail;
};

TEST_F(TrailRendererTest, DropsPointsOlderThanItsTime) {
    Fly(60);
    EXPECT_LT(OldestAge(), 0.5f);
    EXPECT_NEAR(static_cast<int>(trail.LaidCount()), 30, 1) << "one point a frame for half a second";
    std::span<const TrailPoint> points = trail.Points();
    EXPECT_EQ(points.back().position, trail.GetObject().GetPosition()) << "the head is where the object is";
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](const TrailPoint& a, const TrailPoint& b) {
        return a.age > b.age;
    })) << "oldest first";
}

TEST_F(TrailRendererTest, ChangingTheTimeTakesEffectAtOnce) {
    Fly(30);
    trail.time = 0.1f;
    // At 0.1 s about six frames' worth of points remain, so one frame must drop some two dozen at
    // once.
    Fly(1);
    EXPECT_LT(OldestAge(), 0.1f);
    EXPECT_LE(trail.LaidCount(), 7u);

    // Tweened like the bomb's: 0.45 s after a hit, fading to nothing.
    trail.time = 0.45f;
    Fly(20);
    engine.Tweens().Float(trail, trail.time, 0.0f, 0.2f);
    // The tween takes 0.2 s, or 12 frames; the thirteenth is past its end.
    Fly(13);
    EXPECT_EQ(trail.LaidCount(), 0u);
    Fly(10);
    EXPECT_EQ(trail.LaidCount(), 0u) << "a trail time of 0 lays nothing";
}

TEST_F(TrailRendererTest, LaysPointsOnlyAsFarApartAsAsked) {
    trail.minVertexDistance = 0.5f;
    Fly(30); // six metres
    // Two steps cover 0.4 m, short of 0.5, and the third reaches 0.6, so 30 frames lay 30 / 3 = 10
    // points.
    EXPECT_EQ(trail.LaidCount(), 10u) << "every third frame";
    Frames(31);
    for (const TrailPoint& point : trail.Points()) {
        EXPECT_EQ(point.position, trail.GetObject().GetPosition())
            << "standing still, the old points aged out";
    }
}

TEST_F(TrailRendererTest, StopsLayingWhenNotEmittingAndClears) {
    Fly(10);
    trail.emitting = false;
    size_t laid = trail.LaidCount();
    Fly(5);
    // The 15 frames flown so far are only 0.25 s, but the check allows points to age out and rules
    // out just new ones.
    EXPECT_LE(trail.LaidCount(), laid);
    EXPECT_EQ(trail.Points().size(), trail.LaidCount()) << "no head while not emitting";
    trail.emitting = true;
    Fly(5);
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(TrailRendererTest, WidthAndColourRunFromHeadToTail) {
    trail.widthMultiplier = 0.4f;
    trail.widthCurve = FloatCurve::Line(1.0f, 0.0f);
    trail.colorGradient = {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 0.0f, 0.0f, 0.0f)}};
    Fly(60);
    for (const TrailPoint& point : trail.Points()) {
        // 0 at the head and close to 1 at the tail. A point aged 0.25 s is halfway, so its width
        // is 0.4 × 0.5 = 0.2 and its alpha 0.5.
        float along = point.age / trail.time;
        EXPECT_NEAR(point.width, 0.4f * (1.0f - along), 1e-4f);
        EXPECT_NEAR(point.color.a, 1.0f - along, 1e-4f);
    }
    EXPECT_NEAR(trail.Points().back().width, 0.4f, 1e-6f);
}

TEST_F(TrailRendererTest, AHiddenTrailComesBackWithoutItsOldPoints) {
    Fly(10);
    trail.GetObject().SetActive(false);
    // The jump happens while hidden. An old point would lie at 2 m or less and fail the check
    // below.
    trail.GetObject().SetPosition({100.0f, 0.0f, 0.0f});
    trail.GetObject().SetActive(true);
    Frames(1);
    for (const TrailPoint& point : trail.Points()) {
        EXPECT_EQ(point.position.x, 100.0f) << "no streak back to where it was hidden";
    }
}

TEST_F(TrailRendererTest, APointsAgeRunsInScaledTime) {
    engine.time.timeScale = 0.4f;
    Fly(30); // half a second of real time is 0.2 s of game time
    EXPECT_NEAR(OldestAge(), 0.2f, 0.01f);
    // Points are laid by distance, so slow motion still gives one a frame, and at 0.2 s none is
    // old enough to drop.
    EXPECT_EQ(trail.LaidCount(), 30u);
}

} // namespace
