/*
 * Takes a struck character from the hit to standing again, written as templates over Player and
 * Opponent. Control passes through tweens and timers: Strike starts a flash whose end calls
 * ExplodeAnim, Explode throws the root and schedules RacketJump, and RacketJump arms the landing.
 * Land then reports the round and either leaves the body down, when the match is over, or resets
 * it and schedules the get-up. The state lives in the character, above all in _myState, _exploded
 * and _hasDoneGameOverJump, so the steps rely on being called in this order.
 */
#include "characters/KnockOut.h"

#include "ball/Ball.h"
#include "ball/BrokenFloor.h"
#include "ball/Racket.h"
#include "characters/CharacterHelpers.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/PoolItems.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/core/Color32.h"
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

#include <type_traits>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr Platform::Color32 StruckOrange{255, 88, 0, 255};
constexpr float FlightMinHeight = 5.2f;
constexpr float FlightMaxHeight = 6.0f;
constexpr float KnockedMappingWeight = 1.0f; // the body shown fully simulated
constexpr float KnockedPinWeight = 0.1f;     // and barely held to the animation
constexpr float StandingMappingWeight = 0.8f;
constexpr float StandingPinWeight = 0.6f;

template <class Character>
constexpr bool IsPlayer = std::is_same_v<Character, Player>;

// GameOver is among them so that a character already struck, or frozen because the other one was,
// cannot be struck again.
bool Busy(PlayerState state) {
    return state == PlayerState::Serve || state == PlayerState::Hit || state == PlayerState::GameOver;
}

// The root, which walks and flies, is the parent of the character's own object, so that object
// must have a parent.
Object& RootOf(const Platform::Component& character) {
    return *character.GetObject().GetParent();
}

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

// Stops play at once but leaves the throw to Explode, StrikeTime later. The flight's end is drawn
// already here because the slow-motion camera needs it before the body leaves the ground; Explode
// then uses the same _jumpEndPos.
template <class Character>
void KnockOut::Strike(Character& character) {
    // The indicator reports every frame the bomb is over the body: the state and the paused bomb
    // make one knock-out of the run, and a serve or a swing shields the body.
    Ball* ball = character._theBall;
    if (ball == nullptr || ball->BallPaused() || Busy(character._myState)) {
        return;
    }
    // A dodge word still on show would contradict the hit, so it is cut short.
    if (character._dodgeEffect != nullptr && character._dodgeEffect->GetObject().IsActiveInHierarchy()) {
        character._dodgeEffect->KillBeforeTime();
    }
    // Lets the root leave the area that bounds its walk. The opponent's NextRound, or the full
    // reset of either character, switches it on again.
    if (auto* constraint = RootOf(character).template GetComponent<Platform::TouchConstraint>()) {
        constraint->SetEnabled(false);
    }
    Platform::Random& random = character.GetEngine().random;
    Platform::Material* badMat = nullptr; // the three markers behind and beside the feet
    if constexpr (IsPlayer<Character>) {
        character._jumpEndPos = DrawJumpEnd(random, PlayerFlightMinZ, PlayerFlightMaxZ);
    } else {
        character._jumpEndPos = DrawJumpEnd(random, OpponentFlightMinZ, OpponentFlightMaxZ);
    }
    if (character.theCameraController != nullptr) {
        character.theCameraController->SlowMoExplosion(IsPlayer<Character>, character._jumpEndPos);
    }
    if constexpr (IsPlayer<Character>) {
        // The opponent is left as it is: it goes on targeting and walking.
        character.SetStateGameOver();
        character._exploded = true;
        character.SpawnTextEffect(TextFeedback::BallHitPlayer);
        character.theOpponent->ScaleDownIndicators(false);
        badMat = character._playerIndicatorBadMat.get();
    } else {
        // The player freezes where it stands; this one's Moving bool waits for the explosion.
        character.thePlayer->SetStateGameOver();
        character._myState = PlayerState::GameOver;
        character.thePlayer->ScaleDownIndicators(false);
        badMat = character._opponentIndicatorBadMat.get();
    }
    // The round hangs on this tween: its completion is what calls ExplodeAnim, so killing it early
    // would leave the struck character frozen with no throw and no landing.
    character.GetEngine()
        .Tweens()
        .Channel(character, MaterialColour(*badMat), StruckOrange.ToVec4(), StrikeTime)
        .OnComplete(Platform::Callback::Of<&Character::ExplodeAnim>(&character));
    // The bomb swells for as long as the flash lasts and explodes with ExplodeAnim.
    ball->BallHitPlayer(character.ballGameOverMat);
}

