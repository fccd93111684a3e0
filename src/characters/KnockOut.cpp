#include "characters/KnockOut.h"

#include "ball/Ball.h"
#include "ball/BrokenFloor.h"
#include "ball/Racket.h"
#include "characters/CharacterCore.h"
#include "characters/CharacterHelpers.h"
#include "content/PoolNames.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/core/Color32.h"
#include "platform/core/DeferredCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TouchConstraint.h"
#include "presentation/CameraController.h"
#include "presentation/ConfettiPipe.h"
#include "presentation/TextEffect.h"
#include "presentation/VisitorController.h"

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr Platform::Color32 StruckOrange{255, 88, 0, 255};
constexpr float FlightMinHeight = 5.2f;
constexpr float FlightMaxHeight = 6.0f;
constexpr float KnockedMappingWeight = 1.0f; // the body shown fully simulated
constexpr float KnockedPinWeight = 0.1f;     // and barely held to the animation
constexpr float RagdollResetDelay = 0.25f;   // s after a level's set-up before the ragdoll stands

} // namespace

// The draws are separate statements in a fixed order: swapping them would change the flight that a
// seeded run produces.
Vec3 KnockOut::DrawJumpEnd(Platform::Random& random, float minZ, float maxZ) {
    const auto x = static_cast<float>(random.Range(-2, 1));
    const float y = random.Range(FlightMinHeight, FlightMaxHeight);
    const float z = random.Range(minZ, maxZ);
    return {x, y, z};
}

// The integer range includes both ends, so taking one off turns 1 to 4 into the indices 0 to 3: a
// draw of 4 picks "Dance4".
uint32_t KnockOut::DrawDance(Platform::Random& random) {
    return DanceHashes[static_cast<size_t>(random.Range(1, 4) - 1)];
}

uint32_t KnockOut::DrawSad(Platform::Random& random) {
    return SadHashes[static_cast<size_t>(random.Range(1, 3) - 1)];
}

void KnockOut::Strike(CharacterCore& character, CharacterCore& rival) {
    // The indicator reports every frame the bomb is over the body: the state and the paused bomb
    // make one knock-out of the run, and a serve or a swing shields the body.
    Ball* ball = character._theBall;
    if (ball == nullptr || ball->BallPaused() || character.Busy()) {
        return;
    }
    if (character._dodgeEffect != nullptr && character._dodgeEffect->GetObject().IsActiveInHierarchy()) {
        character._dodgeEffect->KillBeforeTime();
    }
    character.Root().GetComponent<Platform::TouchConstraint>()->SetEnabled(false);
    const bool player = character.side.player;
    character._jumpEndPos =
        DrawJumpEnd(character.GetEngine().random, character.side.flightMinZ, character.side.flightMaxZ);
    character.theCameraController->SlowMoExplosion(player, character._jumpEndPos);
    if (player) {
        // The opponent is left as it is: it goes on targeting and walking.
        character.SetStateGameOver();
        character._exploded = true;
        character.SpawnTextEffect(TextFeedback::BallHitPlayer);
    } else {
        // The player freezes where it stands; this one's Moving bool waits for the explosion.
        rival.SetStateGameOver();
        character._myState = PlayerState::GameOver;
    }
    rival.ScaleDownIndicators(false);
    // The three markers behind and beside the feet flash.
    character.GetEngine()
        .Tweens()
        .Channel(character.Self(), MaterialColour(*character._indicatorBadMat), StruckOrange.ToVec4(),
                 StrikeTime)
        .OnComplete(character.Ops().explodeAnim);
    // The bomb swells for as long as the flash lasts and explodes with ExplodeAnim.
    ball->BallHitPlayer(character.ballGameOverMat);
}

void KnockOut::Explode(CharacterCore& character) {
    const bool player = character.side.player;
    character.ScaleDownIndicators(true);
    character.myAnimator->SetTrigger(CharacterCore::HitByBallHash);
    if (!player) {
        character._exploded = true;
    }
    // The side that was not struck cheers.
    character.visitorController->Cheer(!player);
    character.visitorController->Disbelief(player);
    character.myAnimator->SetBool(CharacterCore::MovingHash, false);
    character.referee->StopFollowing();
    character.topWall->SetEnabled(false);
    character.myRagdoll->mappingWeight = KnockedMappingWeight;
    character.myRagdoll->pinWeight = KnockedPinWeight;
    character.GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(false);
    Platform::Engine& engine = character.GetEngine();
    engine.Calls().Schedule(character.Ops().racketJump, engine.random.Range(RacketJumpMin, RacketJumpMax));
    engine.Tweens().Jump(character.Root(), character._jumpEndPos, JumpPower, 1, FlightTime);
    character.smokeTrail1->Play();
    character.smokeTrail2->Play();
    // Where the character stood: the jump moves the root from the next update on.
    BreakFloor(character);
}

