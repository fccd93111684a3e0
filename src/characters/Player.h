#pragma once
// The character the person playing steers, on the player's half of the court (toward +z): a small
// state machine over PlayerState. It walks from the joystick, serves, swings, dodges, shows its court
// markers and tutorial markers, is knocked out by the bomb and recovers (the steps it shares with the
// opponent live in KnockOut), and gives the closing scene of a match.
//
// Layout: the character root (moved by every walk) is this object's parent; this object carries
// Player, ModifyOutfit and a touch constraint; the root's own parent receives the flying racket.
// What it shares with the opponent (parts, rally state, common steps) is its `core`.

#include "characters/CharacterCore.h"
#include "characters/KnockOut.h"
#include "flow/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace Platform {
class Object;
} // namespace Platform

namespace Project::Scripts {

class Ball;
class ConfettiPipe;
class Opponent;
class TextEffect;

class Player final : public Platform::Component {
public:
    CharacterCore core{*this, CharacterCore::PlayerSide, &CharacterCore::Operations::Of<Player>};

    // Authored with the scene, beside the core's.
    float speed = 0.0f; // walking speed factor
    Opponent* theOpponent = nullptr;
    std::vector<ConfettiPipe*> _confettiPipes;  // fired when the player wins a match
    Platform::Object* explodeAreaTut = nullptr; // tutorial markers; each has one child that pulses
    Platform::Object* hitAreaTut = nullptr;
    Platform::Object* hitTheBombTut = nullptr;

    void OnCreate() override;
    void OnFrame() override;
    void OnFixedStep() override;

    void Reset(bool getUp);
    void ResetRagdoll();
    void ServeAnimation();
    void SpawnBall();
    void ServeAnimationFinished();
    void RacketHit();
    void HitAnimFinished();
    void HitBall();
    void Dodged();
    void CanSpawnDodgeText() { core._canSpawnDodgeText = true; }
    void SetIdle();
    void PrepareForDragTut();
    void ScaleUpIndicators(bool tutLevel);
    void ScaleDownIndicators(bool exploded) { core.ScaleDownIndicators(exploded); }
    void DisableTutAreas();
    void DisableHitTheBombTut();
    void MoveToStartPos(bool servingNextRound) { core.MoveToStartPos(servingNextRound); }
    void NextRound() { core.NextRound(); }
    TextEffect* SpawnTextEffect(TextFeedback feedback) { return core.SpawnTextEffect(feedback); }
    void CameraEffect() { core.CameraEffect(); }
    void SetBall(Ball* ball) { core._theBall = ball; }
    void OpponentServeFinished() { core._myState = PlayerState::Idle; }
    void StopMoveParticles();
    void LevelCompleted();
    void LevelFailed();

    // Knock-out and recovery.
    void BallHitPlayer();
    void SetStateGameOver() { core.SetStateGameOver(); }
    void ExplodeAnim() { KnockOut::Explode(core); }
    void RacketJump() { KnockOut::RacketJump(core); }
    void ResetAndGetUp() { KnockOut::Land(core); }
    void GetUpAnim() { KnockOut::GetUp(core); }
    void GetUpAnimFinished();
    void MoveToCenter();
    void FinishAnim();
    // The landing guard: a thrown body that has not touched the ground in time lands anyway.
    void LandingOverdue() { KnockOut::LandingOverdue(core); }

    PlayerState GetState() const { return core._myState; }
    Ball* GetBall() const { return core._theBall; }
    Platform::Vec3 GetJumpEndPos() const { return core._jumpEndPos; }
    bool IsExploded() const { return core._exploded; }
    bool IsGettingUpForVictory() const { return core._getUpForVictory; }
    bool IsGettingUpForGameOver() const { return _getUpForGameOver; }
    bool HasDoneGameOverJump() const { return core._hasDoneGameOverJump; }
    void SetHasDoneGameOverJump(bool done) { core._hasDoneGameOverJump = done; }

private:
    Platform::Vec3 _movePosition{0.0f}; // joystick vector (horizontal, 0, vertical)
    bool _getUpForGameOver = false;
    bool _disabledTutAreas = false;
    bool _disabledHitTheBombTut = false;
};

} // namespace Project::Scripts
