/*
 * Walks the user's character from the joystick and carries it through serve, swing, tutorial
 * markers and the end of a match. OnFrame stores the stick's vector and OnFixedStep spends it,
 * switching between Idle and Moving on the way. Rally steps go to the shared core and the
 * knock-out to KnockOut, often with the opponent's core as the second party. At the end of a match
 * two flags, one for a win and one for a loss, are set first and read later, when a get-up or the
 * walk to the centre finishes, to choose what follows.
 */
#include "characters/Player.h"

#include "characters/KnockOut.h"
#include "characters/Opponent.h"
#include "content/CourtLayout.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/services/Joystick.h"
#include "presentation/CameraController.h"
#include "presentation/ConfettiPipe.h"

namespace Project::Scripts {

using Platform::LoopType;
using Platform::Object;
using Platform::Vec3;

namespace {

const Vec3 CenterPosition{0.0f, 0.0f, 4.26f}; // where the player ends a match
// Turned round toward the camera's side of the court, 23 degrees off.
const Vec3 CenterEulerAngles{0.0f, -23.0f, 0.0f};
constexpr float CenterWalkFactor = 0.125f; // s per unit of the walk to the centre
constexpr float CenterTurnTime = 0.15f;
constexpr float ConfettiDelay = 0.2f;
// Squared to spare a root: 1e-10 stands for a stick length of 0.00001.
constexpr float WalkThreshold = 1e-10f; // squared joystick length that starts a walk
const Vec3 TutorialBallAt{0.0f, 1.15f, 4.5f};

} // namespace

void Player::OnCreate() {
    core.Create<Player>();
}

// In Serve and Hit the stick is not read, so the vector keeps whatever it last held until SetIdle
// or HitBall empties it.
void Player::OnFrame() {
    core.StayOnRoot();
    if (core._myState == PlayerState::Serve || core._myState == PlayerState::Hit) {
        return;
    }
    const Platform::Joystick& joystick = *GameController::Instance->joystick;
    _movePosition = Vec3(joystick.Horizontal(), 0.0f, joystick.Vertical());
}

void Player::OnFixedStep() {
    if (core.Busy()) {
        return;
    }
    if (glm::dot(_movePosition, _movePosition) >= WalkThreshold && core._myState == PlayerState::Idle) {
        GameController::Instance->DisableDragTut();
        // The first walk dismisses both area markers; the flag keeps later walks from restarting
        // the shrink, and PrepareForDragTut clears it. The kills come first because the children
        // pulse without end and a marker's own growth may still be running against the shrink.
        // Both shrinks last 0.3 s, so one completion callback switches off the pair.
        if (!_disabledTutAreas && explodeAreaTut->IsActiveInHierarchy()) {
            _disabledTutAreas = true;
            auto& tweens = GetEngine().Tweens();
            tweens.KillByKey(explodeAreaTut);
            tweens.KillByKey(explodeAreaTut->GetChild(0));
            tweens.Scale(*explodeAreaTut, 0.0f, 0.3f);
            tweens.KillByKey(hitAreaTut);
            tweens.KillByKey(hitAreaTut->GetChild(0));
            tweens.Scale(*hitAreaTut, 0.0f, 0.3f)
                .OnComplete(Platform::Callback::Of<&Player::DisableTutAreas>(this));
        }
        core._myState = PlayerState::Moving;
        core.myAnimator->SetBool(CharacterCore::MovingHash, true);
    }
    if (_movePosition == Vec3(0.0f) && core._myState == PlayerState::Moving) {
        SetIdle();
    }
    if (core._myState == PlayerState::Moving) {
        if (!core.moveParticle->IsEmitting()) {
            core.moveParticle->Play();
        }
        GameController::Instance->MovementVibration(0.005f, 0.01f);
        // Walking straight ahead or back, with x at 0, counts as right.
        core.myAnimator->SetBool(CharacterCore::RightHash, _movePosition.x <= 0.0f);
    }
    // A fixed distance per step, in the root's axes: the root faces the opponent's half. A zero
    // vector leaves the root to the walk back to the start position.
    if (_movePosition != Vec3(0.0f)) {
        Object& root = core.Root();
        // The divisions amount to vector * speed / 15: at speed 3, a stick vector of length 1
        // moves the root 0.2 units per step.
        root.SetPosition(root.GetPosition() +
                         root.TransformDirection(_movePosition / (1.0f / speed) / 15.0f));
    }
}

// After a landing the shared part is enough. A level set-up also clears the loss flag here, while
// KnockOut::Reset clears the win flag, so no ending carries over into the next match.
void Player::Reset(bool getUp) {
    KnockOut::Reset(core, getUp);
    if (getUp) {
        return;
    }
    _getUpForGameOver = false;
    for (ConfettiPipe* pipe : _confettiPipes) {
        pipe->Reset();
    }
}

void Player::ResetRagdoll() {
    core.ResetRagdoll();
    core.Root().SetLocalEulerAngles(CourtLayout::PlayerStartEuler);
}

void Player::ServeAnimation() {
    core.ServeAnimation(theOpponent->core);
}

void Player::SpawnBall() {
    core.SpawnBall(theOpponent->core, core.ballPos->GetPosition(), false); // the serve toss
}

// Whichever side serves, the end of its serve brings up both sides' markers; false leaves the
// tutorial's own out.
void Player::ServeAnimationFinished() {
    core.ServeAnimationFinished();
    theOpponent->ScaleUpIndicators();
    ScaleUpIndicators(false);
}

void Player::HitBall() {
    // Reported every frame the bomb is in reach: the state makes one swing of a run.
    if (core.BallPaused() || core.Busy()) {
        return;
    }
    core.Swing();
    // OnFrame does not refresh the vector during Hit, so it is emptied here instead of holding the
    // stick's old value through the swing.
    _movePosition = Vec3(0.0f);
}

void Player::RacketHit() {
    if (!_disabledHitTheBombTut && hitTheBombTut->IsActiveInHierarchy()) {
        _disabledHitTheBombTut = true;
        auto& tweens = GetEngine().Tweens();
        tweens.KillByKey(hitTheBombTut);
        tweens.KillByKey(hitTheBombTut->GetChild(0));
        tweens.Scale(*hitTheBombTut, 0.0f, 0.3f)
            .OnComplete(Platform::Callback::Of<&Player::DisableHitTheBombTut>(this));
    }
    core.RacketHit();
}

void Player::HitAnimFinished() {
    // Goes through this class's SetIdle, not the core's, so that the stored stick vector is
    // cleared too.
    Invoke<&Player::SetIdle>(CharacterCore::SwingSettle);
}

void Player::Dodged() {
    core.Dodge();
}

void Player::SetIdle() {
    _movePosition = Vec3(0.0f);
    core.SetIdle();
}

void Player::StopMoveParticles() {
    core.moveParticle->Stop();
}

// Starts play without a serve. A level set-up leaves both characters waiting in Serve, where the
// stick is ignored, so both are put in Idle by hand and the bomb is spawned at a fixed point
// instead of at the hand's ballPos. Clearing the two flags lets the markers be dismissed again.
void Player::PrepareForDragTut() {
    _disabledTutAreas = false;
    _disabledHitTheBombTut = false;
    GameController::Instance->CanPause();
    theOpponent->core._myState = PlayerState::Idle;
    core._myState = PlayerState::Idle;
    theOpponent->ScaleUpIndicators();
    ScaleUpIndicators(true);
    core.SpawnBall(theOpponent->core, TutorialBallAt, true);
}

void Player::ScaleUpIndicators(bool tutLevel) {
    if (tutLevel) {
        auto& tweens = GetEngine().Tweens();
        // The pulse runs on the child so that it never competes with the growth of the marker
        // itself. Its 0.6 s delay matches the marker's 0.3 s delay plus 0.3 s growth, and it loops
        // until killed by key.
        auto pulseChild = [&tweens](Object& marker) {
            Object& child = *marker.GetChild(0);
            child.SetLocalScale(Vec3(1.0f));
            tweens.Scale(child, 0.95f, 0.4f).Delay(0.6f).Loops(-1, LoopType::Yoyo);
        };
        hitTheBombTut->SetActive(true);
        tweens.Scale(*hitTheBombTut, 0.28f, 0.3f).Delay(0.3f);
        pulseChild(*hitTheBombTut);
        explodeAreaTut->SetActive(true);
        pulseChild(*explodeAreaTut);
        tweens.Scale(*explodeAreaTut, 0.215f, 0.3f).Delay(0.3f);
        hitAreaTut->SetActive(true);
        pulseChild(*hitAreaTut);
        tweens.Scale(*hitAreaTut, 0.215f, 0.3f).Delay(0.3f);
    }
    core.ScaleUpIndicators();
}

void Player::DisableTutAreas() {
    explodeAreaTut->SetActive(false);
    hitAreaTut->SetActive(false);
}

void Player::DisableHitTheBombTut() {
    hitTheBombTut->SetActive(false);
}

void Player::BallHitPlayer() {
    KnockOut::Strike(core, theOpponent->core);
}

void Player::GetUpAnimFinished() {
    KnockOut::RestoreRacket(core);
    // Either flag means the match is over, so no next round is set up.
    if (core._getUpForVictory || _getUpForGameOver) {
        MoveToCenter();
        return;
    }
    // The winner of the round serves the next one.
    theOpponent->MoveToStartPos(true);
    MoveToStartPos(false);
}

void Player::LevelCompleted() {
    core._getUpForVictory = true;
    _getUpForGameOver = false;
    theOpponent->LevelCompleted();
    // Land skips its reset and the get-up when the match is over, so both happen here. The reset
    // must be the get-up kind: a full one would clear the win flag set above, which
    // GetUpAnimFinished needs in order to send the player to the centre.
    if (core._exploded) {
        // Struck in the last round yet the winner on points: up at once, then to the centre.
        Reset(true);
        GetUpAnim();
    } else {
        MoveToCenter();
    }
    core.theCameraController->OverAnim(false);
}

void Player::LevelFailed() {
    core._getUpForVictory = false;
    _getUpForGameOver = true;
    // The opponent has won here, so its LevelFailed makes it dance, getting up first if it was
    // struck.
    theOpponent->LevelFailed();
    // Struck in the last round of a lost match, it stays on the ground.
    if (!core._exploded) {
        MoveToCenter();
    }
    core.theCameraController->OverAnim(core._exploded);
}

void Player::MoveToCenter() {
    Platform::Animator& animator = *core.myAnimator;
    animator.SetBool(CharacterCore::RightHash, GetObject().GetPosition().x > 0.0f);
    animator.SetBool(CharacterCore::MovingHash, true);
    Object& root = core.Root();
    // Time grows with distance, which keeps the pace the same from anywhere: 4 units take 0.5 s.
    // The turn is delayed by that time, so FinishAnim runs at about 0.65 s.
    const float duration = glm::distance(root.GetPosition(), CenterPosition) * CenterWalkFactor;
    auto& tweens = GetEngine().Tweens();
    tweens.Move(root, CenterPosition, duration);
    tweens.LocalRotate(root, CenterEulerAngles, CenterTurnTime)
        .Delay(duration)
        .OnComplete(Platform::Callback::Of<&Player::FinishAnim>(this));
}

void Player::FinishAnim() {
    core.myAnimator->SetBool(CharacterCore::MovingHash, false);
    Platform::Random& random = GetEngine().random;
    // LevelCompleted and LevelFailed set the two flags to opposite values, so a match's end plays
    // either the dance with confetti or the sad animation.
    if (core._getUpForVictory) {
        core.myAnimator->SetTrigger(KnockOut::DrawDance(random));
        for (ConfettiPipe* pipe : _confettiPipes) {
            pipe->Activate(ConfettiDelay);
        }
    }
    if (_getUpForGameOver) {
        core.myAnimator->SetTrigger(KnockOut::DrawSad(random));
    }
}

} // namespace Project::Scripts
