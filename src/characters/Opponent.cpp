#include "characters/Opponent.h"

#include "characters/Player.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/core/Color32.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TouchConstraint.h"
#include "presentation/AudioController.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

const Vec3 StartPosition{0.0f, 0.037f, -0.1f};

// The racket arrives with later work; the seam stands for the direct call it names.
void SetRacketScale(Racket*) { // myRacket's local scale = 0.3184173 on all axes
}

void StopAndClear(Platform::ParticleSystem& particles) {
    particles.Stop();
    particles.Clear();
}

} // namespace

void Opponent::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _opponentIndicatorBadMat = library.Load("opponentIndicatorBadMat");
    _opponentIndicatorGoodMat = library.Load("opponentIndicatorGoodMat");
    _myCourtMat = library.Load("CourtOpponentMat");
}

void Opponent::SetDifficulty(float difficulty) {
    _difficulty = difficulty;
    _speed = difficulty * 0.02f + 0.1f;
}

void Opponent::Reset(bool getUp) {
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
    // Without a bomb there is no targeting until the next one is spawned.
    _theBall = nullptr;
    if (getUp) {
        return;
    }
    modifyOutfit->SetOutfit(false);
    _getUpForVictory = false;
    myRagdoll->SetMode(Platform::RagdollMode::Kinematic);
    myRagdoll->mappingWeight = 0.0f;
    Object& root = *GetObject().GetParent();
    Vec3 standing = GetObject().GetPosition();
    root.SetPosition({standing.x, 0.0f, standing.z});
    SetRacketScale(myRacket);
    Invoke<&Opponent::ResetRagdoll>(0.25f);
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(IdleHash);
    myAnimator->SetFloat(HitMultiplierHash, 3.0f);
}

void Opponent::ResetRagdoll() {
    myRagdoll->SetMode(Platform::RagdollMode::Active);
    myRagdoll->mappingWeight = 0.8f;
    myRagdoll->pinWeight = 0.6f;
    Object& root = *GetObject().GetParent();
    root.SetPosition(StartPosition);
    _target = root.GetPosition();
    // Faces +z, toward the player.
    root.SetLocalRotation(Platform::QuatIdentity());
}

void Opponent::ServeAnimation() {
    thePlayer->_myState = PlayerState::Idle;
    GameController::Instance->CannotPause();
    if (AudioController* audio = AudioController::Instance) {
        audio->PlaySingle(audio->jumpSfx, 0.65f, 1.0f);
    }
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(ServeHash);
}

void Opponent::ScaleUpIndicators() {
    _opponentIndicatorBadMat->color = Platform::Color32{0, 0, 0, 10}.ToVec4();
    _opponentIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(indicatorGoodFront->GetObject(), 0.23f, 0.1f);
    tweens.Scale(indicatorBadLeft->GetObject(), 0.11f, 0.1f).Delay(0.02f);
    tweens.Scale(indicatorBadBack->GetObject(), 0.11f, 0.1f).Delay(0.06f);
    tweens.Scale(indicatorBadRight->GetObject(), 0.11f, 0.1f).Delay(0.1f);
}

void Opponent::LevelCompleted() {
    // Struck in the last round, it stays on the ground.
    if (_exploded) {
        return;
    }
    myAnimator->SetTrigger("Sad" + std::to_string(GetEngine().random.Range(1, 3)));
}

void Opponent::LevelFailed() {
    if (_exploded) {
        // Struck in the last round yet the winner on points: it gets up to dance. The get-up comes
        // with the knock-out.
        _getUpForVictory = true;
        GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
        return;
    }
    myAnimator->SetTrigger("Dance" + std::to_string(GetEngine().random.Range(1, 4)));
}

} // namespace Project::Scripts
