#pragma once
// The spectators' clips and controllers, made once and shared.
//
// Body: integer Type picks one of five idles (0 weight shift, 1 arms crossed, 2 hands on hips,
// 3 light clapping, 4 looking around); trigger Cheer plays a cheer blended by the float
// CheeringType (0 clapping overhead, 0.5 fist pumps, 1 jumping with both arms up); trigger Sad plays
// a disbelief blended by SadType (0 hands on the head, 0.5 a hand to the face, 1 a slump). Both go
// back to the idle at their end, and a new trigger restarts them.
//
// Eyes: a blink every few seconds on its own animator, whose speed the crowd varies.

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

    static std::shared_ptr<Platform::AnimationClip> Idle(int type);         // 0 to 4
    static std::shared_ptr<Platform::AnimationClip> Cheer(int variant);     // 0 to 2, by CheeringType x 2
    static std::shared_ptr<Platform::AnimationClip> Disbelief(int variant); // 0 to 2, by SadType x 2
    static std::shared_ptr<Platform::AnimationClip> Blink();
};

} // namespace Project::Scripts
