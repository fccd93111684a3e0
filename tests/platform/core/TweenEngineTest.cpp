// The tween engine: timing, eases, loops, kinds of value, kills, stale owners and re-entrant
// completions.

#include "platform/core/TweenEngine.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A power of two, so that passes end exactly on frame boundaries.
constexpr float Frame = 1.0f / 64.0f;
// Slack for values built up over many float steps; ends that must be hit are mostly checked with
// the tighter EXPECT_FLOAT_EQ.
constexpr float Tolerance = 1e-5f;

class Listener final : public Component {
public:
    int completions = 0;
    std::function<void()> then; // what the completion does besides counting

    // Counts before it calls the hook, so a hook that kills or starts tweens cannot lose the
    // completion that is running.
    void Done() {
        ++completions;
        if (then) {
            then();
        }
    }
};

class TweenEngineTest : public Support::EngineFixture {
protected:
    // Drives the tween engine alone, in frames of `Frame`, scaled and real time alike.
    void Advance(float seconds) {
        // Rounds to whole frames: 0.25 s is 16 updates and 1 s is 64. A time that is no multiple
        // of 1/64 s would be moved to the nearest frame.
        int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            tweens.Update(Frame, Frame);
        }
    }
    Listener& MakeListener() { return Make("listener").AddComponent<Listener>(); }
    // A tween of a plain float with no owner, keyed on the float.
    Tween FieldTween(float& field, float to, float duration) {
        // The engine writes through this reference on later updates, and with no owner nothing
        // ends the tween when the float goes away. The float must outlive every update in which
        // the tween still plays.
        return tweens.Float(ObjectRef{}, &field, field, to, duration);
    }

    // Bound to the engine of the fixture base, which is constructed before this member.
    TweenEngine& tweens = engine.Tweens();
};

void ExpectVec3Near(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

// The angle of the rotation about z, in (-180, 180].
float AngleAboutZ(Quat rotation) {
    // Turns the x axis and measures where it lands, so 350 degrees reads as -10. This holds only
    // for rotations about z alone.
    Vec3 right = rotation * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}

// Timing and eases.

TEST_F(TweenEngineTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    float field = 0.0f;
    FieldTween(field, 10.0f, 1.0f);
    Advance(0.5f);
    EXPECT_NEAR(field, 7.5f, Tolerance); // OutQuad(0.5) = 0.75

    // The second tween is made after the change and the first before it. At 0.75 s the first must
    // still follow its old curve: 10 * (1 - 0.25^2) = 9.375.
    tweens.SetDefaultEase(Ease::Linear);
    float other = 0.0f;
    FieldTween(other, 10.0f, 1.0f);
    Advance(0.25f);
    EXPECT_NEAR(other, 2.5f, Tolerance);
    EXPECT_NEAR(field, 9.375f, Tolerance) << "a running tween keeps its ease"; // OutQuad(0.75)
}

TEST_F(TweenEngineTest, NamedEaseOverridesTheDefault) {
    float field = 0.0f;
    FieldTween(field, 8.0f, 1.0f).SetEase(Ease::InCubic);
    // Halfway in time, the default OutQuad would give 6 here, so 1 can come only from the named
    // ease.
    Advance(0.5f);
    EXPECT_NEAR(field, 1.0f, Tolerance); // 8 * 0.5^3
}

TEST_F(TweenEngineTest, TimeScaleStretchesScaledTweensButNotUnscaledOnes) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Listener& listener = MakeListener();
    FieldTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Callback::Of<&Listener::Done>(&listener));
    FieldTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).Unscaled();
    // Set after both tweens were made, so the scale has to act on each frame's time and not on a
    // duration fixed at the start.
    engine.time.timeScale = 0.4f;

    // Runs whole engine frames rather than Advance, because the scaling happens before the tween
    // engine gets its two times.
    Frames(60); // one real second
    EXPECT_NEAR(scaled, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_EQ(listener.completions, 0);

    Frames(89); // 2.483 s real: 0.993 s of game time
    EXPECT_EQ(listener.completions, 0);
    // Frame 150 lands on 1 s of game time only up to rounding, so the test checks at 149 (0.993 s)
    // and 151 (1.007 s) and leaves the boundary alone.
    Frames(2);
    EXPECT_EQ(listener.completions, 1);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenEngineTest, UpdateTakesScaledAndRealTimeSeparately) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FieldTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FieldTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).Unscaled();
    // The scaled time comes first and the real time second; each tween reads just one of them.
    tweens.Update(0.0f, 0.5f); // a paused game
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenEngineTest, DelayCarriesItsRemainderIntoTheFirstStep) {
    float field = 0.0f;
    FieldTween(field, 1.0f, 1.0f).SetEase(Ease::Linear).Delay(0.25f);
    tweens.Update(0.125f, 0.125f);
    EXPECT_FLOAT_EQ(field, 0.0f);
    // The first update left 0.125 s of delay. This one spends 0.125 s on it and the other 0.125 s
    // on the tween, so no time is lost at the border.
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(field, 0.125f);
}

