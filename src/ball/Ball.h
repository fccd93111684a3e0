#pragma once
// The lit bomb: holds its speed along the court, boosts after racket hits, pops on contacts and
// swells and explodes on a body. Characters decide hits (through the indicator) and call in here.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TweenHandle.h"
#include "platform/physics/PhysicMaterial.h"

namespace Platform {
class Collider;
class RigidBody;
class TouchConstraint;
class TrailRenderer;
} // namespace Platform

namespace Project::Scripts {

class Ball final : public Platform::Component {
public:
    static constexpr float MaxSpeed = 15.0f;
    static constexpr float SlowedDownVelocity = 5.0f;
    static constexpr float ForceClampIncrease = 1.65f;

    bool BallPaused() const { return _ballPaused; }
    // Who struck the bomb last: the player's racket or the opponent's.
    bool LastHitByPlayer() const { return _lastHitByPlayer; }
    float ZVelocity() const;

    // A read-only copy of the run-time record, for snapshots, tools and tests.
    struct State {
        bool firstServeForceAdded;
        bool ballPaused;
        float zForceClamp;
        float xForceClamp;
        float tempForceClamp;
        float sfxPitch;
        bool hitPlayer;
        bool forceClampIncreased;
        bool slowedDown;
        bool tutBall;
        Platform::Collider* courtCollider;
    };
    State GetState() const {
        return {_firstServeForceAdded, _ballPaused, _zForceClamp,  _xForceClamp,
                _tempForceClamp,       _sfxPitch,   _hitPlayer,    _forceClampIncreased,
                _slowedDown,           _tutBall,    _courtCollider};
    }

    void OnCreate() override;
    void OnFixedStep() override;
    void OnContact(const Platform::Contact& contact) override;

    void Spawned(bool tutBall);
    void InitForce(Platform::Collider* courtCollider, bool fromPlayer);
    void RacketHit(bool hitByPlayer);
    void SlowDown();
    void BallHitPlayer(const Platform::PhysicMaterial& ballGameOverMat);
    void PauseBall();
    void UnPauseBall();
    void ConstraintToCollider();
    void ResetPitch();
    void ForceClampIncreased();
    void Explode();
    void Destroy();
    void IncreaseForceClamp(float value);

private:
    void RaiseBaseSpeed(float value);

    Platform::TrailRenderer* _myTrail = nullptr;
    Platform::PhysicMaterial _myBouncyMat;
    Platform::RigidBody* _myBody = nullptr;
    Platform::Collider* _courtCollider = nullptr;
    Platform::Collider* _myCollider = nullptr;
    Platform::TouchConstraint* _colliderConstraint = nullptr;
    bool _firstServeForceAdded = false;
    bool _ballPaused = false;
    float _zForceClamp = 7.0f;    // m/s held along z every fixed step
    float _xForceClamp = 7.0f;    // bound on |x speed|
    float _tempForceClamp = 7.0f; // base z clamp a boost returns to
    float _sfxPitch = 0.6f;
    Platform::TweenHandle _forceClampTween;
    Platform::TweenHandle _trailTimeTween;
    bool _hitPlayer = false;
    bool _lastHitByPlayer = false;
    bool _forceClampIncreased = false; // a boost is running
    bool _slowedDown = false;
    bool _tutBall = false;
    Platform::Vec3 _prePauseVelocity{0.0f};
    bool _bodyUsesGravity = true; // as the ball object was built; the tutorial bomb goes without until struck
};

} // namespace Project::Scripts
