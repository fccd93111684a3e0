/*
 * Runs a pooled ball from spawn to despawn, holding its speed by rewriting the body's velocity on
 * each fixed step instead of trusting the physics. Spawned resets the state, InitForce tosses the
 * ball, and the first RacketHit switches on the speed control in OnFixedStep. Racket hits start a
 * short boost driven by a tween, and contacts raise the speed clamp in small steps between boosts.
 * BallHitPlayer freezes the ball and starts a chain of tween callbacks, Explode and then Destroy,
 * that returns it to the pool.
 */
#include "ball/Ball.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TouchConstraint.h"
#include "presentation/AudioController.h"

#include <algorithm>

namespace Project::Scripts {

namespace {

constexpr float SpawnForceClamp = 7.0f;
// The contact sound climbs from 0.6 by 0.2 a contact, so the fifth quick contact in a row reaches
// the 1.6 ceiling.
constexpr float BasePitch = 0.6f;
constexpr float PitchStep = 0.2f;
constexpr float MaxPitch = 1.6f;
constexpr float PitchResetDelay = 0.65f;
constexpr float SpeedGainPerStep = 0.1f;
constexpr float BoostHold = 0.25f;  // seconds at the boosted clamp before it eases back
constexpr float BoostReturn = 0.2f; // seconds of that return
constexpr float KickHeightLimit = 1.0f;

// Takes an effect from the "Particles" pool and plays it; when the pool yields no object the
// effect is skipped without disturbing the ball.
void PlayEffect(Platform::Engine& engine, const char* item, Platform::Vec3 position) {
    Platform::Object* effect =
        engine.Pools().Get("Particles").Spawn(item, position, Platform::QuatIdentity());
    if (effect == nullptr) {
        return;
    }
    if (auto* particles = effect->GetComponent<Platform::ParticleSystem>()) {
        particles->Play();
    }
}

} // namespace

float Ball::ZVelocity() const {
    return _myBody->GetVelocity().z;
}

// Caches the components and remembers the original material and gravity setting, which later calls
// override and Spawned puts back. The rigid body is required, as it is used without a null check;
// the collider, trail and constraint may be absent.
void Ball::OnCreate() {
    Platform::Object& object = GetObject();
    _myCollider = object.GetComponent<Platform::Collider>();
    if (_myCollider != nullptr) {
        _myBouncyMat = _myCollider->GetMaterial();
    }
    _myBody = object.GetComponent<Platform::RigidBody>();
    _bodyUsesGravity = _myBody->UsesGravity();
    _myTrail = object.GetComponentInChildren<Platform::TrailRenderer>(true);
    _colliderConstraint = object.GetComponent<Platform::TouchConstraint>();
}

// Has to undo whatever the ball's previous use left behind: the kinematic body, the game-over
// material, the 0.85 scale and the hit flag from BallHitPlayer, plus any raised clamps.
void Ball::Spawned(bool tutBall) {
    _tutBall = tutBall;
    _myBody->SetKinematic(false);
    // The tutorial bomb hangs where it was placed until a racket strikes it.
    _myBody->SetUseGravity(_bodyUsesGravity && !tutBall);
    if (tutBall) {
        _myBody->SetVelocity(Platform::Vec3(0.0f));
        _myBody->SetAngularVelocity(Platform::Vec3(0.0f));
    }
    if (GameController::Instance != nullptr) {
        GameController::Instance->SetBall(*this);
    }
    if (_myCollider != nullptr) {
        _myCollider->SetMaterial(_myBouncyMat);
    }
    _ballPaused = false;
    _zForceClamp = SpawnForceClamp;
    _xForceClamp = SpawnForceClamp;
    _tempForceClamp = SpawnForceClamp;
    _slowedDown = false;
    GetObject().SetLocalScale(Platform::Vec3(0.6f));
    _hitPlayer = false;
    _forceClampIncreased = false;
    _sfxPitch = BasePitch;
    // A ball back from the pool waits for its first racket hit like a new one, so every serve toss
    // flies the same; the court constraint comes back with that hit too.
    _firstServeForceAdded = false;
    // A constraint call still pending from an earlier serve would otherwise attach the court
    // collider before this serve's first hit.
    CancelInvoke<&Ball::ConstraintToCollider>();
    if (_colliderConstraint != nullptr) {
        _colliderConstraint->SetCollider(nullptr);
    }
}

void Ball::InitForce(Platform::Collider* courtCollider, bool fromPlayer) {
    _courtCollider = courtCollider;
    if (_tutBall) {
        return;
    }
    Platform::Object& object = GetObject();
    const Platform::Vec3 toss{fromPlayer ? -0.7f : 0.7f, 1.0f, 0.0f};
    GetEngine().Tweens().LocalMove(object, object.GetLocalPosition() + toss, 0.25f);
}

void Ball::RacketHit(bool hitByPlayer) {
    _lastHitByPlayer = hitByPlayer;
    if (_tutBall) {
        _tutBall = false;
        _myBody->SetUseGravity(_bodyUsesGravity);
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySingle(AudioController::Instance->racketHitSfx, 0.65f, 1.0f);
    }
    if (GameController::Instance != nullptr) {
        GameController::Instance->MediumVibration();
    }
    // The court constraint waits 0.4 seconds after the first hit. Later hits skip this, since the
    // flag stays set until the next Spawned.
    if (!_firstServeForceAdded) {
        _firstServeForceAdded = true;
        Invoke<&Ball::ConstraintToCollider>(0.4f);
    }
    // A hit during a boost restarts it from the base that boost recorded, so boosts never stack.
    if (!_forceClampIncreased) {
        _forceClampIncreased = true;
        _tempForceClamp = _zForceClamp;
    }
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    // The old tweens must go first, or they would keep writing to the same clamp and trail time as
    // the new ones.
    tweens.Kill(_forceClampTween);
    tweens.Kill(_trailTimeTween);
    _zForceClamp = _tempForceClamp + ForceClampIncrease;
    _xForceClamp = _tempForceClamp + ForceClampIncrease;
    if (_myTrail != nullptr) {
        // The trail lasts 0.45 seconds at first, then shrinks to 0 over the same 0.2 seconds in
        // which the clamp eases back, so both end together.
        _myTrail->time = BoostHold + BoostReturn;
        _trailTimeTween = tweens.Float(*this, _myTrail->time, 0.0f, BoostReturn).Delay(BoostHold);
    }
    // From a base of 7, the z clamp jumps to 7 + ForceClampIncrease, holds for 0.25 seconds, eases
    // back to 7 and then becomes 7.1 in ForceClampIncreased.
    _forceClampTween = tweens.Float(*this, _zForceClamp, _tempForceClamp, BoostReturn)
                           .Delay(BoostHold)
                           .OnComplete(Platform::Callback::Of<&Ball::ForceClampIncreased>(this));
    const float r = static_cast<float>(GetEngine().random.Range(-400, 399));
    // What matters along z is the sign this force gives the velocity: OnFixedStep replaces the
    // magnitude with the clamp. The player's hits go toward negative z.
    _myBody->AddForce({r, 0.0f, hitByPlayer ? -2000.0f : 2000.0f});
    _slowedDown = false;
    CancelInvoke<&Ball::ResetPitch>();
    _sfxPitch = BasePitch;
}

void Ball::SlowDown() {
    _slowedDown = true;
}

// Runs when the boost's tween completes. Clearing the flag lets contacts raise the clamp again and
// makes the next hit record a fresh base.
void Ball::ForceClampIncreased() {
    _forceClampIncreased = false;
    RaiseBaseSpeed(SpeedGainPerStep);
}

// Ignored during a boost, because the tween owns the z clamp then and would overwrite the gain.
void Ball::IncreaseForceClamp(float value) {
    if (!_forceClampIncreased) {
        RaiseBaseSpeed(value);
    }
}

void Ball::RaiseBaseSpeed(float value) {
    _zForceClamp += value;
    if (_zForceClamp >= MaxSpeed) {
        _zForceClamp = MaxSpeed;
        _xForceClamp = MaxSpeed;
    }
}

// Sets z to exactly the clamp, keeping only its direction, while x is merely limited and y is left
// to gravity and bounces. Does nothing before the first racket hit, so the serve toss is
// unaffected.
void Ball::OnFixedStep() {
    if (!_firstServeForceAdded || _ballPaused || _tutBall) {
        return;
    }
    Platform::Vec3 velocity = _myBody->GetVelocity();
    if (_slowedDown) {
        // With no z direction to keep, a slowed ball is left alone rather than sent to one side.
        if (velocity.z == 0.0f) {
            return;
        }
        velocity.x = std::clamp(velocity.x, -SlowedDownVelocity, SlowedDownVelocity);
        velocity.z = velocity.z > 0.0f ? SlowedDownVelocity : -SlowedDownVelocity;
    } else {
        velocity.x = std::clamp(velocity.x, -_xForceClamp, _xForceClamp);
        // Exactly 0 goes toward the opponent.
        velocity.z = velocity.z > 0.0f ? _zForceClamp : -_zForceClamp;
    }
    _myBody->SetVelocity(velocity);
}

// Triggers are ignored, as are contacts after the ball has hit a player or before a tutorial ball
// is struck.
void Ball::OnContact(const Platform::Contact& contact) {
    if (contact.trigger || _hitPlayer || _tutBall) {
        return;
    }
    const Platform::Vec3 position = GetObject().GetPosition();
    PlayEffect(GetEngine(), "Dirt", position);
    _sfxPitch = std::min(_sfxPitch + PitchStep, MaxPitch);
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySingle(AudioController::Instance->popSfx, 0.75f, _sfxPitch);
    }
    // Restarting the timer on each contact means the pitch drops back only after 0.65 seconds
    // without one.
    CancelInvoke<&Ball::ResetPitch>();
    Invoke<&Ball::ResetPitch>(PitchResetDelay);
    float kick = 0.0f;
    if (contact.other != nullptr && (contact.other->tag == "topWall" || contact.other->tag == "bottomWall")) {
        kick = GetEngine().random.Range(0, 1) == 0 ? -200.0f : 200.0f;
    }
    // Only a ball below height 1 gets the lift, and the sideways kick from a top or bottom wall
    // comes with it; a higher one keeps its path.
    if (position.y < KickHeightLimit) {
        _myBody->AddForce({kick, 100.0f, 0.0f});
    }
    IncreaseForceClamp(SpeedGainPerStep);
}