TEST_F(TweenEngineTest, StartValueIsCapturedAfterTheDelay) {
    Object& object = Make("mover");
    tweens.LocalMove(object, {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    // Both tweens are made while x is 0. A start captured here would run from 0 to 3 and stand at
    // 1.5 halfway; captured after the delay it runs from 1 to 3 and stands at 2.
    tweens.LocalMove(object, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).Delay(0.25f);
    Advance(0.25f);
    EXPECT_NEAR(object.GetLocalPosition().x, 1.0f, Tolerance);
    Advance(0.25f);
    EXPECT_NEAR(object.GetLocalPosition().x, 2.0f, Tolerance)
        << "the second tween began where the first ended";
    Advance(0.25f);
    EXPECT_FLOAT_EQ(object.GetLocalPosition().x, 3.0f);
}

TEST_F(TweenEngineTest, ZeroDurationCompletesAtItsFirstUpdateAfterTheDelay) {
    Listener& listener = MakeListener();
    float field = 2.0f;
    // The delay still counts with no duration: the value holds at 2 until the delay runs out, then
    // jumps to 5 in that same update.
    FieldTween(field, 5.0f, 0.0f).Delay(0.25f).OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(0.125f);
    EXPECT_FLOAT_EQ(field, 2.0f);
    Advance(0.125f);
    EXPECT_FLOAT_EQ(field, 5.0f);
    // A further second shows that the completion does not come twice.
    Advance(1.0f);
    EXPECT_EQ(listener.completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, ZeroDurationForeverHoldsItsEndAndNeverCompletes) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    // Minus one loops without end. Passes without length can never be used up, so the update has
    // to return with the end value in place and leave the tween playing.
    TweenHandle handle =
        FieldTween(field, 3.0f, 0.0f).Loops(-1).OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(1.0f);
    EXPECT_FLOAT_EQ(field, 3.0f);
    EXPECT_TRUE(tweens.IsPlaying(handle));
    EXPECT_EQ(listener.completions, 0);
}

// Loops.

struct LoopCase {
    const char* name;
    // Minus one, used in other tests, means forever; these cases are all finite.
    int loops;
    LoopType type;
    float atOneAndAQuarter; // value 1.25 passes in, from 0 to 1 linearly
    // With Yoyo an even number of passes ends back at 0 and an odd number at 1; Restart ends at 1
    // whatever the number.
    float atEnd;
    // Each pass lasts one second, so this must equal loops; the test uses it to find the last
    // frame.
    float duration; // of all passes
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// failures then show the name and not raw bytes.
void PrintTo(const LoopCase& loop, std::ostream* out) {
    *out << loop.name;
}

class TweenLoopTest : public TweenEngineTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, RunsItsPassesAndCompletesOnce) {
    const LoopCase& loopCase = GetParam();
    Listener& listener = MakeListener();
    float field = 0.0f;
    TweenHandle handle = FieldTween(field, 1.0f, 1.0f)
                             .SetEase(Ease::Linear)
                             .Loops(loopCase.loops, loopCase.type)
                             .OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(1.25f);
    EXPECT_NEAR(field, loopCase.atOneAndAQuarter, Tolerance);
    // Stops one frame short of the end. For two passes that is 80 frames and then 47, 127 of 128,
    // so a completion one frame early is caught.
    Advance(loopCase.duration - 1.25f - Frame);
    EXPECT_EQ(listener.completions, 0);
    EXPECT_TRUE(tweens.IsPlaying(handle));
    Advance(Frame);
    EXPECT_EQ(listener.completions, 1);
    EXPECT_FALSE(tweens.IsPlaying(handle));
    EXPECT_FLOAT_EQ(field, loopCase.atEnd);
    // Time past the end must neither complete the tween again nor start another pass.
    Advance(3.0f);
    EXPECT_EQ(listener.completions, 1);
}

// A quarter into the second pass, Yoyo is on its way down at 0.75 while Restart has begun again at
// 0.25. The names become parts of test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"TwoYoyoEndsWhereItStarted", 2, LoopType::Yoyo, 0.75f, 0.0f, 2.0f},
                      LoopCase{"ThreeYoyoEndsAtTheTarget", 3, LoopType::Yoyo, 0.75f, 1.0f, 3.0f},
                      LoopCase{"TwoRestartEndsAtTheTarget", 2, LoopType::Restart, 0.25f, 1.0f, 2.0f},
                      LoopCase{"FourRestart", 4, LoopType::Restart, 0.25f, 1.0f, 4.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TweenEngineTest, ForeverYoyoNeverCompletesAndStaysBetweenItsEnds) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    TweenHandle handle = FieldTween(field, 1.0f, 0.25f)
                             .Loops(-1, LoopType::Yoyo)
                             .OnComplete(Callback::Of<&Listener::Done>(&listener));
    // Each starts at the opposite end, so the final checks pass only if the tween really reached
    // both 0 and 1.
    float lowest = 1.0f;
    float highest = 0.0f;
    // One minute of frames. A pass is 16 frames, so that is 240 passes, each ending exactly on an
    // update.
    for (int i = 0; i < 64 * 60; ++i) {
        tweens.Update(Frame, Frame);
        lowest = std::min(lowest, field);
        highest = std::max(highest, field);
    }
    EXPECT_TRUE(tweens.IsPlaying(handle));
    EXPECT_EQ(listener.completions, 0);
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST_F(TweenEngineTest, LongFrameCrossesSeveralPassesAtOnce) {
    float field = 0.0f;
    FieldTween(field, 1.0f, 0.25f).SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo);
    // 1.0625 s in one update. Counted from zero, even passes go up and odd ones down; pass 4 is a
    // quarter done, hence 0.25.
    tweens.Update(0.25f * 4.25f, 0.0f); // four passes and a quarter: on the way up again
    EXPECT_NEAR(field, 0.25f, Tolerance);
    tweens.Update(0.25f, 0.0f); // the fifth pass ends: a quarter of the way back down
    EXPECT_NEAR(field, 0.75f, Tolerance);
}

TEST_F(TweenEngineTest, OneLongFrameEndsOnTheLastPassesEnd) {
    struct Case {
        int loops;
        float duration;
        float expected;
    };
    // Zero loops is one pass.
    const Case cases[] = {
        {2, 0.25f, 0.0f}, {3, 0.25f, 1.0f}, {2, 0.0f, 0.0f}, {3, 0.0f, 1.0f}, {0, 0.25f, 1.0f}};
    // Each tween ends within its single update, before the field it writes to goes out of scope.
    for (const Case& c : cases) {
        float field = 0.0f;
        FieldTween(field, 1.0f, c.duration).Loops(c.loops, LoopType::Yoyo);
        // Longer than the longest case, 0.75 s in all. The direction of the last pass must come
        // out right even when passes have no length: two end at 0 and three at 1.
        tweens.Update(5.0f, 5.0f);
        EXPECT_FLOAT_EQ(field, c.expected) << c.loops << " passes of " << c.duration << " s";
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

// Kinds of value.

TEST_F(TweenEngineTest, RotationTakesTheShortestWay) {
    Object& object = Make("spinner");
    object.SetLocalEulerAngles({0, 0, 350});
    // From 350, which is -10, to 10 is 20 degrees through zero. The long way round is 340 degrees
    // and would break the bound of 10 within the first frames.
    tweens.LocalRotate(object, Vec3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 64; ++i) {
        tweens.Update(Frame, Frame);
        float angle = AngleAboutZ(object.GetLocalRotation());
        EXPECT_LE(std::abs(angle), 10.0f + Tolerance) << "frame " << i;
        // Index 31 is the 32nd update, half of the 64, where the turn passes through zero.
        if (i == 31) {
            EXPECT_NEAR(angle, 0.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(AngleAboutZ(object.GetLocalRotation()), 10.0f, 1e-3f);
}

TEST_F(TweenEngineTest, WorldRotationReachesItsTargetUnderARotatedParent) {
    Object& parent = Make("parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    Object& child = Make("child", &parent);
    // The target is in world space, so the child's local rotation has to make up for the parent's
    // 90 degrees.
    Quat target = EulerToQuat({30, 45, 0});
    tweens.Rotate(child, target, 0.5f);
    Advance(0.5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(child.GetRotation(), target)), 1.0f, 1e-5f);
}

TEST_F(TweenEngineTest, WorldMoveReachesItsTargetUnderAnOffsetParent) {
    Object& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    Object& child = Make("child", &parent);
    tweens.Move(child, {1, 2, 3}, 0.5f);
    Advance(0.5f);
    ExpectVec3Near(child.GetPosition(), {1, 2, 3});
    // The parent only shifts by 10 along x, so world 1 is local -9 while y and z stay as they are.
    ExpectVec3Near(child.GetLocalPosition(), {-9, 2, 3});
}

TEST_F(TweenEngineTest, UniformScaleSetsEveryAxis) {
    Object& object = Make("scaled");
    object.SetLocalScale({1, 2, 3});
    // One number is the target for the three axes, but each keeps its own start: halfway to 0.5,
    // they stand at 0.75, 1.25 and 1.75.
    tweens.Scale(object, 0.5f, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectVec3Near(object.GetLocalScale(), {0.75f, 1.25f, 1.75f});
}

TEST_F(TweenEngineTest, JumpArcsAboveTheLineAndLandsOnTheEnd) {
    Object& object = Make("jumper");
    object.SetPosition({0, 1, 0});
    // Height 2, one jump, one second. The arc is added to the straight line between the ends, so x
    // stays linear under a linear ease.
    tweens.Jump(object, {4, 1, 8}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    float peak = 0.0f;
    for (int i = 0; i < 64; ++i) {
        tweens.Update(Frame, Frame);
        Vec3 at = object.GetPosition();
        float progress = static_cast<float>(i + 1) / 64.0f;
        EXPECT_NEAR(at.x, 4.0f * progress, Tolerance);
        EXPECT_GE(at.y, 1.0f);
        peak = std::max(peak, at.y);
    }
    // The crest falls on the 32nd update, halfway: the line's 1 plus the height of 2. An odd
    // number of frames would step over it.
    EXPECT_NEAR(peak, 3.0f, Tolerance);
    // Compared exactly: the last update must land on the target itself, with nothing left over
    // from the arc.
    EXPECT_EQ(object.GetPosition(), Vec3(4, 1, 8));
}

TEST_F(TweenEngineTest, SeveralJumpsTouchTheLineBetweenArcs) {
    Object& parent = Make("parent");
    parent.SetLocalPosition({0, 5, 0});
    Object& object = Make("jumper", &parent);
    // Two jumps share the second, half a second each. At 0.25 s the first is at its crest with x
    // at 0.5; at 0.5 s it touches the line at x = 1.
    tweens.LocalJump(object, {2, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Advance(0.25f);
    // The parent's height of 5 must not show up, since start, arc and end are all local.
    ExpectVec3Near(object.GetLocalPosition(), {0.5f, 1.0f, 0.0f});
    Advance(0.25f);
    ExpectVec3Near(object.GetLocalPosition(), {1.0f, 0.0f, 0.0f});
    Advance(0.5f);
    ExpectVec3Near(object.GetLocalPosition(), {2.0f, 0.0f, 0.0f});
}

struct Gauge {
    float level = 0.0f;
    Vec4 colour{0.0f};
    std::vector<std::string> texts;

    // The accessors take an untyped pointer, so the cast is right only while the tests hand over
    // the address of a Gauge along with them.
    static float GetLevel(void* self) { return static_cast<Gauge*>(self)->level; }
    static void SetLevel(void* self, float value) { static_cast<Gauge*>(self)->level = value; }
    static Vec4 GetColour(void* self) { return static_cast<Gauge*>(self)->colour; }
    static void SetColour(void* self, Vec4 value) { static_cast<Gauge*>(self)->colour = value; }
    // Stores a copy of the characters, because the view need not stay valid after the call.
    static void SetText(void* self, std::string_view text) {
        static_cast<Gauge*>(self)->texts.emplace_back(text);
    }
};

TEST_F(TweenEngineTest, AccessorsReadTheStartAndWriteEachUpdate) {
    Gauge gauge;
    gauge.level = 2.0f;
    gauge.colour = {1, 1, 1, 0.5f};
    // &gauge appears twice: first as the tween's key, then as the self pointer given to the
    // accessors. The start of 2 is read through the getter, so halfway to 4 is 3.
    tweens.Float(ObjectRef{}, &gauge, {&Gauge::GetLevel, &Gauge::SetLevel, &gauge}, 4.0f, 1.0f)
        .SetEase(Ease::Linear);
    // Each channel runs from its own start: halfway, x goes from 1 to 0.5, y stays at 1 and w
    // rises from 0.5 to 0.75.
    tweens.Channel(ObjectRef{}, &gauge, {&Gauge::GetColour, &Gauge::SetColour, &gauge}, {0, 1, 0, 1}, 1.0f)
        .SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(gauge.level, 3.0f, Tolerance);
    EXPECT_NEAR(gauge.colour.x, 0.5f, Tolerance);
    EXPECT_NEAR(gauge.colour.y, 1.0f, Tolerance);
    EXPECT_NEAR(gauge.colour.w, 0.75f, Tolerance);
}

TEST_F(TweenEngineTest, TextIsWrittenInOverTheDuration) {
    Gauge gauge;
    // Eight characters over one second: a quarter of the time shows two of them.
    tweens.Text(ObjectRef{}, &gauge, {&Gauge::SetText, &gauge}, "ABCDEFGH", 1.0f).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_EQ(gauge.texts.back(), "AB");
    Advance(0.25f);
    EXPECT_EQ(gauge.texts.back(), "ABCD");
    Advance(0.5f);
    EXPECT_EQ(gauge.texts.back(), "ABCDEFGH");
    // Compares each text with the one before it; rfind at position 0 is a prefix test, so equal
    // neighbours pass and a shrinking text fails.
    for (size_t i = 1; i < gauge.texts.size(); ++i) {
        EXPECT_EQ(gauge.texts[i].rfind(gauge.texts[i - 1], 0), 0u) << "each text extends the one before";
    }
}

TEST_F(TweenEngineTest, TextCutsOnlyBetweenWholeCharacters) {
    Gauge gauge;
    // Five bytes but three characters, as each accented letter takes two bytes. A cut counted in
    // bytes could leave half a letter.
    tweens.Text(ObjectRef{}, &gauge, {&Gauge::SetText, &gauge}, "\xC3\xA9t\xC3\xA9", 1.0f)
        .SetEase(Ease::Linear);
    Advance(0.5f); // 1.5 of 3 characters rounds to 2
    EXPECT_EQ(gauge.texts.back(), "\xC3\xA9t");
    Advance(0.5f);
    EXPECT_EQ(gauge.texts.back(), "\xC3\xA9t\xC3\xA9");
}

// Kills.

TEST_F(TweenEngineTest, KillStopsWhereItIsWithoutCompletion) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    TweenHandle handle = FieldTween(field, 1.0f, 1.0f)
                             .SetEase(Ease::Linear)
                             .OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(0.5f);
    tweens.Kill(handle);
    // The handle is stale after the first kill, and a second kill with it must do nothing.
    tweens.Kill(handle);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(field, 0.5f);
    EXPECT_EQ(listener.completions, 0);
    EXPECT_FALSE(tweens.IsPlaying(handle));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, StaleHandlesNeverReachTheTweenThatReusedTheirSlot) {
    float field = 0.0f;
    TweenHandle finished = FieldTween(field, 1.0f, 0.25f);
    TweenHandle killed = FieldTween(field, 1.0f, 5.0f);
    // One tween leaves by a kill and the other by finishing, so both ways of freeing a slot are
    // covered.
    tweens.Kill(killed);
    Advance(0.25f);
    ASSERT_FALSE(tweens.IsPlaying(finished));

    float other = 0.0f;
    // Two new tweens for the two freed slots. If an old handle matched on its slot alone, the
    // kills below would stop these.
    TweenHandle first = FieldTween(other, 1.0f, 1.0f);
    TweenHandle second = FieldTween(other, 1.0f, 1.0f);
    tweens.Kill(finished);
    tweens.Kill(killed);
    // A default handle stands for no tween, so killing it must not touch the first slot.
    tweens.Kill(TweenHandle{});
    EXPECT_TRUE(tweens.IsPlaying(first));
    EXPECT_TRUE(tweens.IsPlaying(second));
    EXPECT_FALSE(tweens.IsPlaying(TweenHandle{}));
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenEngineTest, BuilderOfAFinishedTweenChangesNothing) {
    float field = 0.0f;
    // Kept as the builder, not as a handle, so that its setters can be called after the tween has
    // ended.
    Tween finished = FieldTween(field, 1.0f, 0.0f);
    Advance(Frame);
    float other = 0.0f;
    TweenHandle reuser = FieldTween(other, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Had these reached the new tween, the delay would hold it at 0 or the cubic ease would give
    // 0.125 at half time, not 0.5.
    finished.SetEase(Ease::InCubic).Delay(5.0f).Loops(-1);
    Advance(0.5f);
    EXPECT_NEAR(other, 0.5f, Tolerance);
    EXPECT_TRUE(tweens.IsPlaying(reuser));
}

TEST_F(TweenEngineTest, KillByKeyStopsOnlyThatKey) {
    Object& a = Make("a");
    Object& b = Make("b");
    Listener& listener = MakeListener();
    tweens.LocalMove(a, {1, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&Listener::Done>(&listener));
    // Transform tweens are keyed on their object, so this one and the move on a go together and
    // the kill counts two.
    tweens.Scale(a, 2.0f, 1.0f);
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    float field = 0.0f;
    // Keyed on the listener, a component of another object, so it runs on to its end.
    tweens.Float(listener, field, 1.0f, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);

    EXPECT_EQ(tweens.KillByKey(&a), 2);
    // Nothing with that key is left, so the count is zero.
    EXPECT_EQ(tweens.KillByKey(&a), 0);
    Advance(1.0f);
    EXPECT_NEAR(a.GetLocalPosition().x, 0.5f, Tolerance);
    EXPECT_FLOAT_EQ(b.GetLocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(field, 1.0f);
    EXPECT_EQ(listener.completions, 0);
}

TEST_F(TweenEngineTest, KillByComponentKeySparesTheObjectsTransformTweens) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    tweens.Float(listener, field, 1.0f, 1.0f);
    TweenHandle move = tweens.LocalMove(listener.GetObject(), {1, 0, 0}, 1.0f);
    // The component and its object are two different keys, though the component lives on that
    // object. Only the float tween is keyed on the component.
    EXPECT_EQ(tweens.KillByKey(&listener), 1);
    EXPECT_TRUE(tweens.IsPlaying(move));
}

TEST_F(TweenEngineTest, KillAllStopsEverything) {
    float field = 0.0f;
    TweenHandle a = FieldTween(field, 1.0f, 1.0f);
    // Still in its delay when everything is killed, so tweens that have not started count as
    // active and are removed too.
    TweenHandle b = FieldTween(field, 2.0f, 1.0f).Delay(1.0f);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_FALSE(tweens.IsPlaying(a));
    EXPECT_FALSE(tweens.IsPlaying(b));
    Advance(1.0f);
    EXPECT_FLOAT_EQ(field, 0.0f);
}

// Owners.

struct StaleCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases must not capture anything.
    void (*makeStale)(Scene& scene, Object& object);
};
void PrintTo(const StaleCase& stale, std::ostream* out) {
    *out << stale.name;
}

class TweenStaleOwnerTest : public TweenEngineTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(TweenStaleOwnerTest, TweenDiesSilently) {
    Object& object = Make("doomed");
    Listener& listener = object.AddComponent<Listener>();
    // The watcher sits on its own object, which stays alive. With no completion counted, it is the
    // tween that ended, not merely a callback skipped for a missing owner.
    Listener& watcher = MakeListener();
    float field = 0.0f;
    TweenHandle move =
        tweens.LocalMove(object, {1, 0, 0}, 1.0f).OnComplete(Callback::Of<&Listener::Done>(&watcher));
    // Owned by the listener, but it writes to a local float, so the value can still be read once
    // the object is gone.
    TweenHandle value =
        tweens.Float(listener, field, 1.0f, 1.0f).OnComplete(Callback::Of<&Listener::Done>(&watcher));
    Advance(0.5f);
    // Taken just before the owner goes stale; the value must not move from here, not even by a
    // last step to the target.
    float reached = field;

    GetParam().makeStale(GetScene(), object);
    Advance(1.0f);
    EXPECT_FALSE(tweens.IsPlaying(move));
    EXPECT_FALSE(tweens.IsPlaying(value));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(watcher.completions, 0);
    EXPECT_FLOAT_EQ(field, reached);
}

INSTANTIATE_TEST_SUITE_P(Owners, TweenStaleOwnerTest,
                         ::testing::Values(StaleCase{"Destroyed",
                                                     [](Scene& scene, Object& object) {
                                                         // Destroyed and swept before the tweens update
                                                         // again, so the next update meets an owner that is
                                                         // already gone.
                                                         scene.Destroy(object);
                                                         scene.Sweep();
                                                     }},
                                           StaleCase{"BackInItsPool",
                                                     [](Scene& scene, Object& object) {
                                                         // The object is not destroyed here, but its old
                                                         // references go stale, and that alone must end its
                                                         // tweens.
                                                         scene.Renew(object);
                                                     }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TweenEngineTest, CompletionIsSkippedWhenItsOwnerIsGone) {
    Object& mover = Make("mover");
    Object& pooled = Make("pooled");
    Listener& listener = pooled.AddComponent<Listener>();
    // Two owners take part: the mover owns the tween and the listener owns the callback. Only the
    // second goes stale, so the tween ends normally and just the call is left out.
    TweenHandle handle =
        tweens.LocalMove(mover, {1, 0, 0}, 0.5f).OnComplete(Callback::Of<&Listener::Done>(&listener));
    GetScene().Renew(pooled); // back in its pool: the callback's owner handle is stale
    Advance(0.5f);
    EXPECT_FALSE(tweens.IsPlaying(handle));
    EXPECT_EQ(listener.completions, 0);
    EXPECT_FLOAT_EQ(mover.GetLocalPosition().x, 1.0f) << "the tween itself ran to its end";
}

// Re-entrancy.

TEST_F(TweenEngineTest, CompletionMayStartATweenThatWaitsForTheNextUpdate) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    // Declared before the hook that fills it, since the hook holds it by reference.
    TweenHandle next;
    listener.then = [&] {
        next = FieldTween(field, 0.0f, 0.25f).SetEase(Ease::Linear);
    };
    FieldTween(field, 1.0f, 0.25f).OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(0.25f);
    // The value is exactly 1, so the new tween took no step in the update that made it; a step
    // would have moved it to 0.9375.
    EXPECT_FLOAT_EQ(field, 1.0f);
    EXPECT_TRUE(tweens.IsPlaying(next));
    Advance(0.125f);
    EXPECT_NEAR(field, 0.5f, Tolerance);
    Advance(0.125f);
    EXPECT_FLOAT_EQ(field, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, CompletionMayKillTweensBeforeAndAfterItself) {
    Listener& listener = MakeListener();
    float before = 0.0f;
    float after = 0.0f;
    float untouched = 0.0f;
    // Only the address matters. It gives the later tween a key of its own, so the kill by key
    // finds that one alone.
    int key = 0;
    // Tweens update in the order they are made, so the one that completes has one before it and
    // two after it.
    TweenHandle earlier = FieldTween(before, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenHandle self =
        FieldTween(untouched, 1.0f, 0.25f).OnComplete(Callback::Of<&Listener::Done>(&listener));
    TweenHandle later = tweens.Float(ObjectRef{}, &key, after, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenHandle spared = FieldTween(untouched, 1.0f, 1.0f);
    // Kills itself while its own completion is running, then one that already had its turn and one
    // that has not.
    listener.then = [&] {
        tweens.Kill(self);
        tweens.Kill(earlier);
        EXPECT_EQ(tweens.KillByKey(&key), 1);
    };
    Advance(0.25f);
    // The later tween had 15 updates and missed the 16th, so it stands at 15/64, about 0.234; the
    // earlier one had its 16th step and stands at 0.25.
    float afterAtKill = after;
    Advance(0.5f);
    EXPECT_NEAR(before, 0.25f, Tolerance);
    EXPECT_FLOAT_EQ(after, afterAtKill) << "killed before its turn in the update that killed it";
    EXPECT_LT(after, 0.25f);
    EXPECT_FALSE(tweens.IsPlaying(earlier));
    EXPECT_FALSE(tweens.IsPlaying(later));
    // It writes the same float as the finished tween and so shares its key; killing by handle must
    // not spread to others with that key.
    EXPECT_TRUE(tweens.IsPlaying(spared));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenEngineTest, CompletionMayKillAllIncludingTweensItJustMade) {
    Listener& listener = MakeListener();
    float field = 0.0f;
    FieldTween(field, 1.0f, 1.0f);
    listener.then = [&] {
        // Made during an update and killed before its first step, so KillAll has to reach tweens
        // that still wait for the next update.
        FieldTween(field, 5.0f, 1.0f);
        tweens.KillAll();
    };
    FieldTween(field, 1.0f, 0.25f).OnComplete(Callback::Of<&Listener::Done>(&listener));
    Advance(0.25f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Whatever the update left is taken as it is; the next second must not change it.
    float left = field;
    Advance(1.0f);
    EXPECT_FLOAT_EQ(field, left);
    FieldTween(field, 2.0f, 0.25f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(field, 2.0f) << "the engine still works after";
}

TEST_F(TweenEngineTest, LaterTweenOfTheSameValueWinsThroughKillsAndCompaction) {
    float field = 0.0f;
    std::vector<float> scratch(600, 0.0f);
    int firstKey = 0;
    int secondKey = 0;
    // Surrounds the tweens under test with 300 others on each side. Ten seconds outlasts the test,
    // so these leave only by being killed.
    auto fill = [&](int* key, size_t begin) {
        for (size_t i = begin; i < begin + 300; ++i) {
            tweens.Float(ObjectRef{}, key, scratch[i], 1.0f, 10.0f);
        }
    };
    fill(&firstKey, 0);
    FieldTween(field, 1.0f, 1.0f).SetEase(Ease::Linear);
    fill(&secondKey, 300);
    FieldTween(field, -1.0f, 1.0f).SetEase(Ease::Linear);
    // Leaves 2 live tweens among 602, with large gaps before and between them.
    tweens.KillByKey(&firstKey);
    tweens.KillByKey(&secondKey);
    float other = 0.0f;
    FieldTween(other, 1.0f, 1.0f); // most of the storage is dead by now: this one compacts it
    // Moving the survivors together must keep their order. If they changed places, the first tween
    // would write last and the field would read 0.5 instead of about -0.492.
    Advance(0.5f);
    // The later tween started from the earlier one's first step, which ran just before it.
    EXPECT_NEAR(field, 0.5f * Frame - 0.5f, Tolerance);
    EXPECT_EQ(tweens.ActiveCount(), 3u);
}

// Storage: a random run of makes, kills and updates against a plain model of what should play.

TEST_F(TweenEngineTest, RandomOperationsKeepHandlesAndCountsConsistent) {
    // A fixed seed, and plain remainders in place of the library's distributions, repeat the same
    // run on each platform, so a failing step can be reached again.
    std::mt19937 generator(7);
    std::vector<float> fields(64, 0.0f);
    std::vector<std::pair<TweenHandle, int>> expected; // handle and the frames it has left
    // Handles of tweens that finished or were killed; none may come back to life, however often
    // their slots are used again.
    std::vector<TweenHandle> retired;
    int keys[4] = {};
    // Runs parallel to expected: the same index is the same tween, so each push and erase must be
    // done on both.
    std::vector<int> keyOf;
    for (int step = 0; step < 5000; ++step) {
        // Out of ten, five make a tween, two kill one, one kills by key and two update. With
        // nothing to kill, 5 and 6 fall through to the update.
        int action = static_cast<int>(generator() % 10);
        if (action < 5) {
            // One of 1, 2, 4, 8 or 16 frames, short enough that tweens finish and free their slots
            // all through the run.
            int frames = 1 << (generator() % 5); // powers of two end exactly on a frame
            int key = static_cast<int>(generator() % 4);
            // Several tweens may share a field, and the key is chosen apart from it, so the
            // field's address plays no part in the kills by key.
            float& field = fields[generator() % fields.size()];
            expected.push_back(
                {tweens.Float(ObjectRef{}, &keys[key], field, 1.0f, Frame * static_cast<float>(frames)),
                 frames});
            keyOf.push_back(key);
        } else if (action < 7 && !expected.empty()) {
            size_t victim = generator() % expected.size();
            tweens.Kill(expected[victim].first);
            retired.push_back(expected[victim].first);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(victim));
            keyOf.erase(keyOf.begin() + static_cast<std::ptrdiff_t>(victim));
        } else if (action == 7) {
            int key = static_cast<int>(generator() % 4);
            int killed = 0;
            // Goes backwards, so an erase moves only entries already visited; testing before the
            // decrement keeps the unsigned index from wrapping below zero.
            for (size_t i = expected.size(); i-- > 0;) {
                if (keyOf[i] == key) {
                    retired.push_back(expected[i].first);
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
                    keyOf.erase(keyOf.begin() + static_cast<std::ptrdiff_t>(i));
                    ++killed;
                }
            }
            EXPECT_EQ(tweens.KillByKey(&keys[key]), killed);
        } else {
            tweens.Update(Frame, Frame);
            for (size_t i = expected.size(); i-- > 0;) {
                // Each tween loses one frame per update, and at zero it must have completed in the
                // update just made.
                if (--expected[i].second == 0) {
                    retired.push_back(expected[i].first);
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
                    keyOf.erase(keyOf.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
        // Stops at the first mismatch, since the model and the engine have parted there and later
        // steps would only repeat the failure.
        ASSERT_EQ(tweens.ActiveCount(), expected.size()) << "step " << step;
    }
    // The count alone could hide one tween lost and another wrongly kept, so each handle is
    // checked on its own at the end.
    for (const auto& [handle, frames] : expected) {
        EXPECT_TRUE(tweens.IsPlaying(handle));
    }
    for (TweenHandle handle : retired) {
        EXPECT_FALSE(tweens.IsPlaying(handle));
    }
}

} // namespace
