/*
 * Runs the steps that both characters of a rally take alike: the serve, the swing and its strike,
 * the dodge word, the walk back and the markers at the feet. Each step works on one core's state,
 * chiefly _myState, which Busy() turns into a yes or no, and on the bomb pointer that SpawnBall
 * puts into both cores. What ends later, such as the walk back or the dodge word's pause, is given
 * a callback from Ops(), so it comes back through the character's component. LoadMaterials has to
 * run before the first swing or marker growth, since both write to the indicator materials.
 */
#include "characters/CharacterCore.h"

#include "ball/Ball.h"
#include "characters/CharacterHelpers.h"
#include "content/CourtLayout.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Outfit.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/core/Color32.h"
#include "platform/core/Component.h"
#include "platform/core/DeferredCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/TouchConstraint.h"
#include "presentation/AudioController.h"
#include "presentation/VisitorController.h"

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

const CharacterCore::Side CharacterCore::PlayerSide{
    .player = true,
    .start = CourtLayout::PlayerStart,
    .flightMinZ = 6.0f,
    .flightMaxZ = 8.0f,
    .wordBack = 0.65f,
    .dodgeWord = TextFeedback::DodgedBall,
    .strikePeakFieldOfView = 82.0f, // the player's strike narrows the view
    .indicatorBadMat = "playerIndicatorBadMat",
    .indicatorGoodMat = "playerIndicatorGoodMat",
    .courtMat = "CourtPlayerMat",
};

// The word's offset mirrors the player's, because the two own ends lie in opposite directions
// along z.
const CharacterCore::Side CharacterCore::OpponentSide{
    .player = false,
    .start = CourtLayout::OpponentStart,
    .flightMinZ = 1.3f,
    .flightMaxZ = 2.3f,
    .wordBack = -0.65f,
    .dodgeWord = TextFeedback::OpponentDodgedBall,
    .strikePeakFieldOfView = 93.0f, // the opponent's strike widens the view
    .indicatorBadMat = "opponentIndicatorBadMat",
    .indicatorGoodMat = "opponentIndicatorGoodMat",
    .courtMat = "CourtOpponentMat",
};

namespace {

constexpr Platform::Color32 MarkerBad{0, 0, 0, 10};
constexpr Platform::Color32 MarkerGood{255, 255, 255, 75};
constexpr Platform::Color32 MarkerSwing{0, 255, 66, 255}; // the good marker flashes with a swing
constexpr float MarkerSwingTime = 0.2f;
constexpr float GoodMarkerScale = 0.23f;
constexpr float BadMarkerScale = 0.11f;
constexpr float MarkerGrowTime = 0.1f;
constexpr float ServeJumpVolume = 0.65f;

} // namespace

Platform::Engine& CharacterCore::GetEngine() const {
    return _self.GetEngine();
}

Object& CharacterCore::GetObject() const {
    return _self.GetObject();
}

// The character object must hang under a parent, as the result is dereferenced unchecked.
Object& CharacterCore::Root() const {
    return *_self.GetObject().GetParent();
}

bool CharacterCore::Busy() const {
    return _myState == PlayerState::Serve || _myState == PlayerState::Hit ||
           _myState == PlayerState::GameOver;
}

// With no bomb in play the answer is false.
bool CharacterCore::BallPaused() const {
    return _theBall != nullptr && _theBall->BallPaused();
}

void CharacterCore::LoadMaterials() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _indicatorBadMat = library.Load(side.indicatorBadMat);
    _indicatorGoodMat = library.Load(side.indicatorGoodMat);
    _myCourtMat = library.Load(side.courtMat);
}

void CharacterCore::StayOnRoot() {
    GetObject().SetLocalPosition(Vec3(0.0f));
    GetObject().SetLocalRotation(Platform::QuatIdentity());
}

void CharacterCore::ResetRagdoll() {
    myRagdoll->SetMode(Platform::RagdollMode::Active);
    myRagdoll->mappingWeight = StandingMappingWeight;
    myRagdoll->pinWeight = StandingPinWeight;
    Root().SetPosition(side.start);
}

// Setting the receiver to Idle makes its Busy() false, while the server's own turns true with
// Serve. The pause lock taken here is given back in ServeAnimationFinished, so the serve has to
// reach that event or pausing stays locked. The game controller must exist; the sound is optional.
void CharacterCore::ServeAnimation(CharacterCore& receiver) {
    receiver._myState = PlayerState::Idle;
    GameController::Instance->CannotPause();
    if (AudioController* audio = AudioController::Instance) {
        audio->PlaySingle(audio->jumpSfx, ServeJumpVolume, 1.0f);
    }
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(ServeHash);
}

void CharacterCore::SpawnBall(CharacterCore& rival, Vec3 at, bool tutorial) {
    Object* spawned = GetEngine().Pools().Get("Generic").Spawn("Ball", at, Platform::QuatIdentity());
    _theBall = spawned != nullptr ? spawned->GetComponent<Ball>() : nullptr;
    // Copied even when null: if the pool gives nothing, neither core goes on holding the bomb of
    // an earlier rally.
    rival._theBall = _theBall;
    if (_theBall != nullptr) {
        _theBall->Spawned(tutorial);
        _theBall->InitForce(courtCollider, side.player);
    }
    if (spawned != nullptr) {
        referee->SetBallToFollow(*spawned);
    }
}

void CharacterCore::ServeAnimationFinished() {
    GameController::Instance->CanPause();
    Ops().setIdle(); // the character's own, which may settle more than the core
}