template <class Character>
void KnockOut::Explode(Character& character) {
    character.ScaleDownIndicators(true);
    character.myAnimator->SetTrigger(Character::HitByBallHash);
    // The player was marked in Strike; the opponent counts as exploded only from here. Its
    // LevelCompleted and LevelFailed read the flag to tell whether it is lying on the ground.
    if constexpr (!IsPlayer<Character>) {
        character._exploded = true;
    }
    // The side that was not struck cheers.
    if (VisitorController* crowd = character.visitorController) {
        // When the player is struck the calls are Cheer(false) and Disbelief(true); when the
        // opponent is struck they are Cheer(true) and Disbelief(false).
        crowd->Cheer(!IsPlayer<Character>);
        crowd->Disbelief(IsPlayer<Character>);
    }
    character.myAnimator->SetBool(Character::MovingHash, false);
    character.referee->StopFollowing();
    // The wall and the body's own constraint would stand in the way of a flight that ends 5.2 to 6
    // up. Reset switches both on again.
    character.topWall->SetEnabled(false);
    character.myRagdoll->mappingWeight = KnockedMappingWeight;
    character.myRagdoll->pinWeight = KnockedPinWeight;
    character.GetObject().template GetComponent<Platform::TouchConstraint>()->SetEnabled(false);
    Platform::Engine& engine = character.GetEngine();
    // Between 0.2 and 0.45 s, always less than the 0.65 s of the flight, so the landing is armed
    // while the root is still in the air. Armed any earlier, the ground contact of the take-off
    // could pass for the landing.
    character.template Invoke<&Character::RacketJump>(engine.random.Range(RacketJumpMin, RacketJumpMax));
    engine.Tweens().Jump(RootOf(character), character._jumpEndPos, JumpPower, 1, FlightTime);
    character.smokeTrail1->Play();
    character.smokeTrail2->Play();
    // Where the character stood: the jump moves the root from the next update on.
    BreakFloor(character);
}

// Arms the landing even for a character without a racket: the flag is what LandingOverdue checks,
// and without it the fall would never be finished by the timeout.
template <class Character>
void KnockOut::RacketJump(Character& character) {
    character._hasDoneGameOverJump = true;
    if (character.myRacket != nullptr) {
        character.myRacket->RacketJump(RootOf(character).GetParent(), character.racketHand);
    }
    character.template Invoke<&Character::LandingOverdue>(LandingTimeout);
}

// The flag is lowered and the guard cancelled before the referee hears of the round, so one fall
// ends one round whichever of the two comes first.
template <class Character>
void KnockOut::Land(Character& character) {
    BreakFloor(character);
    // Later contacts of the spine, and the guard, find the landing done.
    character._hasDoneGameOverJump = false;
    character.template CancelInvoke<&Character::LandingOverdue>();
    // The argument is true when the opponent was struck and false when the player was.
    const bool matchOver = character.referee->RoundEnded(!IsPlayer<Character>);
    if (matchOver) {
        // Down until the match's outcome decides.
        return;
    }
    character.Reset(true);
    character.template Invoke<&Character::GetUpAnim>(GetUpDelay);
}

// Goes through the character's ResetAndGetUp, so a landing that timed out takes the same path as
// one reported by a contact. After a normal landing the flag is down and nothing happens.
template <class Character>
void KnockOut::LandingOverdue(Character& character) {
    if (character._hasDoneGameOverJump) {
        character.ResetAndGetUp();
    }
}

// Puts the body back in line with its root before the animation plays. The weights are blended
// from where they are, after a throw from 1 to 0.8 for the mapping and from 0.1 to 0.6 for the
// pin, so that the animation takes hold gradually instead of snapping the body upright.
template <class Character>
void KnockOut::GetUp(Character& character) {
    character.GetObject().SetLocalPosition(Vec3(0.0f));
    character.GetObject().SetLocalRotation(Platform::QuatIdentity());
    character.myAnimator->SetTrigger(Character::GetUpHash);
    Platform::ActiveRagdoll& ragdoll = *character.myRagdoll;
    auto& tweens = character.GetEngine().Tweens();
    tweens.Float(ragdoll, ragdoll.mappingWeight, StandingMappingWeight, RagdollBlendTime);
    tweens.Float(ragdoll, ragdoll.pinWeight, StandingPinWeight, RagdollBlendTime);
}

template <class Character>
void KnockOut::RestoreRacket(Character& character) {
    if (character.myRacket != nullptr) {
        character.GetEngine().Tweens().Scale(character.myRacket->GetObject(), RacketScale, RagdollBlendTime);
    }
}

