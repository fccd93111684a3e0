#pragma once
// The computer-controlled character on the opponent's half of the court (toward -z), built like the
// player: the same layout, state machine, markers and animation events, with a targeting rule in the
// place of the joystick. It follows the bomb's line at a drawn offset while the bomb comes, sometimes
// wanders while it goes, serves, swings when its indicator reports the bomb, and walks back between
// rounds. What it shares with the player (parts, rally state, common steps, the knock-out) is its
// `core`.

#include "characters/CharacterCore.h"
#include "characters/KnockOut.h"
#include "flow/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Project::Scripts {

class Ball;
class Player;
class TextEffect;

class Opponent final : public Platform::Component {
public:
    CharacterCore core{*this, CharacterCore::OpponentSide, &CharacterCore::Operations::Of<Opponent>};

    // Authored with the scene, beside the core's.
    Player* thePlayer = nullptr;

    void OnCreate() override;
    void OnFrame() override;
    void OnFixedStep() override;

    void SetDifficulty(float difficulty);
    void Reset(bool getUp) { KnockOut::Reset(core, getUp); }
    void ResetRagdoll();
    void ServeAnimation();
    void SpawnBall();
    void ServeAnimationFinished();
    void HitBall();
    void RacketHit() { core.RacketHit(); }
    void HitAnimFinished();
    void Dodged();
    void CanSpawnDodgeText() { core._canSpawnDodgeText = true; }
    void SetIdle() { core.SetIdle(); }
    void MoveToStartPos(bool servingNextRound);
    void NextRound() { core.NextRound(); }
    void SetBall(Ball* ball) { core._theBall = ball; }
    void PlayerServeFinished() { core._myState = PlayerState::Idle; }
    void StopMoveParticles();
    void ScaleUpIndicators() { core.ScaleUpIndicators(); }
    void ScaleDownIndicators(bool exploded) { core.ScaleDownIndicators(exploded); }
    TextEffect* SpawnTextEffect(TextFeedback feedback) { return core.SpawnTextEffect(feedback); }
    void CameraEffect() { core.CameraEffect(); }
    void LevelCompleted();
    void LevelFailed();

    // Knock-out and recovery.
    void BallHitOpponent();
    void ExplodeAnim() { KnockOut::Explode(core); }
    void RacketJump() { KnockOut::RacketJump(core); }
    void ResetAndGetUp() { KnockOut::Land(core); }
    void GetUpAnim() { KnockOut::GetUp(core); }
    void GetUpAnimFinished();
    // The landing guard: a thrown body that has not touched the ground in time lands anyway.
    void LandingOverdue() { KnockOut::LandingOverdue(core); }

    PlayerState GetState() const { return core._myState; }
    Platform::Vec3 GetJumpEndPos() const { return core._jumpEndPos; }
    bool IsExploded() const { return core._exploded; }
    bool IsGettingUpForVictory() const { return core._getUpForVictory; }
    float GetSpeed() const { return _speed; }
    float GetDifficulty() const { return _difficulty; }
    Platform::Vec3 GetTarget() const { return _target; }
    Ball* GetBall() const { return core._theBall; }
    bool IsMoving() const { return _moving; }
    bool HasDoneGameOverJump() const { return core._hasDoneGameOverJump; }
    void SetHasDoneGameOverJump(bool done) { core._hasDoneGameOverJump = done; }

private:
    Platform::Vec3 _target{0.0f}; // where it walks to, world position
    bool _moving = false;
    float _speed = 0.0f; // walking step per physics step
    bool _randomTargetSet = false;
    bool _randomOffsetSet = false;
    float _randomMaxOffset = 0.0f;
    float _randomMinOffset = 0.0f;
    float _randomXOffset = 0.0f;
    float _randomZOffset = 0.0f;
    float _difficulty = 0.0f;
};

} // namespace Project::Scripts
