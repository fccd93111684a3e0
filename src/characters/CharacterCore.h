#pragma once
// What the player and the opponent are made of alike: the parts the scene hands each of them, the
// state of a rally and of a knock-out, and the steps both take the same way (serve, swing, dodge
// word, walk back, markers). Each character owns one as `core`; KnockOut and the helpers work on
// it. The few points where the two sides differ are the values of their Side.
//
// The two characters read and write each other's core directly (the server tells the receiver to
// walk, the spawned bomb is handed to both).

#include "flow/Constants.h"
#include "platform/animation/Animator.h"
#include "platform/core/Callback.h"
#include "platform/core/Math.h"
#include "platform/core/TweenHandle.h"
#include "platform/physics/PhysicMaterial.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Platform {
class ActiveRagdoll;
class Collider;
class Component;
class Engine;
class Material;
class MeshRenderer;
class Object;
class ParticleSystem;
} // namespace Platform

namespace Project::Scripts {

class Ball;
class CameraController;
class ModifyOutfit;
class Racket;
class Referee;
class TextEffect;
class VisitorController;

class CharacterCore {
public:
    // Animator parameters, hashed once for both characters.
    static constexpr uint32_t RightHash = Platform::Animator::Hash("Right");
    static constexpr uint32_t MovingHash = Platform::Animator::Hash("Moving");
    static constexpr uint32_t ServeHash = Platform::Animator::Hash("Serve");
    static constexpr uint32_t HitRightHash = Platform::Animator::Hash("Hit right");
    static constexpr uint32_t HitMultiplierHash = Platform::Animator::Hash("hitMultiplier");
    static constexpr uint32_t HitByBallHash = Platform::Animator::Hash("HitByBall");
    static constexpr uint32_t IdleHash = Platform::Animator::Hash("Idle");
    static constexpr uint32_t GetUpHash = Platform::Animator::Hash("GetUp");

    static constexpr float RacketScale = 0.3184173f; // the racket's local scale in the hand
    static constexpr float StandingMappingWeight = 0.8f;
    static constexpr float StandingPinWeight = 0.6f;
    static constexpr float HitMultiplier = 3.0f;   // the swing clip's speed
    static constexpr float SwingSettle = 0.25f;    // s after the swing's clip before walking again
    static constexpr float DodgeTextRearm = 0.25f; // s before another dodge word may show
    static constexpr float WalkBackSpeed = 6.5f;   // m/s of the walk to the start position
    static constexpr float WalkBackDelay = 0.2f;

    // What tells the two characters apart, outside their own operations.
    struct Side {
        bool player;
        Platform::Vec3 start; // the root's start position
        float flightMinZ;     // where a knock-out flight may end
        float flightMaxZ;
        float wordBack; // how far a floating word stands toward the character's own end, along z
        TextFeedback dodgeWord;
        float strikePeakFieldOfView;
        const char* indicatorBadMat;
        const char* indicatorGoodMat;
        const char* courtMat; // given to broken floors
    };
    static const Side PlayerSide;
    static const Side OpponentSide;

    // The character's own operations that the shared steps call later (deferred calls and tween
    // ends run on the character, so that they are skipped once it is gone). Bound when used, as a
    // callback remembers its component's object, which a component being built does not have yet.
    struct Operations {
        Platform::Callback explodeAnim;
        Platform::Callback racketJump;
        Platform::Callback landingOverdue;
        Platform::Callback getUpAnim;
        Platform::Callback resetRagdoll;
        Platform::Callback setIdle;
        Platform::Callback canSpawnDodgeText;
        Platform::Callback nextRound;

        template <class Character>
        static Operations Of(Platform::Component& component) {
            using Platform::Callback;
            auto* character = static_cast<Character*>(&component);
            return {Callback::Of<&Character::ExplodeAnim>(character),
                    Callback::Of<&Character::RacketJump>(character),
                    Callback::Of<&Character::LandingOverdue>(character),
                    Callback::Of<&Character::GetUpAnim>(character),
                    Callback::Of<&Character::ResetRagdoll>(character),
                    Callback::Of<&Character::SetIdle>(character),
                    Callback::Of<&Character::CanSpawnDodgeText>(character),
                    Callback::Of<&Character::NextRound>(character)};
        }
    };
    using BindOperations = Operations (*)(Platform::Component&);

    // The events of the clips both characters play.
    template <class Character>
    static inline const Platform::AnimationEventTable<Character> Events{
        {"SpawnBall", &Character::SpawnBall},
        {"RacketHit", &Character::RacketHit},
        {"ServeAnimationFinished", &Character::ServeAnimationFinished},
        {"HitAnimFinished", &Character::HitAnimFinished},
        {"GetUpAnimFinished", &Character::GetUpAnimFinished},
    };

