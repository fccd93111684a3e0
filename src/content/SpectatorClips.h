#pragma once
// How the people in the stands move. One controller and one eye controller are built on first use
// and shared by every seat.
//
// Each seat idles in one of five ways, picked by the integer Type: shifting weight, arms folded,
// hands on hips, a gentle clap, glancing about. The Cheer trigger jumps to a celebration whose flavour
// the float CheeringType picks (0 claps overhead, 0.5 pumps a fist, 1 jumps with both arms up); the
// Sad trigger does the same for a groan, picked by SadType (0 clutches the head, 0.5 covers the eyes,
// 1 sags). Either one falls back to the idle when it ends and starts over on a fresh trigger.
//
// The eyes blink on their own controller, so the stands can run each seat's blink at its own pace.

#include <memory>

namespace Platform {
class AnimationClip;
class AnimatorController;
} // namespace Platform

namespace Project::Scripts {

class SpectatorClips {
public:
    static std::shared_ptr<const Platform::AnimatorController> Controller();
    static std::shared_ptr<const Platform::AnimatorController> BlinkController();

    static std::shared_ptr<Platform::AnimationClip> Idle(int type);         // one of the five idles
    static std::shared_ptr<Platform::AnimationClip> Cheer(int variant);     // 0 claps, 1 fist, 2 jumps
    static std::shared_ptr<Platform::AnimationClip> Disbelief(int variant); // 0 head, 1 eyes, 2 sag
    static std::shared_ptr<Platform::AnimationClip> Blink();
};

} // namespace Project::Scripts
