#pragma once
// The playing characters' clips and the animator controller that plays them, made once and shared.
//
// Parameters: bools Right and Moving, float hitMultiplier (the swing's speed, 3 by default),
// triggers Serve, "Hit right", HitByBall, Idle, GetUp, Dance1 to Dance4 and Sad1 to Sad3.
// States: Idle, WalkLeft and WalkRight (Moving, chosen by Right), Serve, Hit, KnockOut, GetUp,
// Dance1 to Dance4 (looping), Sad1 to Sad3 (held at their end). Every trigger leads there from any
// state; Serve, Hit and GetUp return to Idle at their end; the knock-out holds until GetUp or Idle.
//
// Events: the serve calls SpawnBall, RacketHit and ServeAnimationFinished; the swing RacketHit and
// HitAnimFinished; the get-up GetUpAnimFinished at its end; the knock-out calls HitByBall as it
// begins (nobody needs to answer it). Their times are in AnimationTimings.
//
// Right is set while a character walks toward its own left (-x in its frame: the player's root is
// turned round, and both characters' code sets it so), and WalkRight side-steps that way.

#include <memory>

namespace Platform {
class AnimationClip;
class AnimatorController;
} // namespace Platform

namespace Project::Scripts {

class CharacterClips {
public:
    static std::shared_ptr<const Platform::AnimatorController> Controller();

    static std::shared_ptr<Platform::AnimationClip> Idle();
    // Toward -x when `right`, toward +x otherwise.
    static std::shared_ptr<Platform::AnimationClip> Walk(bool right);
    static std::shared_ptr<Platform::AnimationClip> Serve();
    static std::shared_ptr<Platform::AnimationClip> Swing();
    static std::shared_ptr<Platform::AnimationClip> KnockOut();
    static std::shared_ptr<Platform::AnimationClip> GetUp();
    static std::shared_ptr<Platform::AnimationClip> Dance(int number); // 1 to 4
    static std::shared_ptr<Platform::AnimationClip> Sad(int number);   // 1 to 3
};

} // namespace Project::Scripts
