/*
 * Makes the character's animation clips in code, as poses keyed at chosen moments, and the
 * controller that decides which one plays. Small helpers key a group of bones at a given time; the
 * clip functions call them moment by moment and then key single bones again where a pose differs,
 * so the order of calls within one moment matters. Bones left out at a moment pass from their key
 * before to their key after. Controller puts the clips into states and ties these together with
 * triggers, bools and exit times; it is built once and shared.
 */
#include "assets/CharacterClips.h"

#include "assets/ClipMaking.h"

#include <algorithm>
#include <string>

namespace Project::Scripts {

using namespace ClipMaking;

namespace {

// `drop` is an offset from the standing height, negative for down: Ready uses -0.015 and the hop
// in Dance4 +0.05. The x and z offsets are set to 0 as well, so a clip that wants the hips to one
// side, as Dance1 does, must key that after this call.
void Hips(AnimationClip& clip, float time, float drop) {
    clip.Position(Rig::Hips).Key(time, {0.0f, drop, 0.0f});
}

// Legs with the knees bent by `bend` (degrees at the knee), the feet kept flat.
void Legs(AnimationClip& clip, float time, float bend, float spread = 5.0f) {
    // The three pitches add up to 0, which keeps the sole level: a bend of 40 gives the thigh -22,
    // the knee 40 and the foot -18. The spread is undone at the foot in the same way. Outward is
    // minus z on the left and plus z on the right.
    clip.PoseAt(time, {{Rig::LeftUpperLeg, {-bend * 0.55f, 0.0f, -spread}},
                       {Rig::LeftLowerLeg, {bend, 0.0f, 0.0f}},
                       {Rig::LeftFoot, {-bend * 0.45f, 0.0f, spread}},
                       {Rig::RightUpperLeg, {-bend * 0.55f, 0.0f, spread}},
                       {Rig::RightLowerLeg, {bend, 0.0f, 0.0f}},
                       {Rig::RightFoot, {-bend * 0.45f, 0.0f, -spread}}});
}

// The stance every playing clip starts from and returns to: knees bent, racket held up in front.
void Ready(AnimationClip& clip, float time) {
    Hips(clip, time, -0.015f);
    Legs(clip, time, 22.0f);
    // Walk repeats the chest and arm angles below instead of calling this function, so a change
    // here has to be made there too, or the arms will shift whenever a character starts or stops
    // walking.
    clip.PoseAt(time, {{Rig::Hips, {0.0f, 0.0f, 0.0f}},
                       {Rig::Spine, {8.0f, 0.0f, 0.0f}},
                       {Rig::Chest, {4.0f, 0.0f, 0.0f}},
                       {Rig::Neck, {-6.0f, 0.0f, 0.0f}},
                       {Rig::Head, {-4.0f, 0.0f, 0.0f}},
                       {Rig::LeftUpperArm, {-15.0f, 0.0f, -12.0f}},
                       {Rig::LeftLowerArm, {-35.0f, 0.0f, 0.0f}},
                       {Rig::RightUpperArm, {-25.0f, 0.0f, 15.0f}},
                       {Rig::RightLowerArm, {-55.0f, 0.0f, 0.0f}}});
}

// Arms by their upper-arm angles (left, right) and one elbow bend for both.
void Arms(AnimationClip& clip, float time, Vec3 left, Vec3 right, float elbows) {
    clip.PoseAt(time, {{Rig::LeftUpperArm, left},
                       {Rig::RightUpperArm, right},
                       {Rig::LeftLowerArm, {-elbows, 0.0f, 0.0f}},
                       {Rig::RightLowerArm, {-elbows, 0.0f, 0.0f}}});
}

std::shared_ptr<AnimationClip> Dance1() {
    auto clip = NewClip("Dance1", T::DanceLengths[0], true);
    float length = clip->length;
    // Beats 0 to 4 fall on 0, 0.25, 0.5, 0.75 and 1 s. The odd ones dip and key only the hips'
    // position and the legs; the even ones sway, with `side` at 1, -1 and 1. Beat 4 therefore
    // repeats beat 0, which lets the loop close without a jump.
    for (int beat = 0; beat <= 4; ++beat) {
        float time = length * static_cast<float>(beat) / 4.0f;
        bool down = beat % 2 == 1;
        float side = beat % 4 < 2 ? 1.0f : -1.0f;
        Hips(*clip, time, down ? -0.07f : -0.03f);
        Legs(*clip, time, down ? 45.0f : 22.0f, 7.0f);
        if (!down) {
            clip->Position(Rig::Hips).Key(time, {0.04f * side, -0.03f, 0.0f});
            clip->PoseAt(time, {{Rig::Hips, {0.0f, 0.0f, -6.0f * side}},
                                {Rig::Spine, {0.0f, 0.0f, 6.0f * side}},
                                {Rig::Head, {0.0f, 0.0f, 8.0f * side}}});
            Arms(*clip, time, {-165.0f, 0.0f, side > 0.0f ? -25.0f : -5.0f},
                 {-165.0f, 0.0f, side > 0.0f ? 5.0f : 25.0f}, 20.0f);
            // The racket hand turned out at the wrist, the racket held up and away from the head.
            clip->PoseAt(time, {{Rig::RightLowerArm, {-20.0f, 90.0f, 0.0f}}});
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> Dance2() {
    auto clip = NewClip("Dance2", T::DanceLengths[1], true);
    float half = clip->length * 0.5f;
    for (int beat = 0; beat <= 2; ++beat) {
        float time = half * static_cast<float>(beat);
        float side = beat == 1 ? -1.0f : 1.0f;
        Hips(*clip, time, -0.05f);
        // The twists work against each other: with `side` at 1 the hips turn -20, the spine 35 and
        // the head -10, which leaves the face about 5 degrees off the front while the chest
        // swings. The more bent knee changes sides with the twist.
        clip->PoseAt(time, {{Rig::Hips, {0.0f, -20.0f * side, 0.0f}},
                            {Rig::Spine, {5.0f, 35.0f * side, 0.0f}},
                            {Rig::Head, {0.0f, -10.0f * side, 0.0f}},
                            {Rig::LeftUpperLeg, {-20.0f, 0.0f, -8.0f}},
                            {Rig::RightUpperLeg, {-20.0f, 0.0f, 8.0f}},
                            {Rig::LeftLowerLeg, {side > 0.0f ? 45.0f : 15.0f, 0.0f, 0.0f}},
                            {Rig::RightLowerLeg, {side > 0.0f ? 15.0f : 45.0f, 0.0f, 0.0f}}});
        Arms(*clip, time, {-40.0f, 0.0f, -60.0f}, {-40.0f, 0.0f, 60.0f}, 100.0f);
        // The racket hand turned out at the wrist, the racket's head kept off the face.
        clip->PoseAt(time, {{Rig::RightLowerArm, {-50.0f, 90.0f, 0.0f}}});
    }
    return clip;
}

std::shared_ptr<AnimationClip> Dance3() {
    auto clip = NewClip("Dance3", T::DanceLengths[2], true);
    float length = clip->length;
    // A full turn a loop: the last key closes it at 360 and the next pass goes on from there.
    clip->Rotation(Rig::Hips)
        .Key(0.0f, {0.0f, 0.0f, 0.0f})
        .Key(length * 0.5f, {0.0f, 180.0f, 0.0f})
        .Key(length, {0.0f, 360.0f, 0.0f});
    // The helpers used here key the hips' position, not their rotation, so they leave the turn
    // alone. Ready would not fit in this loop: it keys the hips' rotation to 0, which at the end
    // of the clip would clash with the 360.
    for (int beat = 0; beat <= 4; ++beat) {
        float time = length * static_cast<float>(beat) / 4.0f;
        bool down = beat % 2 == 1;
        Hips(*clip, time, down ? -0.07f : -0.02f);
        Legs(*clip, time, down ? 40.0f : 15.0f, 4.0f);
        Arms(*clip, time, {-10.0f, 0.0f, down ? -100.0f : -80.0f}, {-10.0f, 0.0f, down ? 100.0f : 80.0f},
             10.0f);
        clip->Rotation(Rig::Head).Key(time, {-10.0f, 0.0f, down ? 10.0f : -10.0f});
    }
    return clip;
}

std::shared_ptr<AnimationClip> Dance4() {
    auto clip = NewClip("Dance4", T::DanceLengths[3], true);
    float quarter = clip->length * 0.25f;
    // Two hops a loop: from feet together at beat 0, through the air at beat 1, to a landing with
    // legs and arms wide at beat 2, then back the same way. The arms go 10, 90, 165, 90 and 10
    // degrees out from the body.
    for (int beat = 0; beat <= 4; ++beat) {
        float time = quarter * static_cast<float>(beat);
        bool air = beat % 2 == 1;
        bool open = beat == 2;
        Hips(*clip, time, air ? 0.05f : -0.05f); // a hop that keeps the head below the title bar
        float spread = open ? 18.0f : (air ? 10.0f : 3.0f);
        Legs(*clip, time, air ? 8.0f : 30.0f, spread);
        float arms = open ? 165.0f : (air ? 90.0f : 10.0f);
        Arms(*clip, time, {0.0f, 0.0f, -arms}, {0.0f, 0.0f, arms}, 10.0f);
    }
    return clip;
}

std::shared_ptr<AnimationClip> Sad1() {
    auto clip = NewClip("Sad1", T::SadLengths[0], false);
    Ready(*clip, 0.0f);
    // The slump is reached at 0.6 s, and the final key repeats it with the spine 3 and the head 8
    // degrees lower, so the body keeps sinking slowly instead of freezing. The exact comparison
    // works because `time` is a copy of the length itself.
    for (float time : {0.6f, clip->length}) {
        bool last = time == clip->length;
        Hips(*clip, time, -0.005f);
        Legs(*clip, time, 8.0f);
        clip->PoseAt(time, {{Rig::Spine, {last ? 28.0f : 25.0f, 0.0f, 0.0f}},
                            {Rig::Chest, {10.0f, 0.0f, 0.0f}},
                            {Rig::Neck, {15.0f, 0.0f, 0.0f}},
                            {Rig::Head, {last ? 38.0f : 30.0f, 0.0f, 0.0f}}});
        Arms(*clip, time, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 10.0f);
    }
    return clip;
}

std::shared_ptr<AnimationClip> Sad2() {
    auto clip = NewClip("Sad2", T::SadLengths[1], false);
    Ready(*clip, 0.0f);
    Hips(*clip, 0.5f, -0.01f);
    Legs(*clip, 0.5f, 12.0f);
    // The free hand on the head; the racket hand hangs, so the racket stays off the head.
    Arms(*clip, 0.5f, {-150.0f, 0.0f, -55.0f}, {10.0f, 0.0f, 14.0f}, 125.0f);
    // Arms bends both elbows by 125, which suits just the raised hand, so the racket elbow is
    // keyed again after it, at 15.
    clip->PoseAt(0.5f, {{Rig::RightLowerArm, {-15.0f, 0.0f, 0.0f}}});
    clip->PoseAt(0.5f, {{Rig::Spine, {-5.0f, 0.0f, 0.0f}}, {Rig::Head, {15.0f, 0.0f, 0.0f}}});
    // From 0.5 s on the head alone moves: a shake to 20 and -20 degrees, then back to the middle
    // and a little lower.
    clip->Rotation(Rig::Head)
        .Key(1.0f, {15.0f, 20.0f, 0.0f})
        .Key(1.4f, {15.0f, -20.0f, 0.0f})
        .Key(clip->length, {18.0f, 0.0f, 0.0f});
    return clip;
}

std::shared_ptr<AnimationClip> Sad3() {
    auto clip = NewClip("Sad3", T::SadLengths[2], false);
    Ready(*clip, 0.0f);
    for (float time : {0.8f, clip->length}) {
        bool last = time == clip->length;
        // Down on both knees: thighs straight down, shins back along the floor.
        Hips(*clip, time, -0.4f);
        // A thigh at -5 and a knee at 95 add up to 90, a shin lying level. The hips' drop of 0.4
        // belongs to these angles; with one changed alone, the knees would leave the floor or sink
        // into it.
        clip->PoseAt(time, {{Rig::LeftUpperLeg, {-5.0f, 0.0f, -5.0f}},
                            {Rig::RightUpperLeg, {-5.0f, 0.0f, 5.0f}},
                            {Rig::LeftLowerLeg, {95.0f, 0.0f, 0.0f}},
                            {Rig::RightLowerLeg, {95.0f, 0.0f, 0.0f}},
                            {Rig::LeftFoot, {30.0f, 0.0f, 0.0f}},
                            {Rig::RightFoot, {30.0f, 0.0f, 0.0f}},
                            {Rig::Spine, {last ? 35.0f : 30.0f, 0.0f, 0.0f}},
                            {Rig::Head, {last ? 40.0f : 35.0f, 0.0f, 0.0f}}});
        Arms(*clip, time, {last ? 20.0f : 10.0f, 0.0f, -8.0f}, {last ? 20.0f : 10.0f, 0.0f, 8.0f}, 10.0f);
    }
    return clip;
}

} // namespace

std::shared_ptr<AnimationClip> CharacterClips::Idle() {
    auto clip = NewClip("Idle", T::IdleLength, true);
    Ready(*clip, 0.0f);
    float middle = clip->length * 0.5f;
    Hips(*clip, middle, -0.025f);
    // Halfway, the spine and chest each lean 2 degrees further and the upper arms shift by 1 or 2.
    // The legs have no key here and the same key at both ends, so they stay still; the closing
    // Ready makes the loop seamless.
    clip->PoseAt(middle, {{Rig::Spine, {10.0f, 0.0f, 0.0f}},
                          {Rig::Chest, {6.0f, 0.0f, 0.0f}},
                          {Rig::Head, {-3.0f, 4.0f, 0.0f}},
                          {Rig::LeftUpperArm, {-17.0f, 0.0f, -13.0f}},
                          {Rig::RightUpperArm, {-27.0f, 0.0f, 16.0f}}});
    Ready(*clip, clip->length);
    return clip;
}

std::shared_ptr<AnimationClip> CharacterClips::Walk(bool right) {
    auto clip = NewClip(right ? "WalkRight" : "WalkLeft", T::WalkLength, true);
    // Angles of the leading leg (the one on the side walked toward) and the trailing one, as
    // sideways swings away from the body; `side` turns them into z angles.
    const float side = right ? -1.0f : 1.0f;
    // Walking right leads with the bones the rig names left, and the other way round. That goes
    // with `side`: a left leg opens toward minus z, so -1 swings it outward, the same sign as in
    // Legs. The poses below index these entries as thigh, shin and foot.
    const char* lead[3] = {right ? Rig::LeftUpperLeg : Rig::RightUpperLeg,
                           right ? Rig::LeftLowerLeg : Rig::RightLowerLeg,
                           right ? Rig::LeftFoot : Rig::RightFoot};
    const char* trail[3] = {right ? Rig::RightUpperLeg : Rig::LeftUpperLeg,
                            right ? Rig::RightLowerLeg : Rig::LeftLowerLeg,
                            right ? Rig::RightFoot : Rig::LeftFoot};
    struct Step {
        float time; // fraction of the cycle
        float leadOut, leadKnee, trailOut, trailKnee, drop;
    };
    // At 0.25 the leading leg is lifted, its knee at 45, and swung out to 20; at 0.5 both knees
    // are back at 22 with the legs still apart; at 0.75 the trailing leg is lifted and drawn in to
    // 1. The hips are highest while a leg is lifted. The last row has to equal the first, or the
    // loop would jump.
    const Step steps[] = {{0.0f, 5.0f, 22.0f, 5.0f, 22.0f, -0.025f},
                          {0.25f, 20.0f, 45.0f, 9.0f, 22.0f, -0.005f},
                          {0.5f, 12.0f, 22.0f, 14.0f, 22.0f, -0.03f},
                          {0.75f, 9.0f, 22.0f, 1.0f, 45.0f, -0.005f},
                          {1.0f, 5.0f, 22.0f, 5.0f, 22.0f, -0.025f}};
    for (const Step& step : steps) {
        float time = step.time * clip->length;
        Hips(*clip, time, step.drop);
        // The thigh's pitch stays at -12 whatever the knee does, so the foot is level just with
        // the knee at 22 (-12 + 22 - 9.9 is about 0); at 45 the lifted foot tips by about 13
        // degrees. Spine and head lean 4 degrees opposite ways, which keeps the head upright.
        clip->PoseAt(time, {{lead[0], {-12.0f, 0.0f, side * step.leadOut}},
                            {lead[1], {step.leadKnee, 0.0f, 0.0f}},
                            {lead[2], {-step.leadKnee * 0.45f, 0.0f, -side * step.leadOut}},
                            {trail[0], {-12.0f, 0.0f, -side * step.trailOut}},
                            {trail[1], {step.trailKnee, 0.0f, 0.0f}},
                            {trail[2], {-step.trailKnee * 0.45f, 0.0f, side * step.trailOut}},
                            {Rig::Spine, {8.0f, 0.0f, -side * 4.0f}},
                            {Rig::Chest, {4.0f, 0.0f, 0.0f}},
                            {Rig::Head, {-4.0f, 0.0f, side * 4.0f}},
                            {Rig::LeftUpperArm, {-15.0f, 0.0f, -12.0f}},
                            {Rig::LeftLowerArm, {-35.0f, 0.0f, 0.0f}},
                            {Rig::RightUpperArm, {-25.0f, 0.0f, 15.0f}},
                            {Rig::RightLowerArm, {-55.0f, 0.0f, 0.0f}}});
    }
    return clip;
}

// The poses must stay in time order: toss 0.15, cocked 0.32, strike 0.45, follow-through 0.62, end
// 0.8. The cocked and follow-through times are fixed in here, so moving ServeSpawnBall or
// ServeStrike past them would scramble the motion. The events use the same constants as the poses,
// so the ball's moments match what the arms are doing.
std::shared_ptr<AnimationClip> CharacterClips::Serve() {
    auto clip = NewClip("Serve", T::ServeLength, false);
    Ready(*clip, 0.0f);
    // The toss: left arm up, racket drawn back, knees loaded.
    Hips(*clip, T::ServeSpawnBall, -0.06f);
    Legs(*clip, T::ServeSpawnBall, 45.0f);
    clip->PoseAt(T::ServeSpawnBall, {{Rig::LeftUpperArm, {-120.0f, 0.0f, -10.0f}},
                                     {Rig::LeftLowerArm, {-10.0f, 0.0f, 0.0f}},
                                     {Rig::RightUpperArm, {20.0f, 0.0f, 45.0f}},
                                     {Rig::RightLowerArm, {-80.0f, 0.0f, 0.0f}},
                                     {Rig::Spine, {-5.0f, 10.0f, 0.0f}},
                                     {Rig::Head, {-15.0f, 0.0f, 0.0f}}});
    // Cocked: racket behind the head, eyes on the ball.
    const float cocked = 0.32f;
    Hips(*clip, cocked, -0.02f);
    Legs(*clip, cocked, 15.0f);
    clip->PoseAt(cocked, {{Rig::LeftUpperArm, {-165.0f, 0.0f, -10.0f}},
                          {Rig::LeftLowerArm, {-5.0f, 0.0f, 0.0f}},
                          {Rig::RightUpperArm, {-140.0f, 0.0f, 35.0f}},
                          {Rig::RightLowerArm, {-120.0f, 0.0f, 0.0f}},
                          {Rig::Spine, {-15.0f, 15.0f, 0.0f}},
                          {Rig::Chest, {-8.0f, 0.0f, 0.0f}},
                          {Rig::Head, {-20.0f, 0.0f, 0.0f}}});
    // The strike: arm at full stretch over the right shoulder, up on the toes.
    Hips(*clip, T::ServeStrike, 0.02f);
    Legs(*clip, T::ServeStrike, 5.0f);
    clip->PoseAt(T::ServeStrike, {{Rig::RightUpperArm, {-175.0f, 0.0f, 10.0f}},
                                  {Rig::RightLowerArm, {-5.0f, 0.0f, 0.0f}},
                                  {Rig::LeftUpperArm, {-70.0f, 0.0f, -20.0f}},
                                  {Rig::LeftLowerArm, {-30.0f, 0.0f, 0.0f}},
                                  {Rig::Spine, {15.0f, -10.0f, 0.0f}},
                                  {Rig::Chest, {8.0f, 0.0f, 0.0f}},
                                  {Rig::Head, {-10.0f, 0.0f, 0.0f}}});
    const float follow = 0.62f;
    Hips(*clip, follow, -0.04f);
    Legs(*clip, follow, 35.0f);
    clip->PoseAt(follow, {{Rig::RightUpperArm, {-50.0f, 0.0f, -25.0f}},
                          {Rig::RightLowerArm, {-40.0f, 0.0f, 0.0f}},
                          {Rig::LeftUpperArm, {-10.0f, 0.0f, -25.0f}},
                          {Rig::LeftLowerArm, {-40.0f, 0.0f, 0.0f}},
                          {Rig::Spine, {22.0f, -25.0f, 0.0f}},
                          {Rig::Chest, {8.0f, 0.0f, 0.0f}},
                          {Rig::Head, {0.0f, 0.0f, 0.0f}}});
    Ready(*clip, clip->length);
    clip->AddEvent("SpawnBall", T::ServeSpawnBall);
    clip->AddEvent("RacketHit", T::ServeStrike);
    clip->AddEvent("ServeAnimationFinished", clip->length);
    return clip;
}

std::shared_ptr<AnimationClip> CharacterClips::Swing() {
    auto clip = NewClip("Swing", T::SwingLength, false);
    Ready(*clip, 0.0f);
    const float back = 0.3f;
    Hips(*clip, back, -0.05f);
    Legs(*clip, back, 38.0f, 8.0f);
    clip->PoseAt(back, {{Rig::Spine, {10.0f, 40.0f, 0.0f}},
                        {Rig::Chest, {0.0f, 15.0f, 0.0f}},
                        {Rig::Head, {-4.0f, -30.0f, 0.0f}},
                        {Rig::RightUpperArm, {-20.0f, 0.0f, 75.0f}},
                        {Rig::RightLowerArm, {-50.0f, 0.0f, 0.0f}},
                        {Rig::LeftUpperArm, {-50.0f, 0.0f, -10.0f}},
                        {Rig::LeftLowerArm, {-40.0f, 0.0f, 0.0f}}});
    Hips(*clip, T::SwingStrike, -0.035f);
    // Spine and chest together turn from 55 degrees at the wind-up to -30 here and -60 in the
    // follow-through, with the head turning against them to stay nearer the front. The legs and
    // the left forearm have no key at the strike, so they run straight on from 0.3 to 0.85.
    clip->PoseAt(T::SwingStrike, {{Rig::Spine, {12.0f, -20.0f, 0.0f}},
                                  {Rig::Chest, {0.0f, -10.0f, 0.0f}},
                                  {Rig::Head, {-4.0f, 10.0f, 0.0f}},
                                  {Rig::RightUpperArm, {-80.0f, 0.0f, 60.0f}},
                                  {Rig::RightLowerArm, {-15.0f, 0.0f, 0.0f}},
                                  {Rig::LeftUpperArm, {-20.0f, 0.0f, -25.0f}}});
    const float follow = 0.85f;
    Hips(*clip, follow, -0.03f);
    Legs(*clip, follow, 30.0f, 8.0f);
    clip->PoseAt(follow, {{Rig::Spine, {14.0f, -45.0f, 0.0f}},
                          {Rig::Chest, {0.0f, -15.0f, 0.0f}},
                          {Rig::Head, {-4.0f, 25.0f, 0.0f}},
                          {Rig::RightUpperArm, {-95.0f, 0.0f, -20.0f}},
                          {Rig::RightLowerArm, {-70.0f, 0.0f, 0.0f}},
                          {Rig::LeftUpperArm, {-10.0f, 0.0f, -30.0f}},
                          {Rig::LeftLowerArm, {-50.0f, 0.0f, 0.0f}}});
    Ready(*clip, clip->length);
    clip->AddEvent("RacketHit", T::SwingStrike);
    clip->AddEvent("HitAnimFinished", clip->length);
    return clip;
}

std::shared_ptr<AnimationClip> CharacterClips::KnockOut() {
    auto clip = NewClip("KnockOut", T::KnockOutLength, false);
    Ready(*clip, 0.0f);
    struct Flail {
        float time;
        Vec3 spine, head, leftArm, rightArm, leftLeg, rightLeg;
        float leftKnee, rightKnee;
    };
    // Times are fractions of the clip. The rows at 0.4 and 0.7 are close to mirror images, left
    // and right limbs swapped and the z signs turned, which makes the arms and legs thrash in
    // turn. The last row is symmetric and is the pose that is held, as the clip does not loop.
    const Flail flails[] = {
        {0.12f, {-30, 0, 0}, {-30, 0, 0}, {-40, 0, -130}, {-40, 0, 130}, {-40, 0, -25}, {10, 0, 25}, 50, 50},
        {0.4f,
         {-20, 15, 10},
         {-25, -20, 0},
         {-150, 0, -60},
         {-20, 0, 160},
         {10, 0, -30},
         {-60, 0, 20},
         70,
         30},
        {0.7f,
         {-25, -15, -10},
         {-20, 20, 0},
         {-30, 0, -160},
         {-150, 0, 60},
         {-60, 0, -20},
         {10, 0, 30},
         30,
         70},
        {1.0f, {-25, 0, 0}, {-20, 0, 0}, {-90, 0, -100}, {-90, 0, 100}, {-30, 0, -30}, {-30, 0, 30}, 40, 40},
    };
    for (const Flail& flail : flails) {
        float time = flail.time * clip->length;
        Hips(*clip, time, 0.0f);
        clip->PoseAt(time, {{Rig::Spine, flail.spine},
                            {Rig::Chest, {-15.0f, 0.0f, 0.0f}},
                            {Rig::Head, flail.head},
                            {Rig::LeftUpperLeg, flail.leftLeg},
                            {Rig::RightUpperLeg, flail.rightLeg},
                            {Rig::LeftLowerLeg, {flail.leftKnee, 0.0f, 0.0f}},
                            {Rig::RightLowerLeg, {flail.rightKnee, 0.0f, 0.0f}},
                            {Rig::LeftFoot, {0.0f, 0.0f, 0.0f}},
                            {Rig::RightFoot, {0.0f, 0.0f, 0.0f}}});
        Arms(*clip, time, flail.leftArm, flail.rightArm, 30.0f);
    }
    // Blown over backward: the hips turn to lie face up, and a thrown body tumbles with them.
    clip->Rotation(Rig::Hips)
        .Key(0.0f, Vec3(0.0f))
        .Key(0.12f * clip->length, {-25.0f, 0.0f, 0.0f})
        .Key(0.4f * clip->length, {-90.0f, 0.0f, 0.0f});
    // Sent as the clip starts. It has the same name as the trigger that leads to this state, but
    // the two are separate: renaming one does not rename the other.
    clip->AddEvent("HitByBall", 0.0f);
    return clip;
}

// Rises through poses at 0, 0.3, 0.6 and 1 of the length while the hips turn from -90 through -50
// to 0. The back makes up for the hips: at 0.3 they are at -50, the spine at 45 and the chest at
// 15, which leaves the trunk about 10 degrees past upright.
std::shared_ptr<AnimationClip> CharacterClips::GetUp() {
    auto clip = NewClip("GetUp", T::GetUpLength, false);
    float length = clip->length;
    // On the back, face up, feet toward +z: the pelvis a hand's width above the floor.
    clip->Position(Rig::Hips).Key(0.0f, {0.0f, -0.73f, -0.1f}).Key(0.3f * length, {0.0f, -0.68f, -0.05f});
    // The hips start at -90, the angle KnockOut ends on, so the fade between the two clips does
    // not roll the body over.
    clip->PoseAt(0.0f, {{Rig::Hips, {-90.0f, 0.0f, 0.0f}},
                        {Rig::Spine, {0.0f, 0.0f, 0.0f}},
                        {Rig::Chest, {0.0f, 0.0f, 0.0f}},
                        {Rig::Head, {10.0f, 0.0f, 0.0f}},
                        {Rig::LeftUpperLeg, {0.0f, 0.0f, -8.0f}},
                        {Rig::RightUpperLeg, {0.0f, 0.0f, 8.0f}},
                        {Rig::LeftLowerLeg, {5.0f, 0.0f, 0.0f}},
                        {Rig::RightLowerLeg, {5.0f, 0.0f, 0.0f}}});
    Arms(*clip, 0.0f, {0.0f, 0.0f, -25.0f}, {0.0f, 0.0f, 25.0f}, 5.0f);
    // Sitting up, hands pushing behind.
    clip->PoseAt(0.3f * length, {{Rig::Hips, {-50.0f, 0.0f, 0.0f}},
                                 {Rig::Spine, {45.0f, 0.0f, 0.0f}},
                                 {Rig::Chest, {15.0f, 0.0f, 0.0f}},
                                 {Rig::Head, {0.0f, 0.0f, 0.0f}},
                                 {Rig::LeftUpperLeg, {-60.0f, 0.0f, -8.0f}},
                                 {Rig::RightUpperLeg, {-60.0f, 0.0f, 8.0f}},
                                 {Rig::LeftLowerLeg, {100.0f, 0.0f, 0.0f}},
                                 {Rig::RightLowerLeg, {100.0f, 0.0f, 0.0f}}});
    Arms(*clip, 0.3f * length, {40.0f, 0.0f, -25.0f}, {40.0f, 0.0f, 25.0f}, 10.0f);
    // Crouched over the feet.
    clip->Position(Rig::Hips).Key(0.6f * length, {0.0f, -0.4f, 0.0f});
    // Thigh -100, knee 120 and foot -20 add up to 0, so the feet are flat under the crouch; the
    // hips' height of -0.4 goes with these bends.
    clip->PoseAt(0.6f * length, {{Rig::Hips, {0.0f, 0.0f, 0.0f}},
                                 {Rig::Spine, {40.0f, 0.0f, 0.0f}},
                                 {Rig::Chest, {10.0f, 0.0f, 0.0f}},
                                 {Rig::LeftUpperLeg, {-100.0f, 0.0f, -8.0f}},
                                 {Rig::RightUpperLeg, {-100.0f, 0.0f, 8.0f}},
                                 {Rig::LeftLowerLeg, {120.0f, 0.0f, 0.0f}},
                                 {Rig::RightLowerLeg, {120.0f, 0.0f, 0.0f}},
                                 {Rig::LeftFoot, {-20.0f, 0.0f, 0.0f}},
                                 {Rig::RightFoot, {-20.0f, 0.0f, 0.0f}}});
    Arms(*clip, 0.6f * length, {-40.0f, 0.0f, -20.0f}, {-40.0f, 0.0f, 20.0f}, 30.0f);
    Ready(*clip, length);
    clip->AddEvent("GetUpAnimFinished", length);
    return clip;
}

// Out-of-range numbers go to the nearest dance, 0 to the first and 9 to the fourth, so the default
// case only ever means 4. Each call builds a new clip.
std::shared_ptr<AnimationClip> CharacterClips::Dance(int number) {
    switch (std::clamp(number, 1, 4)) {
    case 1:
        return Dance1();
    case 2:
        return Dance2();
    case 3:
        return Dance3();
    default:
        return Dance4();
    }
}

std::shared_ptr<AnimationClip> CharacterClips::Sad(int number) {
    switch (std::clamp(number, 1, 3)) {
    case 1:
        return Sad1();
    case 2:
        return Sad2();
    default:
        return Sad3();
    }
}

// Built on the first call and kept from then on; later calls return the same object, const because
// its callers share it. C++ runs the initialiser of a local static once even when threads arrive
// together. Parameters and states have to exist before the transitions that refer to them, and
// Finish comes last. Triggers are matched by name, so the text must be the same in AddTrigger and
// in the condition, as in "Hit right" with its space.
std::shared_ptr<const AnimatorController> CharacterClips::Controller() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Character");
        built->AddBool("Right");
        built->AddBool("Moving");
        built->AddFloat("hitMultiplier", T::HitMultiplier);
        for (const char* trigger : {"Serve", "Hit right", "HitByBall", "Idle", "GetUp"}) {
            built->AddTrigger(trigger);
        }
        for (int i = 1; i <= 4; ++i) {
            built->AddTrigger("Dance" + std::to_string(i));
        }
        for (int i = 1; i <= 3; ++i) {
            built->AddTrigger("Sad" + std::to_string(i));
        }

        const int idle = built->AddState("Idle", Idle());
        const int walkLeft = built->AddState("WalkLeft", Walk(false));
        const int walkRight = built->AddState("WalkRight", Walk(true));
        const int serve = built->AddState("Serve", Serve());
        const int hit = built->AddState("Hit", Swing());
        built->SetSpeedParameter(hit, "hitMultiplier");
        const int knockOut = built->AddState("KnockOut", KnockOut());
        const int getUp = built->AddState("GetUp", GetUp());

        // From any state, the moments the game asks for; the knock-out wins over everything else.
        built->AddTransition(AnimatorController::AnyState, knockOut, T::FadeQuick)
            .When(AnimatorCondition::If("HitByBall"));
        built->AddTransition(AnimatorController::AnyState, getUp, T::FadeSlow)
            .When(AnimatorCondition::If("GetUp"));
        // A serve asked for during a serve starts the clip over. The other transitions do not ask
        // for this.
        built->AddTransition(AnimatorController::AnyState, serve, T::FadeNormal)
            .When(AnimatorCondition::If("Serve"))
            .AllowRestart();
        built->AddTransition(AnimatorController::AnyState, hit, T::FadeQuick)
            .When(AnimatorCondition::If("Hit right"));
        built->AddTransition(AnimatorController::AnyState, idle, T::FadeSlow)
            .When(AnimatorCondition::If("Idle"));
        // One name serves as trigger and state, so it must be formed exactly as in the AddTrigger
        // loop above. These states have no exit time: the dances loop and the sad clips hold their
        // last pose until another trigger comes.
        for (int i = 1; i <= 4; ++i) {
            std::string name = "Dance" + std::to_string(i);
            int dance = built->AddState(name, Dance(i));
            built->AddTransition(AnimatorController::AnyState, dance, T::FadeSlow)
                .When(AnimatorCondition::If(name));
        }
        for (int i = 1; i <= 3; ++i) {
            std::string name = "Sad" + std::to_string(i);
            int sad = built->AddState(name, Sad(i));
            built->AddTransition(AnimatorController::AnyState, sad, T::FadeSlow)
                .When(AnimatorCondition::If(name));
        }

        // Both conditions must hold at once; without Moving, a standing character would walk as
        // soon as Right was set. Right picks one of the two walks, so they never compete.
        built->AddTransition(idle, walkRight, T::FadeNormal)
            .When(AnimatorCondition::If("Moving"))
            .When(AnimatorCondition::If("Right"));
        built->AddTransition(idle, walkLeft, T::FadeNormal)
            .When(AnimatorCondition::If("Moving"))
            .When(AnimatorCondition::IfNot("Right"));
        built->AddTransition(walkLeft, walkRight, T::FadeNormal).When(AnimatorCondition::If("Right"));
        built->AddTransition(walkRight, walkLeft, T::FadeNormal).When(AnimatorCondition::IfNot("Right"));
        for (int walk : {walkLeft, walkRight}) {
            built->AddTransition(walk, idle, T::FadeNormal).When(AnimatorCondition::IfNot("Moving"));
        }
        // Exit time 1 is the end of the clip. These clips finish in Ready, which is also the first
        // pose of Idle, so the fade has little to move. KnockOut is not in the list, so the
        // character stays down until a trigger such as GetUp moves it on.
        for (int oneShot : {serve, hit, getUp}) {
            built->AddTransition(oneShot, idle, T::FadeNormal).AtExitTime(1.0f);
        }
        built->Finish();
        return std::shared_ptr<const AnimatorController>(std::move(built));
    }();
    return controller;
}

} // namespace Project::Scripts