void CharacterCore::Swing() {
    _myState = PlayerState::Hit;
    visitorController->Cheer(side.player);
    if (_theBall != nullptr) {
        _theBall->SlowDown();
    }
    myAnimator->SetTrigger(HitRightHash);
    moveParticle->Stop();
    auto& tweens = GetEngine().Tweens();
    // A flash left from the previous swing is stopped and the colour put back first. Otherwise two
    // tweens would write the same colour, and the new one could start from a half-green tint and
    // swing back to that instead of to MarkerGood.
    tweens.Kill(_indicatorMatTween);
    _indicatorGoodMat->color = MarkerGood.ToVec4();
    // Two yoyo loops of 0.2 s go to green and back, so the marker is at MarkerGood again after 0.4
    // s.
    _indicatorMatTween =
        tweens.Channel(_self, MaterialColour(*_indicatorGoodMat), MarkerSwing.ToVec4(), MarkerSwingTime)
            .Loops(2, Platform::LoopType::Yoyo);
}

void CharacterCore::RacketHit() {
    CameraEffect();
    if (side.player) {
        SpawnTextEffect(TextFeedback::RacketHitBall);
    }
    referee->Scored();
    if (AudioController* audio = AudioController::Instance) {
        // A missing outfit counts as male, for the sound and for the number passed with it. The
        // modifyOutfit pointer itself must be set.
        const bool female = modifyOutfit->outfit != nullptr && modifyOutfit->outfit->female;
        audio->RandomizeSfx(female ? audio->femaleGruntSfx : audio->maleGruntSfx, female ? 0.5f : 0.65f);
    }
    if (_theBall != nullptr) {
        // Ends a serve toss still under way.
        GetEngine().Tweens().KillByKey(&_theBall->GetObject());
        _theBall->RacketHit(side.player);
    }
}

// The flag is cleared here and set again by the deferred call 0.25 s later. For a character that
// is not busy, dodges at 0, 0.1 and 0.3 s show a word for the first and the third; the second is
// dropped without vibration and does not lengthen the wait.
void CharacterCore::Dodge() {
    if (Busy() || !_canSpawnDodgeText) {
        return;
    }
    _canSpawnDodgeText = false;
    GameController::Instance->MediumVibration();
    _dodgeEffect = SpawnTextEffect(side.dodgeWord);
    GetEngine().Calls().Schedule(Ops().canSpawnDodgeText, DodgeTextRearm);
}

void CharacterCore::SetIdle() {
    _myState = PlayerState::Idle;
    myAnimator->SetBool(MovingHash, false);
    moveParticle->Stop();
}

// From here Busy() holds, so Dodge does nothing until another step changes the state.
void CharacterCore::SetStateGameOver() {
    _myState = PlayerState::GameOver;
    myAnimator->SetBool(MovingHash, false);
}

// The choice to serve is stored because the nextRound callback carries no argument; NextRound
// reads it when the walk ends.
void CharacterCore::MoveToStartPos(bool servingNextRound) {
    _servingNextRound = servingNextRound;
    // The walking direction follows from the half of the court the character stands on, split at x
    // = 0.
    myAnimator->SetBool(RightHash, GetObject().GetPosition().x > 0.0f);
    myAnimator->SetBool(MovingHash, true);
    Object& root = Root();
    // Dividing by the speed keeps the pace the same from any spot: 3.25 m at 6.5 m/s takes 0.5 s,
    // and with the 0.2 s delay NextRound comes after about 0.7 s.
    const float duration = glm::distance(root.GetPosition(), side.start) / WalkBackSpeed;
    GetEngine().Tweens().Move(root, side.start, duration).Delay(WalkBackDelay).OnComplete(Ops().nextRound);
}

void CharacterCore::NextRound() {
    _exploded = false;
    // The walk is bounded again; a knock-out flight had freed it.
    if (auto* constraint = Root().GetComponent<Platform::TouchConstraint>()) {
        constraint->SetEnabled(true);
    }
    myAnimator->SetBool(MovingHash, false);
    myAnimator->SetTrigger(IdleHash);
    myAnimator->SetFloat(HitMultiplierHash, HitMultiplier);
    // Only a character told to serve reports to the controller; the other one just settles into
    // its idle pose.
    if (_servingNextRound) {
        GameController::Instance->CanStartNextRound(side.player);
    }
}

// The markers pop up one after another: the good one at once, then left, back and right after
// 0.02, 0.06 and 0.1 s. Each grows for 0.1 s, so the last is full size 0.2 s after the call.
void CharacterCore::ScaleUpIndicators() {
    _indicatorBadMat->color = MarkerBad.ToVec4();
    _indicatorGoodMat->color = MarkerGood.ToVec4();
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(indicatorGoodFront->GetObject(), GoodMarkerScale, MarkerGrowTime);
    tweens.Scale(indicatorBadLeft->GetObject(), BadMarkerScale, MarkerGrowTime).Delay(0.02f);
    tweens.Scale(indicatorBadBack->GetObject(), BadMarkerScale, MarkerGrowTime).Delay(0.06f);
    tweens.Scale(indicatorBadRight->GetObject(), BadMarkerScale, MarkerGrowTime).Delay(0.1f);
}

void CharacterCore::ScaleDownIndicators(bool exploded) {
    ShrinkMarkers(*this, exploded);
}

TextEffect* CharacterCore::SpawnTextEffect(TextFeedback feedback) {
    return SpawnWord(*this, feedback);
}

void CharacterCore::CameraEffect() {
    PulseFieldOfView(GetEngine(), side.strikePeakFieldOfView);
}

} // namespace Project::Scripts