// Runs twice in a knock-out, at the take-off and at the landing. The tiles take x and z from the
// root but a fixed height, so a root at (1, 5.5, 7) breaks the floor at (1, 0.1, 7). Without a
// template, or when the pool gives nothing, the floor stays whole and the knock-out goes on.
template <class Character>
void KnockOut::BreakFloor(Character& character) {
    if (!character.brokenFloorTemplate) {
        return;
    }
    Object& root = RootOf(character);
    const Vec3 at = root.GetPosition();
    // Out of the pool where a new one is meant (see PooledDebris); it goes back when its tiles
    // have gone.
    Object* floor = character.GetEngine()
                        .Pools()
                        .Get(PoolItems::Debris)
                        .Spawn(character.brokenFloorTemplate, *root.GetParent());
    if (floor == nullptr) {
        return;
    }
    floor->SetPosition({at.x, FloorHeight, at.z});
    floor->SetRotation(Platform::QuatIdentity());
    if (auto* broken = floor->template GetComponent<BrokenFloor>()) {
        broken->Spawned(character._myCourtMat);
    }
}

template <class Character>
void KnockOut::Reset(Character& character, bool getUp) {
    character.GetObject().template GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
    character.topWall->SetEnabled(true);
    character._canSpawnDodgeText = true;
    character.moveParticle->Stop();
    StopAndClear(*character.smokeTrail1);
    StopAndClear(*character.smokeTrail2);
    for (Platform::MeshRenderer* marker : {character.indicatorGoodFront, character.indicatorBadBack,
                                           character.indicatorBadLeft, character.indicatorBadRight}) {
        marker->GetObject().SetLocalScale(Vec3(0.0f));
    }
    if constexpr (!IsPlayer<Character>) {
        // Without a bomb there is no targeting until the next one is spawned.
        character._theBall = nullptr;
    }
    if (getUp) {
        return;
    }
    // The full reset of a level set-up. A match that ended with this character down never reached
    // the NextRound that bounds its walk again.
    Object& root = RootOf(character);
    if (auto* rootConstraint = root.template GetComponent<Platform::TouchConstraint>()) {
        rootConstraint->SetEnabled(true);
    }
    character.modifyOutfit->SetOutfit(false);
    character._getUpForVictory = false;
    if constexpr (IsPlayer<Character>) {
        character._getUpForGameOver = false;
    }
    // Takes the simulated body out of the picture while the root is moved beneath it. The
    // opponent's ResetRagdoll makes it active again when the timer below fires.
    character.myRagdoll->SetMode(Platform::RagdollMode::Kinematic);
    character.myRagdoll->mappingWeight = 0.0f;
    // Keeps the place where the body is and drops only the height: a body at (2, 0.4, 1) puts the
    // root at (2, 0, 1).
    const Vec3 standing = character.GetObject().GetPosition();
    root.SetPosition({standing.x, 0.0f, standing.z});
    if (character.myRacket != nullptr) {
        character.myRacket->GetObject().SetLocalScale(Vec3(RacketScale));
    }
    character.template Invoke<&Character::ResetRagdoll>(0.25f);
    // Waits in Serve, unable to walk, until a serve starts.
    character._myState = PlayerState::Serve;
    character.myAnimator->SetTrigger(Character::IdleHash);
    character.myAnimator->SetFloat(Character::HitMultiplierHash, 3.0f);
    if constexpr (IsPlayer<Character>) {
        for (ConfettiPipe* pipe : character._confettiPipes) {
            pipe->Reset();
        }
    }
}

// The bodies are in this source file, so Player and Opponent can link only to what is instantiated
// here. A new public step needs its two lines as well; BreakFloor has none because it is called
// only from the templates above.
template void KnockOut::Reset(Player&, bool);
template void KnockOut::Reset(Opponent&, bool);
template void KnockOut::Strike(Player&);
template void KnockOut::Strike(Opponent&);
template void KnockOut::Explode(Player&);
template void KnockOut::Explode(Opponent&);
template void KnockOut::RacketJump(Player&);
template void KnockOut::RacketJump(Opponent&);
template void KnockOut::Land(Player&);
template void KnockOut::Land(Opponent&);
template void KnockOut::LandingOverdue(Player&);
template void KnockOut::LandingOverdue(Opponent&);
template void KnockOut::GetUp(Player&);
template void KnockOut::GetUp(Opponent&);
template void KnockOut::RestoreRacket(Player&);
template void KnockOut::RestoreRacket(Opponent&);

} // namespace Project::Scripts
