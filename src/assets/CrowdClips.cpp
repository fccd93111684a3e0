/*
 * Writes the spectators' movements as keyframes in code and wires them into two animator
 * controllers. The body clips share one scheme: Stand keys the neutral pose at both ends (Idle's
 * variants then lay their own pose over it where they need one), and the keys between make the
 * movement, so clips can follow one another without a jump. Controller calls Idle, Cheer and
 * Disbelief once for each variant and joins them with blends and transitions; BlinkController does
 * the same for Blink alone. The clip makers return a new clip on each call, whereas the
 * controllers are built on first use and then shared.
 */
#include "assets/CrowdClips.h"

#include "assets/ClipMaking.h"

#include <algorithm>
#include <string>

namespace Project::Scripts {

using namespace ClipMaking;

namespace {

// Where every clip begins and ends: standing easy, arms loose.
void Stand(AnimationClip& clip, float time) {
    // Keys the hips' position as well as the rotations, so that a sway or a hop ends with the body
    // back in its place. The chest is left out, which leaves that bone to Breathe.
    clip.Position(Rig::Hips).Key(time, Vec3(0.0f));
    clip.PoseAt(time, {{Rig::Hips, Vec3(0.0f)},
                       {Rig::Spine, {2.0f, 0.0f, 0.0f}},
                       {Rig::Head, Vec3(0.0f)},
                       {Rig::LeftUpperArm, {0.0f, 0.0f, -6.0f}},
                       {Rig::RightUpperArm, {0.0f, 0.0f, 6.0f}},
                       {Rig::LeftLowerArm, {-8.0f, 0.0f, 0.0f}},
                       {Rig::RightLowerArm, {-8.0f, 0.0f, 0.0f}},
                       {Rig::LeftUpperLeg, {0.0f, 0.0f, -3.0f}},
                       {Rig::RightUpperLeg, {0.0f, 0.0f, 3.0f}},
                       {Rig::LeftLowerLeg, Vec3(0.0f)},
                       {Rig::RightLowerLeg, Vec3(0.0f)}});
}

// Keys only the four arm bones, so it can be laid over Stand at the same time or used alone
// between two standing poses. Callers mirror a pose by flipping the sign of y and z for the other
// side.
void Arms(AnimationClip& clip, float time, Vec3 left, Vec3 right, Vec3 leftElbow, Vec3 rightElbow) {
    clip.PoseAt(time, {{Rig::LeftUpperArm, left},
                       {Rig::RightUpperArm, right},
                       {Rig::LeftLowerArm, leftElbow},
                       {Rig::RightLowerArm, rightElbow}});
}

// A standing idle looks frozen without a breath: the chest rises mid-loop and falls back.
void Breathe(AnimationClip& clip) {
    // The first and last keys are equal, so the breath closes with the loop. It fits under each
    // idle because neither Stand nor the cases of Idle key the chest.
    clip.Rotation(Rig::Chest)
        .Key(0.0f, Vec3(0.0f))
        .Key(clip.length * 0.5f, {-3.0f, 0.0f, 0.0f})
        .Key(clip.length, Vec3(0.0f));
}

} // namespace

std::shared_ptr<AnimationClip> CrowdClips::Idle(int type) {
    // The clamped type is also an index into SpectatorIdleLengths, which therefore needs five
    // entries. Out of range, 7 gives the same clip as 4, name included.
    type = std::clamp(type, 0, 4);
    auto clip = NewClip("SpectatorIdle" + std::to_string(type), T::SpectatorIdleLengths[type], true);
    float length = clip->length;
    Breathe(*clip);
    switch (type) {
    case 0: // sways between the feet
        for (int beat = 0; beat <= 2; ++beat) {
            float time = length * static_cast<float>(beat) * 0.5f;
            // The side runs 1, -1, 1 at the start, middle and end, so the last pose equals the
            // first and the loop has no jump.
            float side = beat == 1 ? -1.0f : 1.0f;
            Stand(*clip, time);
            // Stand has just keyed this bone at this very time, so the order matters: the sway
            // counts on the later key taking the place of the neutral one.
            clip->Position(Rig::Hips).Key(time, {0.02f * side, 0.0f, 0.0f});
            clip->PoseAt(time, {{Rig::Hips, {0.0f, 0.0f, 3.0f * side}},
                                {Rig::Spine, {2.0f, 0.0f, -2.0f * side}},
                                {Rig::Head, {0.0f, 0.0f, 3.0f * side}}});
        }
        break;
    case 1: // arms crossed
        for (float time : {0.0f, length}) {
            Stand(*clip, time);
            Arms(*clip, time, {-30.0f, 0.0f, -15.0f}, {-30.0f, 0.0f, 15.0f}, {-95.0f, 60.0f, 0.0f},
                 {-95.0f, -60.0f, 0.0f});
        }
        // The ends are keyed already, so this key arrives out of time order; it turns the head a
        // little mid-loop and leaves the crossed arms alone.
        clip->Rotation(Rig::Head).Key(length * 0.5f, {4.0f, -6.0f, 0.0f});
        break;
    case 2: // hands on the hips
        for (float time : {0.0f, length}) {
            Stand(*clip, time);
            Arms(*clip, time, {15.0f, 0.0f, -45.0f}, {15.0f, 0.0f, 45.0f}, {-100.0f, 70.0f, 0.0f},
                 {-100.0f, -70.0f, 0.0f});
        }
        clip->Position(Rig::Hips).Key(length * 0.5f, {0.015f, 0.0f, 0.0f});
        break;
    case 3: // light clapping, twice a loop
        for (int beat = 0; beat <= 4; ++beat) {
            float time = length * static_cast<float>(beat) * 0.25f;
            // Beats 1 and 3 bring the hands together, at a quarter and three quarters of the loop;
            // beats 0, 2 and 4 hold them apart, so start and end agree.
            bool together = beat % 2 == 1;
            Stand(*clip, time);
            float inward = together ? 55.0f : 25.0f;
            Arms(*clip, time, {-40.0f, 0.0f, -5.0f}, {-40.0f, 0.0f, 5.0f}, {-70.0f, inward, 0.0f},
                 {-70.0f, -inward, 0.0f});
        }
        break;
    default: // glances left and right
        // Only the two ends get the full pose. The head and spine keys that follow fall strictly
        // between them, and the spine turns the same way as the head but less far, 8 against 35
        // degrees.
        Stand(*clip, 0.0f);
        Stand(*clip, length);
        clip->Rotation(Rig::Head)
            .Key(0.25f * length, {0.0f, 35.0f, 0.0f})
            .Key(0.4f * length, {-5.0f, 35.0f, 0.0f})
            .Key(0.7f * length, {0.0f, -30.0f, 0.0f});
        clip->Rotation(Rig::Spine)
            .Key(0.25f * length, {2.0f, 8.0f, 0.0f})
            .Key(0.7f * length, {2.0f, -8.0f, 0.0f});
        break;
    }
    return clip;
}

std::shared_ptr<AnimationClip> CrowdClips::Cheer(int variant) {
    // Clamped, not wrapped: 5 plays as variant 2, and a negative number as variant 0.
    variant = std::clamp(variant, 0, 2);
    auto clip = NewClip("Cheer" + std::to_string(variant), T::CheerLength, false);
    float length = clip->length;
    // The opening pose is keyed here and the closing one after the switch, so a case only writes
    // what lies between. Its key times are fixed, the latest being 1.3 s, so CheerLength has to be
    // longer than that.
    Stand(*clip, 0.0f);
    switch (variant) {
    case 0: // claps with the hands high
        for (int beat = 0; beat < 6; ++beat) {
            float time = 0.2f + 0.15f * static_cast<float>(beat);
            // Even beats open the arms to 25 degrees and odd ones close them to 4, which makes
            // three claps, at 0.35, 0.65 and 0.95 s.
            float apart = beat % 2 == 0 ? -25.0f : -4.0f;
            Arms(*clip, time, {-160.0f, 0.0f, apart}, {-160.0f, 0.0f, -apart}, {-15.0f, 0.0f, 0.0f},
                 {-15.0f, 0.0f, 0.0f});
        }
        clip->Rotation(Rig::Head).Key(0.3f, {-15.0f, 0.0f, 0.0f}).Key(1.1f, {-15.0f, 0.0f, 0.0f});
        break;
    case 1: // fist pumps
        for (int beat = 0; beat < 5; ++beat) {
            float time = 0.15f + 0.22f * static_cast<float>(beat);
            // Beats 0, 2 and 4 punch upwards: the elbow opens from 110 to 30 degrees and the hips
            // rise with it, while the upper arm keeps its angle throughout.
            bool up = beat % 2 == 0;
            clip->PoseAt(time, {{Rig::RightUpperArm, {-150.0f, 0.0f, 20.0f}},
                                {Rig::RightLowerArm, {up ? -30.0f : -110.0f, 0.0f, 0.0f}},
                                {Rig::LeftUpperArm, {-30.0f, 0.0f, -20.0f}},
                                {Rig::LeftLowerArm, {-90.0f, 0.0f, 0.0f}},
                                {Rig::Head, {-10.0f, 0.0f, 0.0f}}});
            clip->Position(Rig::Hips).Key(time, {0.0f, up ? 0.03f : -0.02f, 0.0f});
        }
        break;
    default: { // hops twice, arms raised
        // Pairs of time and hip height. Each hop is a crouch below zero, a peak and a landing at
        // zero: -0.1 at 0.2 s, 0.2 at 0.45 s, 0 at 0.7 s, then a lower second hop.
        const float hops[][2] = {{0.2f, -0.1f},   {0.45f, 0.2f},  {0.7f, 0.0f},
                                 {0.85f, -0.08f}, {1.05f, 0.15f}, {1.3f, 0.0f}};
        for (const auto& [time, height] : hops) {
            clip->Position(Rig::Hips).Key(time, {0.0f, height, 0.0f});
            // Only the crouches bend the legs: at -0.1 the knee takes 40 degrees and the thigh
            // half of that the other way, -20. In the air and on landing the knee keeps 5.
            float knee = height < 0.0f ? 40.0f : 5.0f;
            clip->PoseAt(time, {{Rig::LeftUpperLeg, {-knee * 0.5f, 0.0f, -3.0f}},
                                {Rig::RightUpperLeg, {-knee * 0.5f, 0.0f, 3.0f}},
                                {Rig::LeftLowerLeg, {knee, 0.0f, 0.0f}},
                                {Rig::RightLowerLeg, {knee, 0.0f, 0.0f}}});
        }
        // The same arm pose at both times keeps the arms up through both hops.
        for (float time : {0.3f, 1.3f}) {
            Arms(*clip, time, {-20.0f, 0.0f, -150.0f}, {-20.0f, 0.0f, 150.0f}, {-10.0f, 0.0f, 0.0f},
                 {-10.0f, 0.0f, 0.0f});
        }
        break;
    }
    }
    Stand(*clip, length);
    return clip;
}

std::shared_ptr<AnimationClip> CrowdClips::Disbelief(int variant) {
    variant = std::clamp(variant, 0, 2);
    auto clip = NewClip("Disbelief" + std::to_string(variant), T::DisbeliefLength, false);
    float length = clip->length;
    Stand(*clip, 0.0f);
    // The same pose is keyed at both times, so it is held from 0.35 s until 0.35 s before the end;
    // the rest of the clip moves into it and out again. Bones a variant doesn't key stay as Stand
    // left them.
    float hold[2] = {0.35f, length - 0.35f};
    for (float time : hold) {
        switch (variant) {
        case 0: // hands on the head
            Arms(*clip, time, {-150.0f, 0.0f, -55.0f}, {-150.0f, 0.0f, 55.0f}, {-125.0f, 0.0f, 0.0f},
                 {-125.0f, 0.0f, 0.0f});
            clip->Rotation(Rig::Head).Key(time, {10.0f, 0.0f, 0.0f});
            break;
        case 1: // covers the eyes, chin dropped
            clip->PoseAt(time, {{Rig::RightUpperArm, {-60.0f, 0.0f, -10.0f}},
                                {Rig::RightLowerArm, {-130.0f, 0.0f, 0.0f}},
                                {Rig::Head, {30.0f, 0.0f, 0.0f}},
                                {Rig::Spine, {10.0f, 0.0f, 0.0f}}});
            break;
        default: // sags, arms flung down
            clip->PoseAt(time, {{Rig::Spine, {25.0f, 0.0f, 0.0f}},
                                {Rig::Head, {35.0f, 0.0f, 0.0f}},
                                {Rig::LeftUpperArm, {10.0f, 0.0f, -20.0f}},
                                {Rig::RightUpperArm, {10.0f, 0.0f, 20.0f}}});
            break;
        }
    }
    if (variant == 2) {
        // The head shake has to fall inside the hold, so DisbeliefLength must be over 1.55 s: the
        // second hold key comes 0.35 s before the end and should follow the one at 1.2 s.
        clip->Rotation(Rig::Head).Key(0.8f, {35.0f, 20.0f, 0.0f}).Key(1.2f, {35.0f, -20.0f, 0.0f});
    }
    Stand(*clip, length);
    return clip;
}

std::shared_ptr<AnimationClip> CrowdClips::Blink() {
    auto clip = NewClip("Blink", T::BlinkLength, true);
    // Straight lines between keys keep the eye fully open up to BlinkStart and its scale between
    // 0.1 and 1 throughout.
    clip->interpolation = Platform::ClipInterpolation::Linear;
    for (const char* eye : {Rig::LeftEye, Rig::RightEye}) {
        // The lid is a squash in y: shut to a tenth within 0.06 s, open again 0.09 s later.
        // BlinkStart + 0.15 must not pass BlinkLength, or the keys would run beyond the loop's
        // end.
        clip->Scale(eye)
            .Key(0.0f, Vec3(1.0f))
            .Key(T::BlinkStart, Vec3(1.0f))
            .Key(T::BlinkStart + 0.06f, {1.0f, 0.1f, 1.0f})
            .Key(T::BlinkStart + 0.15f, Vec3(1.0f))
            .Key(clip->length, Vec3(1.0f));
    }
    return clip;
}

std::shared_ptr<const AnimatorController> CrowdClips::Controller() {
    // The initialiser runs once, on the first call, even if several threads make it together. The
    // controller can be changed only inside the lambda; from there on it is handed out as const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Spectator");
        built->AddInteger("Type");
        built->AddTrigger("Cheer");
        built->AddFloat("CheeringType");
        built->AddFloat("SadType");
        built->AddTrigger("Sad");
        // An integer always lands on one of these whole thresholds, so an idle plays unmixed,
        // whereas a CheeringType of 0.25 falls midway between the first two cheers.
        const int idle = built->AddBlendState(
            "Idle", "Type",
            {{Idle(0), 0.0f}, {Idle(1), 1.0f}, {Idle(2), 2.0f}, {Idle(3), 3.0f}, {Idle(4), 4.0f}});
        const int cheer = built->AddBlendState("Cheer", "CheeringType",
                                               {{Cheer(0), 0.0f}, {Cheer(1), 0.5f}, {Cheer(2), 1.0f}});
        const int sad = built->AddBlendState(
            "Sad", "SadType", {{Disbelief(0), 0.0f}, {Disbelief(1), 0.5f}, {Disbelief(2), 1.0f}});
        // Starting from AnyState lets the trigger cut into an idle or a sad move; AllowRestart is
        // there so that it also restarts a cheer already running.
        built->AddTransition(AnimatorController::AnyState, cheer, 0.15f)
            .When(AnimatorCondition::If("Cheer"))
            .AllowRestart();
        built->AddTransition(AnimatorController::AnyState, sad, 0.2f)
            .When(AnimatorCondition::If("Sad"))
            .AllowRestart();
        // An exit time of 1 waits for the whole clip, which ends in the standing pose, so the fade
        // back to the idle starts from a matching stance.
        built->AddTransition(cheer, idle, 0.25f).AtExitTime(1.0f);
        built->AddTransition(sad, idle, 0.3f).AtExitTime(1.0f);
        built->Finish();
        return std::shared_ptr<const AnimatorController>(std::move(built));
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> CrowdClips::BlinkController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Eyes");
        built->AddState("Blink", Blink());
        built->Finish();
        return std::shared_ptr<const AnimatorController>(std::move(built));
    }();
    return controller;
}

} // namespace Project::Scripts
