#pragma once
// The computer-controlled character on the opponent's half of the court (toward -z), built like the
// player: the same layout, state machine, markers and animation events, with a targeting rule in the
// place of the joystick. It follows the bomb's line at a drawn offset while the bomb comes, sometimes
// wanders while it goes, serves, swings when its indicator reports the bomb, and walks back between
// rounds. Its knock-out and recovery share their steps with the player's (KnockOut).

#include "flow/Constants.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TweenHandle.h"
#include "platform/physics/PhysicMaterial.h"

#include <cstdint>
#include <memory>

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
class ModifyOutfit;
class Player;
class Racket;
class Referee;
class TextEffect;
class VisitorController;

class Opponent final : public Platform::Component {
public:
    // Animator parameters: the player's names, hashed once for this class.
    static constexpr uint32_t RightHash = Platform::Animator::Hash("Right");
    static constexpr uint32_t MovingHash = Platform::Animator::Hash("Moving");
    static constexpr uint32_t ServeHash = Platform::Animator::Hash("Serve");
    static constexpr uint32_t HitRightHash = Platform::Animator::Hash("Hit right");
    static constexpr uint32_t HitMultiplierHash = Platform::Animator::Hash("hitMultiplier");
    static constexpr uint32_t HitByBallHash = Platform::Animator::Hash("HitByBall");
    static constexpr uint32_t IdleHash = Platform::Animator::Hash("Idle");
    static constexpr uint32_t GetUpHash = Platform::Animator::Hash("GetUp");

    // Authored with the scene.
    Platform::PhysicMaterial ballGameOverMat;
    Platform::Collider* courtCollider = nullptr;
    Platform::Object* ballPos = nullptr;
    Platform::MeshRenderer* indicatorGoodFront = nullptr;
    Platform::MeshRenderer* indicatorBadBack = nullptr;
    Platform::MeshRenderer* indicatorBadLeft = nullptr;
    Platform::MeshRenderer* indicatorBadRight = nullptr;
    Platform::ParticleSystem* moveParticle = nullptr;
    Platform::ActiveRagdoll* myRagdoll = nullptr;
    Player* thePlayer = nullptr;
    Racket* myRacket = nullptr;
    Platform::Object* racketHand = nullptr;
    Platform::Animator* myAnimator = nullptr;
    Referee* referee = nullptr;
    const char* brokenFloorTemplate = nullptr; // the Debris pool's broken floor item
    VisitorController* visitorController = nullptr;
    Platform::Collider* topWall = nullptr;
    Platform::ParticleSystem* smokeTrail1 = nullptr;
    Platform::ParticleSystem* smokeTrail2 = nullptr;
    CameraController* theCameraController = nullptr;
    ModifyOutfit* modifyOutfit = nullptr;

    void OnCreate() override;
    void OnFrame() override;
    void OnFixedStep() override;

    void SetDifficulty(float difficulty);
    void Reset(bool getUp);
    void ResetRagdoll();
    void ServeAnimation();
    void SpawnBall();
    void ServeAnimationFinished();
    void HitBall();
    void RacketHit();
    void HitAnimFinished();
    void Dodged();
    void CanSpawnDodgeText();
    void SetIdle();
    void MoveToStartPos(bool servingNextRound);
    void NextRound();
    void SetBall(Ball* ball) { _theBall = ball; }
    void PlayerServeFinished() { _myState = PlayerState::Idle; }
    void StopMoveParticles();
    void ScaleUpIndicators();
    void ScaleDownIndicators(bool exploded);
    TextEffect* SpawnTextEffect(TextFeedback feedback);
    void CameraEffect();
    void LevelCompleted();
    void LevelFailed();

    // Knock-out and recovery.
    void BallHitOpponent();
    void ExplodeAnim();
    void RacketJump();
    void ResetAndGetUp();
    void GetUpAnim();
    void GetUpAnimFinished();
    // The landing guard: a thrown body that has not touched the ground in time lands anyway.
    void LandingOverdue();

    PlayerState GetState() const { return _myState; }
    Platform::Vec3 GetJumpEndPos() const { return _jumpEndPos; }
    bool IsExploded() const { return _exploded; }
    bool IsGettingUpForVictory() const { return _getUpForVictory; }
    float GetSpeed() const { return _speed; }
    float GetDifficulty() const { return _difficulty; }
    Platform::Vec3 GetTarget() const { return _target; }
    Ball* GetBall() const { return _theBall; }
    bool IsMoving() const { return _moving; }
    bool HasDoneGameOverJump() const { return _hasDoneGameOverJump; }
    void SetHasDoneGameOverJump(bool done) { _hasDoneGameOverJump = done; }

private:
    friend class Player;
    friend class KnockOut;

    std::shared_ptr<Platform::Material> _opponentIndicatorBadMat;
    std::shared_ptr<Platform::Material> _opponentIndicatorGoodMat;
    std::shared_ptr<Platform::Material> _myCourtMat;
    Ball* _theBall = nullptr;     // cleared by every reset
    Platform::Vec3 _target{0.0f}; // where it walks to, world position
    Platform::Vec3 _jumpEndPos{0.0f};
    bool _moving = false;
    bool _exploded = false;
    float _speed = 0.0f; // walking step per physics step
    bool _randomTargetSet = false;
    bool _randomOffsetSet = false;
    float _randomMaxOffset = 0.0f;
    float _randomMinOffset = 0.0f;
    float _randomXOffset = 0.0f;
    float _randomZOffset = 0.0f;
    float _difficulty = 0.0f;
    PlayerState _myState = PlayerState::Idle;
    Platform::TweenHandle _indicatorMatTween;
    bool _canSpawnDodgeText = true;
    bool _servingNextRound = false;
    bool _getUpForVictory = false;
    TextEffect* _dodgeEffect = nullptr;
    bool _hasDoneGameOverJump = false;
};

} // namespace Project::Scripts