    // CharacterCore core{*this, CharacterCore::PlayerSide, &CharacterCore::Operations::Of<Player>};
    CharacterCore(Platform::Component& self, const Side& of, BindOperations bind)
        : side(of), _self(self), _bind(bind) {}
    CharacterCore(const CharacterCore&) = delete;
    CharacterCore& operator=(const CharacterCore&) = delete;

    const Side& side;

    // Authored with the scene.
    Platform::PhysicMaterial ballGameOverMat;    // handed to the bomb that strikes the body
    Platform::Collider* courtCollider = nullptr; // the court volume handed to every served bomb
    Platform::Object* ballPos = nullptr;         // hold point of a served bomb
    Platform::MeshRenderer* indicatorGoodFront = nullptr;
    Platform::MeshRenderer* indicatorBadBack = nullptr;
    Platform::MeshRenderer* indicatorBadLeft = nullptr;
    Platform::MeshRenderer* indicatorBadRight = nullptr;
    Platform::ParticleSystem* moveParticle = nullptr; // dust while walking
    const char* brokenFloorTemplate = nullptr;        // the Debris pool's broken floor item
    Platform::ActiveRagdoll* myRagdoll = nullptr;
    Racket* myRacket = nullptr;
    Platform::Object* racketHand = nullptr;
    Platform::Animator* myAnimator = nullptr;
    Referee* referee = nullptr;
    VisitorController* visitorController = nullptr;
    Platform::Collider* topWall = nullptr; // switched off during a knock-out flight
    Platform::ParticleSystem* smokeTrail1 = nullptr;
    Platform::ParticleSystem* smokeTrail2 = nullptr;
    CameraController* theCameraController = nullptr;
    ModifyOutfit* modifyOutfit = nullptr;

    // Run time.
    std::shared_ptr<Platform::Material> _indicatorBadMat;
    std::shared_ptr<Platform::Material> _indicatorGoodMat;
    std::shared_ptr<Platform::Material> _myCourtMat;
    Ball* _theBall = nullptr;
    Platform::Vec3 _jumpEndPos{0.0f};
    PlayerState _myState = PlayerState::Idle;
    bool _canSpawnDodgeText = true;
    bool _servingNextRound = false;
    bool _exploded = false;
    bool _getUpForVictory = false;
    bool _hasDoneGameOverJump = false;
    Platform::TweenHandle _indicatorMatTween;
    TextEffect* _dodgeEffect = nullptr;

    Operations Ops() const { return _bind(_self); }
    // The character's component, the owner of its tweens.
    Platform::Component& Self() const { return _self; }
    Platform::Engine& GetEngine() const;
    Platform::Object& GetObject() const;
    // The moving root: the character object's parent.
    Platform::Object& Root() const;
    // The four court markers at the feet.
    std::array<Platform::MeshRenderer*, 4> Markers() const {
        return {indicatorGoodFront, indicatorBadBack, indicatorBadLeft, indicatorBadRight};
    }

    // Serving, swinging or knocked out: no walking, swinging, dodging or striking.
    bool Busy() const;
    bool BallPaused() const;

    // The materials loaded and the clips' events bound to the character's operations.
    template <class Character>
    void Create() {
        LoadMaterials();
        myAnimator->SetEventReceiver(static_cast<Character&>(_self), Events<Character>);
    }
    void LoadMaterials();
    // The character object stays on its root's origin; the root does the moving.
    void StayOnRoot();
    // The ragdoll's standing weights and the root at its start; the turn is the character's.
    void ResetRagdoll();
    // The receiver may walk while this one serves.
    void ServeAnimation(CharacterCore& receiver);
    // A bomb from the pool at `at`, handed to both characters and followed by the referee; a
    // tutorial bomb hangs in place until struck.
    void SpawnBall(CharacterCore& rival, Platform::Vec3 at, bool tutorial);
    void ServeAnimationFinished();
    // The start of a swing, whose strike (RacketHit) comes with its clip.
    void Swing();
    void RacketHit();
    // The dodge word, unless one showed less than DodgeTextRearm ago.
    void Dodge();
    void SetIdle();
    void SetStateGameOver();
    void MoveToStartPos(bool servingNextRound);
    void NextRound();
    void ScaleUpIndicators();
    void ScaleDownIndicators(bool exploded);
    TextEffect* SpawnTextEffect(TextFeedback feedback);
    void CameraEffect();

private:
    Platform::Component& _self;
    BindOperations _bind;
};

} // namespace Project::Scripts
