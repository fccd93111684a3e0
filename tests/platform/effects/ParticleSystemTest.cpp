/*
 * Drives the particle system through a headless engine and checks what it reports: particle
 * counts, positions, sizes, colours and the stop notice. A test configures a system, calls Play,
 * advances time with Seconds or Frames, then reads the result. Small listener components are bound
 * to onStopped and count notices, or act on systems and pools from inside one. The expected
 * numbers follow from settings and elapsed time at sixty frames a second, so checkpoints sit a
 * little before or after the moment at which something is due. The last test leaves the fixture
 * and runs two engines side by side, one viewed and one not.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/EffectsSystem.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Sits on the same object as the system it listens to, so destroying that object takes both. The
// particle count is sampled inside the notice, which shows whether the system was already empty
// when it reported.
struct StopCounter final : Component {
    int stops = 0;
    size_t particlesAtStop = 0;
    ParticleSystem* system = nullptr;

    // Without a system the sample falls back to 0, the same as the field's default, so
    // particlesAtStop says something only once stops has risen.
    void Stopped() {
        ++stops;
        particlesAtStop = system ? system->ParticleCount() : 0;
    }
};

class ParticleSystemTest : public Support::EngineFixture {
protected:
    // A one-shot system: one burst at the start, particles that stand still and live `lifetime`.
    ParticleSystem& MakeBurst(int count, float lifetime, Object* parent = nullptr) {
        // The system is returned unplayed, so a test can still change settings or add bursts
        // before it calls Play.
        ParticleSystem& system = Make("burst", parent).AddComponent<ParticleSystem>();
        system.main.looping = false;
        system.main.duration = 0.1f;
        system.main.startLifetime = lifetime;
        system.main.startSpeed = 0.0f;
        // With no steady rate the burst is the sole source, which lets tests expect exact counts.
        system.emission.rateOverTime = 0.0f;
        // A burst is a time in seconds from the start of the cycle, then a count.
        system.emission.bursts = {{0.0f, count}};
        return system;
    }
    // A looping system with a steady rate and long-lived particles.
    ParticleSystem& MakeStream(float rate, float lifetime) {
        ParticleSystem& system = Make("stream").AddComponent<ParticleSystem>();
        system.main.looping = true;
        system.main.duration = 1.0f;
        system.main.startLifetime = lifetime;
        system.emission.rateOverTime = rate;
        return system;
    }
    // Assigning onStopped replaces whatever was bound before, so a system made here has one
    // listener at a time. The callback is bound to the counter's address, and the counter must
    // outlive the binding.
    StopCounter& ListenTo(ParticleSystem& system) {
        StopCounter& counter = system.GetObject().AddComponent<StopCounter>();
        counter.system = &system;
        system.onStopped = Callback::Of<&StopCounter::Stopped>(&counter);
        return counter;
    }
};

TEST_F(ParticleSystemTest, ReportsItsStopOnceAndAgainAfterAReplay) {
    ParticleSystem& system = MakeBurst(5, 0.5f);
    StopCounter& counter = ListenTo(system);
    Seconds(1.0);
    EXPECT_EQ(counter.stops, 0) << "a system never played has nothing to report";

    system.Play();
    // 0.3 s is past the 0.1 s duration but short of the 0.5 s life: emission is over, yet all five
    // particles live and hold the notice back.
    Seconds(0.3);
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_EQ(counter.stops, 0);
    // Now 0.6 s after Play, beyond the 0.5 s life, so the last particle is gone and the stop is
    // due.
    Seconds(0.3);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_EQ(counter.particlesAtStop, 0u);
    EXPECT_FALSE(system.IsPlaying());
    Seconds(2.0);
    EXPECT_EQ(counter.stops, 1) << "a stopped system reports once";

    // The replay repeats the same timing: nothing new at 0.3 s, the second notice by 0.6 s.
    system.Play();
    Seconds(0.3);
    EXPECT_EQ(counter.stops, 1);
    Seconds(0.3);
    EXPECT_EQ(counter.stops, 2) << "a replayed system reports its next stop";
}

// Acts on systems from inside a notice, as game code may.
struct Meddler final : Component {
    // Both pointers are optional and null means leave that action out, so a test can switch either
    // off between notices.
    ParticleSystem* replay = nullptr;
    Object* hide = nullptr;
    int stops = 0;

    // Hiding comes before replaying, and both happen within the one call, while the systems are
    // still being updated.
    void Stopped() {
        ++stops;
        if (hide) {
            hide->SetActive(false);
        }
        if (replay) {
            replay->Play();
        }
    }
};

TEST_F(ParticleSystemTest, NoticesMayPlayAndHideSystems) {
    ParticleSystem& first = MakeBurst(2, 0.3f);
    ParticleSystem& second = MakeBurst(2, 0.3f);
    // The meddler lives on the first system's object and replays that same system, so Play is
    // called on a system in the middle of reporting its own stop.
    Meddler& meddler = first.GetObject().AddComponent<Meddler>();
    meddler.replay = &first;
    first.onStopped = Callback::Of<&Meddler::Stopped>(&meddler);
    StopCounter& counter = ListenTo(second);
    // Both finish in the same frame; the first's notice hides the second before its turn comes.
    meddler.hide = &second.GetObject();
    first.Play();
    second.Play();
    // Both bursts die at about 0.3 s. The first is replayed there and lasts until about 0.6 s, so
    // at 0.5 s it has reported once.
    Seconds(0.5);
    EXPECT_EQ(meddler.stops, 1);
    EXPECT_EQ(counter.stops, 0) << "a hidden system owes no notice";
    meddler.hide = nullptr;
    // At 0.85 s the second run has ended near 0.6 s and the third, started there, lasts until
    // about 0.9 s. That gives two notices and two live particles.
    Seconds(0.35);
    EXPECT_EQ(meddler.stops, 2) << "replayed from its own notice";
    EXPECT_EQ(first.ParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, PlayingAnEmittingSystemAgainDoesNotRestartIt) {
    ParticleSystem& system = MakeBurst(4, 5.0f);
    // The second burst is due at 0.5 s, so the duration is stretched to 1 s to keep it inside the
    // cycle.
    system.emission.bursts.push_back({0.5f, 3});
    system.main.duration = 1.0f;
    system.Play();
    Seconds(0.3);
    // Played at 0.3 s while still emitting. A restart would fire the four again and push the burst
    // of three to 0.8 s, giving 8 at the 0.6 s check instead of 4 + 3 = 7.
    system.Play();
    Seconds(0.3);
    EXPECT_EQ(system.ParticleCount(), 7u) << "the first burst must not fire twice";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsLiveParticlesFinish) {
    ParticleSystem& system = MakeStream(40.0f, 1.0f);
    StopCounter& counter = ListenTo(system);
    system.Play();
    // Forty a second for half a second is about twenty particles; the check below asks for more
    // than ten so that the later comparisons have something to lose.
    Seconds(0.5);
    size_t atStop = system.ParticleCount();
    ASSERT_GT(atStop, 10u);

    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "live particles keep it playing";
    // 0.75 s after Play the oldest particle is 0.75 s old, so the count must be exactly what it
    // was at the stop.
    Seconds(0.25);
    EXPECT_EQ(system.ParticleCount(), atStop) << "none has reached its one-second life yet, none is new";
    // At 1.25 s those born in the first quarter second have passed their one-second life, and the
    // later ones still hold back the notice.
    Seconds(0.5);
    EXPECT_LT(system.ParticleCount(), atStop);
    EXPECT_EQ(counter.stops, 0);
    // At 1.55 s even the particles born just before the stop at 0.5 s have expired.
    Seconds(0.3);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_EQ(counter.stops, 1);
}

TEST_F(ParticleSystemTest, ClearEmptiesAndEmissionGoesOn) {
    ParticleSystem& system = MakeStream(30.0f, 5.0f);
    StopCounter& counter = ListenTo(system);
    system.Play();
    Seconds(0.5);
    ASSERT_GT(system.ParticleCount(), 0u);
    // Clear acts at once: count and positions are empty before another frame has run.
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.Positions().empty());
    Seconds(0.2);
    EXPECT_GT(system.ParticleCount(), 0u) << "a cleared system that was emitting still emits";

    // Stopped and cleared: the stop is reported at once, without waiting five seconds.
    system.Stop();
    // Stop ends the emission and Clear removes what Stop would have let live on. With neither left
    // the next frame reports, hence the single frame below.
    system.Clear();
    Frames(1);
    EXPECT_EQ(counter.stops, 1);
}

// One row of settings, a running time and the count expected at its end. Bursts are exact; a
// steady rate gets a tolerance of one, because the particle due on the last frame may fall on
// either side of the check.
struct EmissionCase {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    double seconds;
    int expected;
    int tolerance;
};

TEST_F(ParticleSystemTest, EmitsBurstCountsAndRateTimesTime) {
    // The looping burst fires at 0, 0.5 and 1.0 s within 1.2 s, so 3 x 4 = 12. Rates give 30 x 2 =
    // 60 when looping, 30 x 1 = 30 when the one-second duration cuts emission off, and 20 x 1 + 10
    // = 30 together with a burst.
    const EmissionCase cases[] = {
        {"first burst only", 0.0f, {{0.0f, 7}, {0.25f, 5}}, 0.5f, false, 0.1, 7, 0},
        {"both bursts", 0.0f, {{0.0f, 7}, {0.25f, 5}}, 0.5f, false, 0.3, 12, 0},
        {"bursts once without looping", 0.0f, {{0.0f, 7}, {0.25f, 5}}, 0.5f, false, 3.0, 12, 0},
        {"a burst every cycle", 0.0f, {{0.0f, 4}}, 0.5f, true, 1.2, 12, 0},
        {"a burst at the very end", 0.0f, {{0.5f, 6}}, 0.5f, false, 1.0, 6, 0},
        {"rate over two seconds", 30.0f, {}, 1.0f, true, 2.0, 60, 1},
        {"rate stops with the duration", 30.0f, {}, 1.0f, false, 2.0, 30, 1},
        {"rate and burst", 20.0f, {{0.0f, 10}}, 1.0f, false, 1.0, 30, 1},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Make(c.name).AddComponent<ParticleSystem>();
        // Far longer than the longest run of 3 s, so no particle dies and the live count equals
        // the number emitted.
        system.main.startLifetime = 100.0f;
        system.main.duration = c.duration;
        system.main.looping = c.looping;
        system.emission.rateOverTime = c.rate;
        system.emission.bursts = c.bursts;
        system.Play();
        Seconds(c.seconds);
        EXPECT_NEAR(static_cast<int>(system.ParticleCount()), c.expected, c.tolerance);
        // Removes the finished system, so later cases do not run beside it.
        GetScene().Destroy(system.GetObject());
    }
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstEmission) {
    ParticleSystem& system = MakeBurst(5, 5.0f);
    // The delay is longer than the 0.1 s duration. The burst can arrive only if the duration
    // starts counting after the delay: nothing at 0.4 s, all five at 0.6 s.
    system.main.startDelay = 0.5f;
    system.Play();
    Seconds(0.4);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.IsPlaying()) << "waiting out its delay counts as playing";
    Seconds(0.2);
    EXPECT_EQ(system.ParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEveryKindOfEmission) {
    // The five-second lives outlast the run, so no death frees a place and the counts must rest on
    // the caps: 50 asked and 20 kept, about 200 asked and 10 kept.
    ParticleSystem& burst = MakeBurst(50, 5.0f);
    burst.main.maxParticles = 20;
    burst.Play();
    ParticleSystem& stream = MakeStream(200.0f, 5.0f);
    stream.main.maxParticles = 10;
    stream.Play();
    Seconds(1.0);
    EXPECT_EQ(burst.ParticleCount(), 20u);
    // Storage is exactly the cap, neither rounded up nor sized for the fifty that were asked for.
    EXPECT_EQ(burst.Capacity(), 20u);
    EXPECT_EQ(stream.ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, LifetimesEndOnTimeAlsoInSlowMotion) {
    for (float timeScale : {1.0f, 0.4f}) {
        SCOPED_TRACE(timeScale);
        // Seconds counts unscaled time, while particles age in scaled time. At 0.4 a one-second
        // life therefore takes 1 / 0.4 = 2.5 s of running.
        engine.time.timeScale = timeScale;
        ParticleSystem& system = MakeBurst(10, 1.0f);
        system.Play();
        double realLife = 1.0 / timeScale;
        // At scale 0.4 this runs 2.45 s, an age of 0.98 s; the further 0.1 s below brings it to
        // 1.02 s, just past the end.
        Seconds(realLife - 0.05);
        EXPECT_EQ(system.ParticleCount(), 10u) << "slow motion stretches the lives";
        Seconds(0.1);
        EXPECT_EQ(system.ParticleCount(), 0u);
        GetScene().Destroy(system.GetObject());
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesFollow) {
    struct SpaceCase {
        SimulationSpace space;
        float expectedX; // world, after the object has moved from 0 to 5
    };
    for (SpaceCase c : {SpaceCase{SimulationSpace::World, 0.0f}, SpaceCase{SimulationSpace::Local, 5.0f}}) {
        SCOPED_TRACE(c.space == SimulationSpace::World ? "world" : "local");
        ParticleSystem& system = MakeBurst(1, 10.0f);
        // A point emitter with zero start speed puts the particle exactly on the object, so any
        // offset seen later comes from the move alone.
        system.shape.type = EmitterShape::Point;
        system.main.simulationSpace = c.space;
        system.Play();
        // The particle has to be born at the origin before the object moves, or both spaces would
        // give the same answer.
        Frames(1);
        system.GetObject().SetPosition({5.0f, 0.0f, 0.0f});
        Frames(1);
        ASSERT_EQ(system.ParticleCount(), 1u);
        // Positions are in simulation space and need this matrix before they can be compared in
        // the world. The w of 1 lets the object's translation apply, which is what carries the
        // local particle to 5.
        Vec3 world = Vec3(system.SimulationToWorld() * Vec4(system.Positions()[0], 1.0f));
        EXPECT_NEAR(world.x, c.expectedX, 1e-4f);
        GetScene().Destroy(system.GetObject());
    }
}

TEST_F(ParticleSystemTest, AFastWorldEmitterLeavesAnEvenStream) {
    ParticleSystem& system = MakeStream(600.0f, 5.0f); // ten a frame
    system.main.simulationSpace = SimulationSpace::World;
    system.main.startSpeed = 0.0f;
    system.shape.type = EmitterShape::Point;
    system.Play();
    // Moved after Play and before the first frame, so the whole metre counts as travel within that
    // frame.
    system.GetObject().SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    // One below the ten due, to allow for rounding. It also guarantees a non-empty range, which
    // the dereferences of low and high below depend on.
    ASSERT_GE(system.ParticleCount(), 9u);
    auto [low, high] = std::minmax_element(system.Positions().begin(), system.Positions().end(),
                                           [](Vec3 a, Vec3 b) { return a.x < b.x; });
    // Ten births spread over a metre lie about 0.1 apart, so the first must be near the start of
    // the path.
    EXPECT_LT(low->x, 0.2f) << "particles are born along the frame's path, not all at its end";
    EXPECT_NEAR(high->x, 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, RateOverDistanceEmitsOnlyWhileTheObjectTravels) {
    // The time rate is zero, so distance is the sole source, and ten-second lives keep every
    // particle until the count is taken.
    ParticleSystem& system = MakeStream(0.0f, 10.0f);
    system.main.simulationSpace = SimulationSpace::World;
    system.emission.rateOverDistance = 4.0f;
    system.Play();
    Seconds(1.0);
    EXPECT_EQ(system.ParticleCount(), 0u) << "standing still";
    // Sixty steps of 0.05 m make 3 m, and at four a metre that is 12 particles. The tolerance
    // covers one that falls on the last step.
    for (int frame = 1; frame <= 60; ++frame) {
        system.GetObject().SetPosition({0.05f * static_cast<float>(frame), 0.0f, 0.0f});
        Frames(1);
    }
    EXPECT_NEAR(static_cast<int>(system.ParticleCount()), 12, 1) << "three metres at four a metre";
}

TEST_F(ParticleSystemTest, AMoveWhileIdleIsNoTravelForTheNextPlay) {
    // Lives of 0.2 s let the system run empty soon after Stop, so that it is idle, and not merely
    // finishing, when the object is moved again.
    ParticleSystem& system = MakeStream(0.0f, 0.2f);
    system.main.simulationSpace = SimulationSpace::World;
    system.emission.rateOverDistance = 4.0f;
    system.Play();
    system.GetObject().SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_GT(system.ParticleCount(), 0u) << "a metre travelled while emitting";
    system.Stop();
    Seconds(0.5);
    ASSERT_FALSE(system.IsPlaying());
    // Five metres moved while idle would be worth twenty particles at four a metre if the next
    // Play counted them.
    system.GetObject().SetPosition({6.0f, 0.0f, 0.0f});
    Frames(2);
    system.Play();
    Frames(2);
    EXPECT_EQ(system.ParticleCount(), 0u) << "played again where it stands, it has not travelled";
}

TEST_F(ParticleSystemTest, SizesAndColorsAreThoseOfTheLatestFrameWhenEverRead) {
    // Twins from one seed: one read every frame, one only at the end, once particles have died
    // and the survivors were moved into their places.
    auto make = [&] {
        ParticleSystem& system = MakeStream(60.0f, 0.5f);
        system.main.randomSeed = 7;
        // Varied lifetimes make particles die out of birth order, so storage order is disturbed in
        // both twins.
        system.main.startLifetime = {0.2f, 0.6f};
        system.main.startSize = {0.5f, 2.0f};
        system.colorOverLifetime = {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 0.0f, 0.0f, 0.0f)}};
        system.sizeOverLifetime = FloatCurve::Line(1.0f, 0.2f);
        system.Play();
        return &system;
    };
    ParticleSystem& watched = *make();
    ParticleSystem& unread = *make();
    float sizeSeen = 0.0f;
    // 45 frames are 0.75 s, longer than the longest life of 0.6 s, so the earliest particles have
    // died by the end.
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        for (float size : watched.Sizes()) {
            sizeSeen += size;
        }
    }
    EXPECT_GT(sizeSeen, 0.0f);
    ASSERT_EQ(watched.ParticleCount(), unread.ParticleCount());
    ASSERT_GT(unread.ParticleCount(), 0u);
    // Exact equality is intended: values worked out late must match those read every frame to the
    // last bit, and in the same order.
    for (size_t i = 0; i < unread.ParticleCount(); ++i) {
        EXPECT_EQ(unread.Sizes()[i], watched.Sizes()[i]) << i;
        EXPECT_EQ(unread.Colors()[i], watched.Colors()[i]) << i;
    }
    // Read once and then again after a frame: the second read is of the new frame.
    std::vector<float> before(unread.Sizes().begin(), unread.Sizes().end());
    Frames(1);
    EXPECT_EQ(std::vector<float>(watched.Sizes().begin(), watched.Sizes().end()),
              std::vector<float>(unread.Sizes().begin(), unread.Sizes().end()));
    // Every size shrinks along the curve as the particle ages, so an unchanged list would mean
    // values left over from the previous read.
    EXPECT_NE(before, std::vector<float>(unread.Sizes().begin(), unread.Sizes().end()));
}

TEST_F(ParticleSystemTest, ColorAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem& system = MakeBurst(1, 1.0f);
    system.main.startSize = 2.0f;
    system.main.startColor = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    // The keys are given end first; the expected colours hold only if the gradient goes by key
    // time and not by list order.
    system.colorOverLifetime = {{1.0f, Vec4(1.0f, 0.0f, 0.0f, 0.0f)}, {0.0f, Vec4(1.0f)}};
    system.sizeOverLifetime = FloatCurve::Line(1.0f, 0.0f);
    system.Play();
    struct Checkpoint {
        double at; // seconds into the life
        Vec4 color;
        float size;
    };
    double elapsed = 0.0;
    // With a one-second life the time is also the fraction lived. At 0.25 the curve gives 0.75, so
    // size is 2 x 0.75 = 1.5, and green, blue and alpha have dropped from 1 to 0.75.
    for (Checkpoint c : {Checkpoint{0.25, {1.0f, 0.75f, 0.75f, 0.75f}, 1.5f},
                         Checkpoint{0.5, {1.0f, 0.5f, 0.5f, 0.5f}, 1.0f},
                         Checkpoint{0.75, {1.0f, 0.25f, 0.25f, 0.25f}, 0.5f}}) {
        SCOPED_TRACE(c.at);
        // Seconds advances by an amount, so only the gap since the previous checkpoint is run.
        Seconds(c.at - elapsed);
        elapsed = c.at;
        ASSERT_EQ(system.ParticleCount(), 1u);
        Vec4 color = system.Colors()[0];
        for (int lane = 0; lane < 4; ++lane) {
            // One frame is 1/60, about 0.017 of the life, so the tolerance is roughly a frame's
            // change. Sizes get twice that because they start at 2.
            EXPECT_NEAR(color[lane], c.color[lane], 0.02f);
        }
        EXPECT_NEAR(system.Sizes()[0], c.size, 0.04f);
    }
}

TEST_F(ParticleSystemTest, StartColorsComeFromTheirRangeOrPalette) {
    Vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);
    ParticleSystem& blended = MakeBurst(40, 5.0f);
    blended.main.startColor = {red, blue};
    blended.Play();
    ParticleSystem& picked = MakeBurst(40, 5.0f);
    picked.main.startPalette = {red, blue, green};
    picked.Play();
    Frames(1);
    for (Vec4 color : blended.Colors()) {
        // Any mix of the two colours keeps red plus blue at 1; separate draws for each channel
        // would break the sum.
        EXPECT_NEAR(color.r + color.b, 1.0f, 1e-4f) << "a blend of red and blue";
        EXPECT_EQ(color.g, 0.0f);
    }
    int seen[3] = {};
    for (Vec4 color : picked.Colors()) {
        // Compared exactly, since a palette colour has to arrive unblended.
        bool isRed = color == red, isBlue = color == blue, isGreen = color == green;
        EXPECT_TRUE(isRed || isBlue || isGreen) << "exactly one of the palette's colours";
        seen[0] += isRed;
        seen[1] += isBlue;
        seen[2] += isGreen;
    }
    // With even odds, forty picks miss one of the three colours about once in four million runs,
    // so an unseen colour points to the choice itself.
    EXPECT_TRUE(seen[0] > 0 && seen[1] > 0 && seen[2] > 0);
}

// Height is checked in the world and speed in simulation space. The turned local case shows that
// gravity keeps pointing down the world's y whichever way the object faces.
TEST_F(ParticleSystemTest, GravityAndDragActInTheWorldFrame) {
    struct MotionCase {
        const char* name;
        float gravity;
        float drag;
        float startSpeed;
        Vec3 objectEuler;
        SimulationSpace space;
        bool checkHeight;
        float expectedWorldY; // after one second
        float expectedSpeed;
    };
    // Sixty steps fall 9.81 x (60 x 61 / 2) / 3600 = 4.987 m, and half gravity upwards gives 2.493
    // m. Drag leaves 10 / e, about 3.68, of the starting speed; that case skips the height.
    const MotionCase cases[] = {
        // Semi-implicit steps of 1/60 s fall a little further than 4.905 m.
        {"falls", 1.0f, 0.0f, 0.0f, {0, 0, 0}, SimulationSpace::World, true, -4.99f, 9.81f},
        {"falls down in a turned local frame",
         1.0f,
         0.0f,
         0.0f,
         {90, 0, 0},
         SimulationSpace::Local,
         true,
         -4.99f,
         9.81f},
        {"rises", -0.5f, 0.0f, 0.0f, {0, 0, 0}, SimulationSpace::World, true, 2.49f, 4.905f},
        {"drag slows by e each second",
         0.0f,
         1.0f,
         10.0f,
         {0, 0, 0},
         SimulationSpace::World,
         false,
         0.0f,
         10.0f * std::exp(-1.0f)},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeBurst(1, 5.0f);
        system.shape.type = EmitterShape::Point;
        system.main.gravityModifier = c.gravity;
        system.main.drag = c.drag;
        system.main.startSpeed = c.startSpeed;
        system.main.simulationSpace = c.space;
        system.GetObject().SetEulerAngles(c.objectEuler);
        system.Play();
        Seconds(1.0);
        ASSERT_EQ(system.ParticleCount(), 1u);
        // A rotation does not change a vector's length, so the speed can be compared without
        // converting from the local frame.
        EXPECT_NEAR(glm::length(system.Velocities()[0]), c.expectedSpeed, 0.02f);
        if (c.checkHeight) {
            Vec3 world = Vec3(system.SimulationToWorld() * Vec4(system.Positions()[0], 1.0f));
            EXPECT_NEAR(world.y, c.expectedWorldY, 0.02f);
        }
        GetScene().Destroy(system.GetObject());
    }
}

TEST_F(ParticleSystemTest, ChildSystemsPlayWithTheParentAndHoldItsNotice) {
    ParticleSystem& parent = MakeBurst(3, 0.2f);
    // The child system sits on an object below the parent's, which is what makes it part of the
    // parent's play; the test never plays it directly.
    ParticleSystem& child = MakeBurst(4, 1.0f, &parent.GetObject());
    StopCounter& counter = ListenTo(parent);
    parent.Play();
    Frames(1);
    EXPECT_EQ(parent.ParticleCount(), 3u);
    EXPECT_EQ(child.ParticleCount(), 4u);
    // The parent's own particles end at 0.2 s and the child's at 1 s. Here, at about 0.5 s, the
    // two IsAlive calls must differ: the flag says whether children count.
    Seconds(0.5);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));
    EXPECT_EQ(counter.stops, 0) << "the child's sparks are still flying";
    Seconds(0.6);
    EXPECT_EQ(counter.stops, 1);

    // A hidden child does not keep the parent waiting.
    child.GetObject().SetActive(false);
    parent.Play();
    Seconds(0.3);
    EXPECT_EQ(counter.stops, 2);
}

TEST_F(ParticleSystemTest, AHiddenSystemStartsAfreshAndPlaysOnEnableWhenAsked) {
    ParticleSystem& system = MakeBurst(5, 5.0f);
    StopCounter& counter = ListenTo(system);
    system.main.playOnEnable = true;
    system.Play();
    Frames(1);
    // No frame runs between hiding and the checks: particles and playing state must be gone as
    // soon as the call returns.
    system.GetObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    Seconds(1.0);
    EXPECT_EQ(counter.stops, 0) << "hiding owes no notice";

    // Enabling starts emission immediately, but the burst appears with the next frame. Five, not
    // ten, shows a fresh start with nothing kept from before.
    system.GetObject().SetActive(true);
    EXPECT_TRUE(system.IsEmitting());
    Frames(1);
    EXPECT_EQ(system.ParticleCount(), 5u);
}

// A janitor that binds once, at creation, and returns the effect to its pool when told.
struct Returner final : Component {
    // Null until the factory sets it after AddComponent, so the pool must be assigned before the
    // first notice arrives.
    ObjectPool* pool = nullptr;
    int returns = 0;

    // Looks up the ParticleSystem on its own object and uses it unchecked, so the system has to be
    // added before this component.
    void OnCreate() override {
        GetObject().GetComponent<ParticleSystem>()->onStopped = Callback::Of<&Returner::Stopped>(this);
    }
    // Counts first, then gives the object back from inside the system's own notice, so the pool
    // deactivates an effect that is still reporting.
    void Stopped() {
        ++returns;
        pool->Despawn(GetObject());
    }
};

TEST_F(ParticleSystemTest, APooledEffectReturnsItselfAfterEverySpawn) {
    ObjectPool& pool = engine.Pools().CreatePool("Particles");
    pool.AddItem(
        "Puff",
        [&](Scene& scene, Object& parent) -> Object& {
            Object& puff = scene.CreateObject("Puff", &parent);
            // Added ahead of the Returner, whose OnCreate needs it.
            ParticleSystem& system = puff.AddComponent<ParticleSystem>();
            system.main.looping = false;
            system.main.duration = 0.1f;
            system.main.startLifetime = 0.3f;
            system.emission.rateOverTime = 0.0f;
            system.emission.bursts = {{0.0f, 6}};
            puff.AddComponent<Returner>().pool = &pool;
            return puff;
        },
        1);
    for (int spawn = 1; spawn <= 3; ++spawn) {
        SCOPED_TRACE(spawn);
        Object* puff = pool.Spawn("Puff", Vec3(static_cast<float>(spawn), 0, 0), QuatIdentity());
        ASSERT_NE(puff, nullptr);
        // The factory leaves playOnEnable alone, so each spawn is played explicitly.
        puff->GetComponent<ParticleSystem>()->Play();
        Frames(1);
        EXPECT_EQ(puff->GetComponent<ParticleSystem>()->ParticleCount(), 6u);
        // Waits for the effect to send itself back. The burst lives 0.3 s, so the one-second limit
        // is reached only if the notice fails to come.
        EXPECT_TRUE(loop.RunUntil([&] { return !pool.IsSpawned(*puff); }, 1.0));
        EXPECT_EQ(puff->GetComponent<Returner>()->returns, spawn);
    }
    // Three spawns were served by one instance, so the binding made once at creation has worked
    // for each of them.
    EXPECT_EQ(pool.InstanceCount(), 1u);
}

TEST_F(ParticleSystemTest, ParticlesNeverDrawFromTheGamesGenerator) {
    ParticleSystem& system = MakeStream(100.0f, 0.5f);
    // Ranges for speed and size and a sphere shape give the system plenty of random values to
    // draw.
    system.main.startSpeed = {1.0f, 5.0f};
    system.main.startSize = {0.1f, 0.5f};
    system.shape.type = EmitterShape::Sphere;
    system.Play();
    Seconds(1.0);
    ASSERT_GT(system.ParticleCount(), 0u);
    Random untouched(12345);
    // A fresh generator with the engine's starting seed must give the same next bits. A single
    // draw by the particles would have moved the engine's generator on and broken the match.
    EXPECT_EQ(engine.random.NextBits(), untouched.NextBits());
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsItsPatternEveryPlay) {
    ParticleSystem& system = MakeBurst(3, 0.2f);
    system.main.randomSeed = 99;
    system.main.startSpeed = {1.0f, 5.0f};
    system.shape.type = EmitterShape::Sphere;
    std::vector<Vec3> first;
    for (int play = 0; play < 2; ++play) {
        system.Play();
        Frames(1);
        std::vector<Vec3> now(system.Positions().begin(), system.Positions().end());
        if (play == 0) {
            first = now;
        } else {
            EXPECT_EQ(now, first);
        }
        // Lets the 0.2 s lives run out, so the next Play is a true replay; playing a system that
        // is still emitting would not restart it.
        Seconds(0.5);
    }
}

TEST_F(ParticleSystemTest, WarmFramesKeepTheirStorage) {
    ParticleSystem& system = MakeStream(120.0f, 0.4f);
    // 120 a second over 0.4 s lives is about 48 alive, and the burst of 30 would make 78, so the
    // cap of 64 is really reached.
    system.main.maxParticles = 64;
    system.emission.bursts = {{0.5f, 30}};
    system.Play();
    Seconds(1.0);
    // Taken once the system has been through its fullest moment. A later reallocation would show
    // up as a different address.
    const Vec3* storage = system.Positions().data();
    for (int round = 0; round < 4; ++round) {
        system.Stop();
        // Longer than the 0.4 s lives, so each round empties the system completely and fills it
        // again.
        Seconds(0.5);
        system.Play();
        Seconds(1.0);
    }
    EXPECT_EQ(system.Positions().data(), storage);
    EXPECT_EQ(system.Capacity(), 64u);
}

} // namespace

// Unviewed, particles take the same draws, live as long and stop on the same frame, so whatever
// hears the notice (a pooled effect going back) does so on the frame a drawn run would; they only
// stand where they were born.
TEST(ParticleSystemUnviewed, LivesAndNoticesAreThoseOfADrawnRunButNothingMoves) {
    // Each run owns its engine, so the two share no clock or generator and differ only in the
    // viewed flag. No seed is set, so the comparison relies on two fresh engines giving their
    // systems the same one.
    struct Run {
        explicit Run(bool viewed) {
            engine.System<EffectsSystem>().SetViewed(viewed);
            Object& object = engine.GetScene().CreateObject("sparks");
            system = &object.AddComponent<ParticleSystem>();
            system->main.looping = false;
            system->main.duration = 0.5f;
            system->main.startLifetime = {0.2f, 1.5f};
            system->main.startSpeed = {1.0f, 4.0f};
            system->main.gravityModifier = 1.0f;
            system->emission.rateOverTime = 40.0f;
            system->emission.bursts = {{0.0f, 12}};
            counter = &object.AddComponent<StopCounter>();
            counter->system = system;
            system->onStopped = Callback::Of<&StopCounter::Stopped>(counter);
            system->Play();
        }
        // Declared before the loop, which holds a reference to it. Both are built before the
        // constructor's body runs and uses the engine.
        Engine engine;
        HeadlessLoop loop{engine};
        ParticleSystem* system = nullptr;
        StopCounter* counter = nullptr;
    };
    Run drawn(true);
    Run unviewed(false);
    int stopFrame = -1;
    int oldOnes = 0;
    // 150 frames are 2.5 s. The last particle is born by 0.5 s and lives at most 1.5 s, so both
    // runs finish within about 120 frames.
    for (int frame = 0; frame < 150; ++frame) {
        auto copy = [](std::span<const Vec3> positions) {
            return std::vector<Vec3>(positions.begin(), positions.end());
        };
        // Copied because the coming frame changes the system's positions in place.
        const std::vector<Vec3> drawnBefore = copy(drawn.system->Positions());
        const std::vector<Vec3> unviewedBefore = copy(unviewed.system->Positions());
        drawn.loop.RunFrames(1);
        unviewed.loop.RunFrames(1);
        // An assertion, since the loop below uses one index for both systems and would read past
        // the end if their counts differed.
        ASSERT_EQ(unviewed.system->ParticleCount(), drawn.system->ParticleCount()) << "frame " << frame;
        ASSERT_EQ(unviewed.counter->stops, drawn.counter->stops) << "frame " << frame;
        const float frameTime = drawn.engine.time.deltaTime;
        for (size_t i = 0; i < unviewed.system->ParticleCount(); ++i) {
            ASSERT_EQ(unviewed.system->Age(i), drawn.system->Age(i));
            // A particle no older than one frame has no place in the earlier copies to be compared
            // with.
            if (drawn.system->Age(i) <= frameTime) {
                continue; // born this frame
            }
            // Lived through the frame: drawn it flew on, unviewed it is where it was.
            ++oldOnes;
            // Searches by value because a death can move a survivor to another index between the
            // two frames.
            auto in = [](const std::vector<Vec3>& list, Vec3 v) {
                return std::find(list.begin(), list.end(), v) != list.end();
            };
            EXPECT_FALSE(in(drawnBefore, drawn.system->Positions()[i]));
            EXPECT_TRUE(in(unviewedBefore, unviewed.system->Positions()[i]));
        }
        if (stopFrame < 0 && drawn.counter->stops > 0) {
            stopFrame = frame;
        }
    }
    // Guards against a loop that skipped every particle and so proved nothing.
    EXPECT_GT(oldOnes, 100);
    // Emission lasts 0.5 s, which is thirty frames; the notice must wait for the particles that
    // outlive it.
    EXPECT_GT(stopFrame, 30) << "the run outlives its emission";
    EXPECT_EQ(unviewed.counter->stops, 1);
}