void Ball::ResetPitch() {
    _sfxPitch = BasePitch;
}

void Ball::ConstraintToCollider() {
    if (_colliderConstraint != nullptr) {
        _colliderConstraint->SetCollider(_courtCollider);
    }
}

// Pausing first makes the body kinematic, so the ball stays put while it swells from 0.6 to 0.85.
// Explode follows after 0.25 seconds, and Destroy 0.1 seconds later.
void Ball::BallHitPlayer(const Platform::PhysicMaterial& ballGameOverMat) {
    PauseBall();
    if (GameController::Instance != nullptr) {
        GameController::Instance->ClearBall();
    }
    if (_myCollider != nullptr) {
        _myCollider->SetMaterial(ballGameOverMat);
    }
    _hitPlayer = true;
    GetEngine()
        .Tweens()
        .Scale(GetObject(), 0.85f, 0.25f)
        .OnComplete(Platform::Callback::Of<&Ball::Explode>(this));
}

void Ball::Explode() {
    const Platform::Vec3 position = GetObject().GetPosition();
    const Platform::Vec3 ground{position.x, 0.0f, position.z};
    if (GameController::Instance != nullptr) {
        GameController::Instance->HeavyVibration();
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->RandomizeSfx(AudioController::Instance->explosionSfx, 0.4f);
    }
    PlayEffect(GetEngine(), "HitParticle", position);
    PlayEffect(GetEngine(), "Explosion", ground);
    // Already at 0.85: a short pause before the ball leaves.
    GetEngine()
        .Tweens()
        .Scale(GetObject(), 0.85f, 0.1f)
        .OnComplete(Platform::Callback::Of<&Ball::Destroy>(this));
}

// Hands the object back to its pool rather than deleting it, so its fields survive until Spawned
// resets them.
void Ball::Destroy() {
    GetEngine().Pools().Get("Generic").Despawn(GetObject());
}

void Ball::PauseBall() {
    _ballPaused = true;
    // Saved before the body turns kinematic, so that UnPauseBall can give the ball back its
    // motion.
    _prePauseVelocity = _myBody->GetVelocity();
    // An interrupted boost is dropped without its speed gain.
    _zForceClamp = _tempForceClamp;
    _xForceClamp = _tempForceClamp;
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    tweens.Kill(_forceClampTween);
    tweens.Kill(_trailTimeTween);
    _myBody->SetKinematic(true);
    _forceClampIncreased = false;
    _sfxPitch = BasePitch;
}

void Ball::UnPauseBall() {
    // The body becomes dynamic before it receives the saved velocity, the reverse of the order in
    // PauseBall. The boost that was cut short does not resume.
    _myBody->SetKinematic(false);
    _myBody->SetVelocity(_prePauseVelocity);
    _ballPaused = false;
}

} // namespace Project::Scripts
