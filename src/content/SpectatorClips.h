#pragma once
// The moves of the people in the stands, on the same rig as the players. Every seat shares one
// body controller and one eye controller, built the first time they are asked for.
//
// A seat loops one of five idles (chosen with "Type", 0 to 4). "Cheer" and "Sad" cut in from
// anywhere, even from themselves, and play three variants each, chosen with "CheeringType" and
// "SadType" at 0, 0.5 and 1. When one has played out the seat goes back to its idle.
//
// Blinking sits on its own controller, so that each seat can blink at its own speed.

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

    // 0 sways, 1 arms crossed, 2 hands on hips, 3 claps softly, 4 looks around.
    static std::shared_ptr<Platform::AnimationClip> Idle(int type);
    // 0 claps overhead, 1 pumps a fist, 2 hops with both arms up.
    static std::shared_ptr<Platform::AnimationClip> Cheer(int variant);
    // 0 hands on the head, 1 hides the eyes, 2 slumps.
    static std::shared_ptr<Platform::AnimationClip> Disbelief(int variant);
    static std::shared_ptr<Platform::AnimationClip> Blink();
};

} // namespace Project::Scripts
