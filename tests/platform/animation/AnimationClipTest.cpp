/*
 * Checks how keyframed clips are stored and sampled. Keys are put in time order as they are added,
 * and a track is then read at a time that is held at the end keys or, in a looping clip, wrapped
 * by the clip's length. A track can be read with a plain time or through a moment shared by
 * several tracks, and both must agree. Events share the ordering by time but treat equal times
 * differently from keys.
 */
#include "platform/animation/AnimationClip.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(AnimationClipTest, EvaluatesKeysByInterpolationAndLooping) {
    struct Case {
        const char* what;
        bool loop;
        ClipInterpolation interpolation;
        float time;
        float expected;
    };
    // Keys 0 at 0 s and 10 at 1 s, in a clip of 2 s.
    const Case cases[] = {
        {"linear halfway", false, ClipInterpolation::Linear, 0.5f, 5.0f},
        {"held before the first key", false, ClipInterpolation::Linear, -1.0f, 0.0f},
        {"held after the last key", false, ClipInterpolation::Linear, 1.7f, 10.0f},
        {"loop runs back to the first key", true, ClipInterpolation::Linear, 1.5f, 5.0f},
        {"loop wraps forward", true, ClipInterpolation::Linear, 2.25f, 2.5f},
        {"loop wraps backward", true, ClipInterpolation::Linear, -0.5f, 5.0f},
        {"step holds the earlier key", false, ClipInterpolation::Step, 0.99f, 0.0f},
        {"smooth passes through a key", false, ClipInterpolation::Smooth, 1.0f, 10.0f},
        {"smooth is symmetric between two keys", false, ClipInterpolation::Smooth, 0.5f, 5.0f},
    };
    // In the loop the stretch from the last key at 1 s leads to the first key of the next pass at
    // 2 s, so 1.5 s lies halfway from 10 back to 0. A time of 2.25 wraps to 0.25 and gives 2.5;
    // -0.5 wraps to 1.5 and gives 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationClip clip("Clip", 2.0f, c.loop);
        clip.interpolation = c.interpolation;
        // The later key is added first on purpose: sampling needs the keys sorted whatever the
        // order of the calls.
        const ClipTrack& track =
            clip.Rotation("Arm").Key(1.0f, {10.0f, 0.0f, 0.0f}).Key(0.0f, {0.0f, 0.0f, 0.0f});
        EXPECT_NEAR(clip.Evaluate(track, c.time).x, c.expected, 1e-4f);
    }
}

TEST(AnimationClipTest, TracksEvaluatedAtOneMomentMatchEachEvaluatedAlone) {
    // Tracks whose first keys lie at different times, and a second clip of another length, all
    // read through one moment in turn.
    AnimationClip walk("Walk", 2.0f, true);
    walk.Rotation("Arm").Key(0.0f, {0, 0, 0}).Key(1.0f, {40, 0, 0});
    // With its first key at 0.5, this track is still in the closing stretch of the loop at 0.3 s,
    // when the arm is already between its own keys.
    walk.Rotation("Leg").Key(0.5f, {10, 0, 0}).Key(1.5f, {-30, 0, 0});
    walk.Position("Arm").Key(0.0f, {0, 1, 0}).Key(1.2f, {0, 0, 1});
    const ClipTrack& early = walk.Tracks()[0];
    const ClipTrack& late = walk.Tracks()[1];
    const ClipTrack& alsoEarly = walk.Tracks()[2];
    AnimationClip hop("Hop", 0.7f, true);
    const ClipTrack& hopping = hop.Rotation("Arm").Key(0.0f, {0, 0, 0}).Key(0.3f, {0, 50, 0});
    for (float time : {-0.9f, 0.0f, 0.3f, 1.75f, 2.0f, 5.1f}) {
        SCOPED_TRACE(time);
        // One moment serves clips of different lengths: 5.1 s is 1.1 s into the walk but 0.2 s
        // into the hop. Anything kept for one clip must not leak into the other, so the walk is
        // read once more after the hop.
        AnimationClip::Moment moment(time);
        EXPECT_EQ(walk.Evaluate(early, moment), walk.Evaluate(early, time));
        EXPECT_EQ(walk.Evaluate(late, moment), walk.Evaluate(late, time));
        EXPECT_EQ(walk.Evaluate(alsoEarly, moment), walk.Evaluate(alsoEarly, time));
        EXPECT_EQ(hop.Evaluate(hopping, moment), hop.Evaluate(hopping, time));
        EXPECT_EQ(walk.Evaluate(early, moment), walk.Evaluate(early, time));
    }
}

TEST(AnimationClipTest, ALoopClosedOnALaterValueKeepsTurning) {
    AnimationClip clip("Spin", 2.0f, true);
    const ClipTrack& track =
        clip.Rotation("Hips").Key(0.0f, {0, 0, 0}).Key(1.0f, {0, 180, 0}).Key(2.0f, {0, 360, 0});
    EXPECT_NEAR(clip.Evaluate(track, 1.5f).y, 270.0f, 1e-3f);
    // Just before and just after the wrap the rotations are a few degrees apart, not half a turn.
    Quat before = EulerToQuat(clip.Evaluate(track, 1.98f));
    Quat after = EulerToQuat(clip.Evaluate(track, 2.02f));
    // The angles are 356.4 and 3.6, which is 7.2 degrees apart as rotations. The dot product is
    // the cosine of half that, 3.6 degrees, and so passes the bound of 4.
    EXPECT_GT(std::abs(glm::dot(before, after)), std::cos(glm::radians(4.0f)));
    EXPECT_NEAR(clip.Evaluate(track, 2.5f).y, clip.Evaluate(track, 0.5f).y, 1e-3f);
}

TEST(AnimationClipTest, KeysAndEventsStayInTimeOrder) {
    AnimationClip clip("Clip", 1.0f, false);
    ClipTrack& track =
        clip.Position("Hips").Key(0.5f, Vec3(1.0f)).Key(0.1f, Vec3(2.0f)).Key(0.5f, Vec3(3.0f));
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_EQ(track.keys[0].value, Vec3(2.0f));
    EXPECT_EQ(track.keys[1].value, Vec3(3.0f)); // the second key at 0.5 replaced the first
    // Unlike keys, two events at the same time are both kept, in the order they were added: b
    // stays before c.
    clip.AddEvent("b", 0.5f);
    clip.AddEvent("a", 0.2f);
    clip.AddEvent("c", 0.5f);
    std::vector<std::string> names;
    for (const AnimationEvent& event : clip.Events()) {
        names.push_back(event.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
