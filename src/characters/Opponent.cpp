#include "characters/Opponent.h"

#include "ball/Ball.h"
#include "characters/KnockOut.h"
#include "characters/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/physics/TouchConstraint.h"

#include <algorithm>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr float AreaHalfWidth = 4.2f;  // x bound of every target
constexpr float AreaHalfDepth = 1.75f; // z bound of every target, around the court's origin
constexpr float ReachedDistance = 0.05f;

// A value whose size lies in [minimum, maximum], on a side drawn anew.
float SidedOffset(Platform::Random& random, float minimum, float maximum) {
    // The integer draw picks the side, 0 or 1 with equal chance. With 2.3 and 2.75 the result lies
    // in [-2.75, -2.3] or [2.3, 2.75], so it is never near zero.
    if (random.Range(0, 1) == 0) {
        return random.Range(-maximum, -minimum);
    }
    return random.Range(minimum, maximum);
}

} // namespace

void Opponent::OnCreate() {
    core.Create<Opponent>();
}

void Opponent::OnFrame() {
    core.StayOnRoot();
    if (core._theBall == nullptr || core.Busy()) {
        return;
    }
    Platform::Random& random = GetEngine().random;
    const Vec3 root = core.Root().GetPosition();
    if (core._theBall->ZVelocity() < 0.0f) {
        _randomTargetSet = false;
        if (!_randomOffsetSet) {
            _randomOffsetSet = true;
            _randomMaxOffset = 2.75f - 0.2f * _difficulty;
            _randomMinOffset = 2.3f - 0.2f * _difficulty;
            _randomXOffset = SidedOffset(random, _randomMinOffset, _randomMaxOffset);
            _randomZOffset = SidedOffset(random, _randomMinOffset, _randomMaxOffset);
        }
        // z runs from the opponent's own z, so it keeps heading for an edge of its area.
        const Vec3 ball = core._theBall->GetObject().GetPosition();
        _target = {std::clamp(ball.x + _randomXOffset, -AreaHalfWidth, AreaHalfWidth), root.y,
                   std::clamp(root.z + _randomZOffset, -AreaHalfDepth, AreaHalfDepth)};
        return;
    }
    _randomOffsetSet = false;
    if (_randomTargetSet) {
        return;
    }
    const int32_t r = random.Range(0, 99);
    _randomTargetSet = true;
    if (static_cast<float>(r) > 65.0f + 2.0f * _difficulty) {
        return;
    }
    const float x = random.Range(-AreaHalfWidth, AreaHalfWidth);
    const float z = random.Range(-AreaHalfDepth, AreaHalfDepth);
    _target = {x, root.y, z};
}

void Opponent::OnFixedStep() {
    if (core.Busy()) {
        return;
    }
    Platform::Animator& animator = *core.myAnimator;
    Object& root = core.Root();
    const Vec3 position = root.GetPosition();
    const Vec3 toTarget = _target - position;
    const float distance = glm::length(toTarget);
    if (distance < ReachedDistance) {
        _moving = false;
        if (core._myState == PlayerState::Moving) {
            SetIdle();
        }
        return;
    }
    _moving = true;
    animator.SetBool(CharacterCore::RightHash, _target.x < root.GetLocalPosition().x);
    // A fixed step per physics step, not scaled by its duration.
    root.SetPosition(distance <= _speed ? _target : position + toTarget * (_speed / distance));
    if (core._myState == PlayerState::Idle) {
        core._myState = PlayerState::Moving;
        animator.SetBool(CharacterCore::MovingHash, true);
        if (!core.moveParticle->IsPlaying()) {
            core.moveParticle->Play();
        }
    }
}

// The speed is a distance per physics step: difficulty 5 gives 0.2, so a target 1 away takes about
// five steps. A last stretch no longer than one step ends exactly on the target, so the walk
// cannot overshoot and swing back and forth.
void Opponent::SetDifficulty(float difficulty) {
    _difficulty = difficulty;
    _speed = difficulty * 0.02f + 0.1f;
}

void Opponent::ResetRagdoll() {
    core.ResetRagdoll();
    Object& root = core.Root();
    _target = root.GetPosition();
    // Faces +z, toward the player.
    root.SetLocalRotation(Platform::QuatIdentity());
}

void Opponent::ServeAnimation() {
    core.ServeAnimation(thePlayer->core);
}

void Opponent::SpawnBall() {
    core.SpawnBall(thePlayer->core, core.ballPos->GetPosition(), false);
}

void Opponent::ServeAnimationFinished() {
    core.ServeAnimationFinished();
    thePlayer->ScaleUpIndicators(false);
    ScaleUpIndicators();
}

void Opponent::HitBall() {
    if (core._theBall == nullptr || core.BallPaused() || core.Busy()) {
        return;
    }
    core.Swing();
}

void Opponent::HitAnimFinished() {
    Invoke<&Opponent::SetIdle>(CharacterCore::SwingSettle);
}

void Opponent::Dodged() {
    core.Dodge();
}

void Opponent::StopMoveParticles() {
    core.moveParticle->Stop();
}

void Opponent::MoveToStartPos(bool servingNextRound) {
    core.MoveToStartPos(servingNextRound);
    _target = core.side.start;
}

void Opponent::BallHitOpponent() {
    KnockOut::Strike(core, thePlayer->core);
}

void Opponent::GetUpAnimFinished() {
    KnockOut::RestoreRacket(core);
    if (!core._getUpForVictory) {
        // The winner of the round serves the next one.
        thePlayer->MoveToStartPos(true);
        MoveToStartPos(false);
        return;
    }
    core.myAnimator->SetTrigger(KnockOut::DrawDance(GetEngine().random));
}

void Opponent::LevelCompleted() {
    // Struck in the last round, it stays on the ground.
    if (core._exploded) {
        return;
    }
    core.myAnimator->SetTrigger(KnockOut::DrawSad(GetEngine().random));
}

void Opponent::LevelFailed() {
    if (core._exploded) {
        // Struck in the last round yet the winner on points: up at once, without the get-up reset,
        // to dance where it stands.
        core._getUpForVictory = true;
        GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
        GetUpAnim();
        return;
    }
    core.myAnimator->SetTrigger(KnockOut::DrawDance(GetEngine().random));
}

} // namespace Project::Scripts