void KnockOut::RacketJump(CharacterCore& character) {
    character._hasDoneGameOverJump = true;
    character.myRacket->RacketJump(character.Root().GetParent(), character.racketHand);
    character.GetEngine().Calls().Schedule(character.Ops().landingOverdue, LandingTimeout);
}

void KnockOut::Land(CharacterCore& character) {
    BreakFloor(character);
    // Later contacts of the spine, and the guard, find the landing done.
    character._hasDoneGameOverJump = false;
    Platform::DeferredCalls& calls = character.GetEngine().Calls();
    calls.Cancel(character.Ops().landingOverdue);
    const bool matchOver = character.referee->RoundEnded(!character.side.player);
    if (matchOver) {
        // Down until the match's outcome decides.
        return;
    }
    Reset(character, true);
    calls.Schedule(character.Ops().getUpAnim, GetUpDelay);
}

void KnockOut::LandingOverdue(CharacterCore& character) {
    if (character._hasDoneGameOverJump) {
        Land(character);
    }
}

void KnockOut::GetUp(CharacterCore& character) {
    character.StayOnRoot();
    character.myAnimator->SetTrigger(CharacterCore::GetUpHash);
    Platform::ActiveRagdoll& ragdoll = *character.myRagdoll;
    auto& tweens = character.GetEngine().Tweens();
    tweens.Float(ragdoll, ragdoll.mappingWeight, CharacterCore::StandingMappingWeight, RagdollBlendTime);
    tweens.Float(ragdoll, ragdoll.pinWeight, CharacterCore::StandingPinWeight, RagdollBlendTime);
}

void KnockOut::RestoreRacket(CharacterCore& character) {
    character.GetEngine().Tweens().Scale(character.myRacket->GetObject(), CharacterCore::RacketScale,
                                         RagdollBlendTime);
}

void KnockOut::BreakFloor(CharacterCore& character) {
    Object& root = character.Root();
    const Vec3 at = root.GetPosition();
    // Out of the pool where a new one is meant (see PooledDebris); it goes back when its tiles
    // have gone.
    Object* floor = character.GetEngine()
                        .Pools()
                        .Get(PoolNames::Debris)
                        .Spawn(character.brokenFloorTemplate, *root.GetParent());
    if (floor == nullptr) {
        return;
    }
    floor->SetPosition({at.x, FloorHeight, at.z});
    floor->SetRotation(Platform::QuatIdentity());
    if (auto* broken = floor->GetComponent<BrokenFloor>()) {
        broken->Spawned(character._myCourtMat);
    }
}

void KnockOut::Reset(CharacterCore& character, bool getUp) {
    character.GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
    character.topWall->SetEnabled(true);
    character._canSpawnDodgeText = true;
    character.moveParticle->Stop();
    StopAndClear(*character.smokeTrail1);
    StopAndClear(*character.smokeTrail2);
    for (Platform::MeshRenderer* marker : character.Markers()) {
        marker->GetObject().SetLocalScale(Vec3(0.0f));
    }
    if (!character.side.player) {
        // Without a bomb there is no targeting until the next one is spawned.
        character._theBall = nullptr;
    }
    if (getUp) {
        return;
    }
    // The full reset of a level set-up. A match that ended with this character down never reached
    // the NextRound that bounds its walk again.
    Object& root = character.Root();
    root.GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
    character.modifyOutfit->SetOutfit(false);
    character._getUpForVictory = false;
    character.myRagdoll->SetMode(Platform::RagdollMode::Kinematic);
    character.myRagdoll->mappingWeight = 0.0f;
    const Vec3 standing = character.GetObject().GetPosition();
    root.SetPosition({standing.x, 0.0f, standing.z});
    character.myRacket->GetObject().SetLocalScale(Vec3(CharacterCore::RacketScale));
    character.GetEngine().Calls().Schedule(character.Ops().resetRagdoll, RagdollResetDelay);
    // Waits in Serve, unable to walk, until a serve starts.
    character._myState = PlayerState::Serve;
    character.myAnimator->SetTrigger(CharacterCore::IdleHash);
    character.myAnimator->SetFloat(CharacterCore::HitMultiplierHash, CharacterCore::HitMultiplier);
}

} // namespace Project::Scripts
