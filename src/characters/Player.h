#pragma once
// The character the person playing steers, on the player's half of the court (toward +z): a small
// state machine over PlayerState. It walks from the joystick, serves, swings, dodges, shows its court
// markers and tutorial markers, is knocked out by the bomb and recovers (the steps it shares with the
// opponent live in KnockOut), and gives the closing scene of a match.
//
// Layout: the character root (moved by every walk) is this object's parent; this object carries
// Player, ModifyOutfit and a touch constraint; the root's own parent receives the flying racket.
// The opponent reads and writes _myState and _theBall directly, as this does the opponent's.

#include "flow/Constants.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TweenHandle.h"
#include "platform/physics/PhysicMaterial.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class ActiveRagdoll;
class Collider;
class Material;
class MeshRenderer;
class Object;
class ParticleSystem;
} // namespace Platform

namespace Project::Scripts {

class Ball;
class CameraController;
class ConfettiPipe;
class ModifyOutfit;
class Opponent;
class Racket;
class Referee;
class TextEffect;
class VisitorController;

class Player final : public Platform::Component {
public:
    // Animator parameters, hashed once for the class.
    static constexpr uint32_t RightHash = Platform::Animator::Hash("Right");
    static constexpr uint32_t MovingHash = Platform::Animator::Hash("Moving");
    static constexpr uint32_t ServeHash = Platform::Animator::Hash("Serve");
    static constexpr uint32_t HitRightHash = Platform::Animator::Hash("Hit right");
    static constexpr uint32_t HitMultiplierHash = Platform::Animator::Hash("hitMultiplier");
    static constexpr uint32_t HitByBallHash = Platform::Animator::Hash("HitByBall");
    static constexpr uint32_t IdleHash = Platform::Animator::Hash("Idle");
    static constexpr uint32_t GetUpHash = Platform::Animator::Hash("GetUp");

    // Authored with the scene.
    Platform::PhysicMaterial ballGameOverMat;    // handed to the bomb that strikes the body
    Platform::Collider* courtCollider = nullptr; // the court volume handed to every served bomb
    Platform::Object* ballPos = nullptr;         // hold point of a served bomb
    Platform::MeshRenderer* indicatorGoodFront = nullptr;
    Platform::MeshRenderer* indicatorBadBack = nullptr;
    Platform::MeshRenderer* indicatorBadLeft = nullptr;
    Platform::MeshRenderer* indicatorBadRight = nullptr;
    Platform::ParticleSystem* moveParticle = nullptr; // dust while walking
    float speed = 0.0f;                               // walking speed factor
    const char* brokenFloorTemplate = nullptr;        // the Debris pool's broken floor item
    Platform::ActiveRagdoll* myRagdoll = nullptr;
    Racket* myRacket = nullptr;
    Platform::Object* racketHand = nullptr;
    Platform::Animator* myAnimator = nullptr;
    Referee* referee = nullptr;
    VisitorController* visitorController = nullptr;
    Opponent* theOpponent = nullptr;
    Platform::Collider* topWall = nullptr; // switched off during a knock-out flight
    Platform::ParticleSystem* smokeTrail1 = nullptr;
    Platform::ParticleSystem* smokeTrail2 = nullptr;
    CameraController* theCameraController = nullptr;
    std::vector<ConfettiPipe*> _confettiPipes; // fired when the player wins a match
    ModifyOutfit* modifyOutfit = nullptr;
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
    void CanSpawnDodgeText();
    void SetIdle();
    void PrepareForDragTut();
    void ScaleUpIndicators(bool tutLevel);
    void ScaleDownIndicators(bool exploded);
    void DisableTutAreas();
    void DisableHitTheBombTut();
    void MoveToStartPos(bool servingNextRound);
    void NextRound();
    TextEffect* SpawnTextEffect(TextFeedback feedback);
    void CameraEffect();
    void SetBall(Ball* ball) { _theBall = ball; }
    void OpponentServeFinished() { _myState = PlayerState::Idle; }
    void StopMoveParticles();
    void LevelCompleted();
    void LevelFailed();

    // Knock-out and recovery.
    void BallHitPlayer();
    void SetStateGameOver();
    void ExplodeAnim();
    void RacketJump();
    void ResetAndGetUp();
    void GetUpAnim();
    void GetUpAnimFinished();
    void MoveToCenter();
    void FinishAnim();
    // The landing guard: a thrown body that has not touched the ground in time lands anyway.
    void LandingOverdue();

    PlayerState GetState() const { return _myState; }
    Ball* GetBall() const { return _theBall; }
    Platform::Vec3 GetJumpEndPos() const { return _jumpEndPos; }
    bool IsExploded() const { return _exploded; }
    bool IsGettingUpForVictory() const { return _getUpForVictory; }
    bool IsGettingUpForGameOver() const { return _getUpForGameOver; }
    bool HasDoneGameOverJump() const { return _hasDoneGameOverJump; }
    void SetHasDoneGameOverJump(bool done) { _hasDoneGameOverJump = done; }

private:
    friend class Opponent;
    friend class KnockOut;

    std::shared_ptr<Platform::Material> _playerIndicatorBadMat;
    std::shared_ptr<Platform::Material> _playerIndicatorGoodMat;
    std::shared_ptr<Platform::Material> _myCourtMat; // given to broken floors
    Ball* _theBall = nullptr;
    Platform::Vec3 _movePosition{0.0f}; // joystick vector (horizontal, 0, vertical)
    Platform::Vec3 _jumpEndPos{0.0f};
    PlayerState _myState = PlayerState::Idle;
    bool _canSpawnDodgeText = true;
    bool _servingNextRound = false;
    bool _exploded = false;
    bool _getUpForVictory = false;
    bool _getUpForGameOver = false;
    bool _disabledTutAreas = false;
    bool _disabledHitTheBombTut = false;
    Platform::TweenHandle _indicatorMatTween;
    TextEffect* _dodgeEffect = nullptr;
    bool _hasDoneGameOverJump = false;
};

} // namespace Project::Scripts
