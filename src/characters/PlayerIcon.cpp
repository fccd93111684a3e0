/*
 * Turns a press of the primary pointer into a serve. The press only sets the animator's trigger;
 * the clip's events then come back through IconEvents, so the bomb is made when the clip raises
 * SpawnBall, not at the press. Both finish events end in SetIdle, one directly and one after
 * SetIdleDelay.
 */
#include "characters/PlayerIcon.h"

#include "platform/animation/AnimationEventTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenEngine.h"
#include "platform/services/PointerInput.h"

namespace Project::Scripts {

namespace {

const Platform::AnimationEventTable<PlayerIcon> IconEvents{
    {"SpawnBall", &PlayerIcon::SpawnBall},
    {"ServeAnimationFinished", &PlayerIcon::ServeAnimationFinished},
    {"HitAnimFinished", &PlayerIcon::HitAnimFinished},
    {"RacketHit", &PlayerIcon::RacketHit},
    {"RacketGameOverAnim", &PlayerIcon::RacketGameOverAnim},
    {"HitBall", &PlayerIcon::HitBall},
};

} // namespace

void PlayerIcon::OnCreate() {
    if (myAnimator != nullptr) {
        myAnimator->SetEventReceiver(*this, IconEvents);
    }
}

void PlayerIcon::OnFrame() {
    if (GetEngine().System<Platform::PointerInput>().PrimaryWentDown()) {
        ServeAnimation();
    }
}

void PlayerIcon::ServeAnimation() {
    if (myAnimator != nullptr) {
        myAnimator->SetTrigger(ServeHash);
    }
}

void PlayerIcon::SpawnBall() {
    // Without both a template and a hold point no bomb is made, and _served and _theBomb stay as
    // they were.
    if (!bombTemplate || ballPos == nullptr) {
        return;
    }
    Platform::Object& bomb = bombTemplate(GetObject().GetScene());
    const Platform::Vec3 from = ballPos->GetPosition();
    bomb.SetPosition(from);
    bomb.SetRotation(Platform::QuatIdentity());
    _theBomb = bomb.GetRef();
    ++_served;
    // The tween takes an end point, not an offset: from (1, 1, 0) the bomb travels to (0.3, 2, 0).
    GetEngine().Tweens().Move(bomb, from + TossOffset, TossDuration);
}

Platform::Object* PlayerIcon::GetBomb() const {
    return GetObject().GetScene().Resolve(_theBomb);
}

void PlayerIcon::ServeAnimationFinished() {
    SetIdle();
}

void PlayerIcon::HitAnimFinished() {
    Invoke<&PlayerIcon::SetIdle>(SetIdleDelay);
}

void PlayerIcon::SetIdle() {
    if (myAnimator != nullptr) {
        myAnimator->SetBool(MovingHash, false);
    }
}

} // namespace Project::Scripts
