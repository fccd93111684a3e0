#pragma once
// Clips and controllers for the crowd. Spectators are built on the players' rig, so these clips key
// the same bones. Both controllers are made once and shared by every seat.
//
// Body controller: the integer "Type" picks a resting loop, Idle(0) to Idle(4). The triggers "Cheer"
// and "Sad" break into whatever is playing, a running cheer or sad move included; the floats
// "CheeringType" and "SadType" pick among three variants placed at 0, 0.5 and 1 on a blend. Once
// the move is over, the resting loop comes back.
//
// Eye controller: one looping blink, kept off the body controller so that a seat's blink rate can
// differ from its body's.

#include <memory>

namespace Platform {
class AnimationClip;
class AnimatorController;
} // namespace Platform

namespace Project::Scripts {

class CrowdClips {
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
