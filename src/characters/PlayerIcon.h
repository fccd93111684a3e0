#pragma once
// A stand-alone character that serves a bomb at every touch, anywhere on the screen. Nothing of the
// match knows it: it plays the playing characters' clips and answers their events, most of them
// with nothing. The bombs are made from its template, never pooled; what they do after the toss is
// the template's business.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

#include <cstdint>
#include <functional>

namespace Platform {
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

class PlayerIcon final : public Platform::Component {
public:
    // Builds one bomb at the scene's top level and returns it.
    using BombTemplate = std::function<Platform::Object&(Platform::Scene&)>;

    // Animator parameters, hashed once for the class. Idle is never set.
    static constexpr uint32_t MovingHash = Platform::Animator::Hash("Moving");
    static constexpr uint32_t ServeHash = Platform::Animator::Hash("Serve");
    static constexpr uint32_t IdleHash = Platform::Animator::Hash("Idle");

    // The toss: the match ball's offset, in less time.
    static constexpr Platform::Vec3 TossOffset{-0.7f, 1.0f, 0.0f};
    static constexpr float TossDuration = 0.2f;
    static constexpr float SetIdleDelay = 0.25f; // after the swing clip

    // Authored with the scene.
    Platform::Object* ballPos = nullptr; // where a new bomb is made
    Platform::Animator* myAnimator = nullptr;
    BombTemplate bombTemplate;

    void OnCreate() override;
    void OnFrame() override;

    // Sets the serve trigger; a touch during a serve sets it again and the clip starts over.
    void ServeAnimation();
    // The serve clip's event: a new bomb at the hold point, tossed up.
    void SpawnBall();
    void ServeAnimationFinished();
    void HitAnimFinished();
    void SetIdle();
    // Events of the shared clips that the icon has no use for.
    void RacketHit() {}
    void RacketGameOverAnim() {}
    void HitBall() {}

    // The bomb made last, while it is still there.
    Platform::Object* GetBomb() const;
    // Bombs made since the scene was built.
    int BombsServed() const { return _served; }

private:
    // A handle, not a pointer: the bombs remove themselves.
    Platform::ObjectRef _theBomb;
    int _served = 0;
};

} // namespace Project::Scripts
