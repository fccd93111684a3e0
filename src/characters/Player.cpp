#include "characters/Player.h"

#include "characters/Opponent.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/core/Color32.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TouchConstraint.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

using Platform::LoopType;
using Platform::Object;
using Platform::Vec3;

namespace {

const Vec3 StartPosition{0.0f, 0.0f, 8.4f};
const Vec3 StartEulerAngles{0.0f, -180.0f, 0.0f};

// The racket, the confetti and the bomb arrive with later work. Each seam stands for the direct
// call it names and does nothing until that component exists.
void SetRacketScale(Racket*) { // myRacket's local scale = 0.3184173 on all axes
}
void ResetConfetti(ConfettiPipe*) { // pipe->Reset()
}
Ball* BallOn(Object*) { // spawned->GetComponent<Ball>()
    return nullptr;
}
void ServeTutorialBall(Ball*, Platform::Collider*) { // Spawned(true), then InitForce(courtCollider, true)
}

void StopAndClear(Platform::ParticleSystem& particles) {
    particles.Stop();
    particles.Clear();
}

} // namespace

void Player::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _playerIndicatorBadMat = library.Load("playerIndicatorBadMat");
    _playerIndicatorGoodMat = library.Load("playerIndicatorGoodMat");
    _myCourtMat = library.Load("CourtPlayerMat");
}

void Player::Reset(bool getUp) {
    GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
    topWall->SetEnabled(true);
    _canSpawnDodgeText = true;
    moveParticle->Stop();
    StopAndClear(*smokeTrail1);
    StopAndClear(*smokeTrail2);
    for (Platform::MeshRenderer* marker :
         {indicatorGoodFront, indicatorBadBack, indicatorBadLeft, indicatorBadRight}) {
        marker->GetObject().SetLocalScale(Vec3(0.0f));
    }
    if (getUp) {
        return;
    }
    // The full reset of a level set-up.
    modifyOutfit->SetOutfit(false);
    _getUpForVictory = false;
    _getUpForGameOver = false;
    myRagdoll->SetMode(Platform::RagdollMode::Kinematic);
    myRagdoll->mappingWeight = 0.0f;
    Object& root = *GetObject().GetParent();
    Vec3 standing = GetObject().GetPosition();
    root.SetPosition({standing.x, 0.0f, standing.z});
    SetRacketScale(myRacket);
    Invoke<&Player::ResetRagdoll>(0.25f);
    // Waits in Serve, unable to walk, until a serve starts.
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(IdleHash);
    myAnimator->SetFloat(HitMultiplierHash, 3.0f);
    for (ConfettiPipe* pipe : _confettiPipes) {
        ResetConfetti(pipe);
    }
}

void Player::ResetRagdoll() {
    myRagdoll->SetMode(Platform::RagdollMode::Active);
    myRagdoll->mappingWeight = 0.8f;
    myRagdoll->pinWeight = 0.6f;
    Object& root = *GetObject().GetParent();
    root.SetPosition(StartPosition);
    root.SetLocalEulerAngles(StartEulerAngles);
}

void Player::ServeAnimation() {
    // The receiver walks while the player serves.
    theOpponent->_myState = PlayerState::Idle;
    GameController::Instance->CannotPause();
    if (AudioController* audio = AudioController::Instance) {
        audio->PlaySingle(audio->jumpSfx, 0.65f, 1.0f);
    }
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(ServeHash);
}

void Player::PrepareForDragTut() {
    _disabledTutAreas = false;
    _disabledHitTheBombTut = false;
    GameController::Instance->CanPause();
    theOpponent->_myState = PlayerState::Idle;
    _myState = PlayerState::Idle;
    theOpponent->ScaleUpIndicators();
    ScaleUpIndicators(true);
    // A tutorial bomb that hangs in place until struck.
    Object* ball =
        GetEngine().Pools().Get("Generic").Spawn("Ball", Vec3(0.0f, 1.15f, 4.5f), Platform::QuatIdentity());
    _theBall = BallOn(ball);
    theOpponent->_theBall = _theBall;
    ServeTutorialBall(_theBall, courtCollider);
    if (ball != nullptr) {
        referee->SetBallToFollow(*ball);
    }
}

void Player::ScaleUpIndicators(bool tutLevel) {
    auto& tweens = GetEngine().Tweens();
    if (tutLevel) {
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
    _playerIndicatorBadMat->color = Platform::Color32{0, 0, 0, 10}.ToVec4();
    _playerIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    tweens.Scale(indicatorGoodFront->GetObject(), 0.23f, 0.1f);
    tweens.Scale(indicatorBadLeft->GetObject(), 0.11f, 0.1f).Delay(0.02f);
    tweens.Scale(indicatorBadBack->GetObject(), 0.11f, 0.1f).Delay(0.06f);
    tweens.Scale(indicatorBadRight->GetObject(), 0.11f, 0.1f).Delay(0.1f);
}

void Player::LevelCompleted() {
    _getUpForVictory = true;
    _getUpForGameOver = false;
    theOpponent->LevelCompleted();
    // The walk to the centre (after a get-up when struck last) and the camera's end shot come with
    // the knock-out.
}

void Player::LevelFailed() {
    _getUpForVictory = false;
    _getUpForGameOver = true;
    theOpponent->LevelFailed();
    // The walk to the centre and the camera's end shot come with the knock-out.
}

} // namespace Project::Scripts
