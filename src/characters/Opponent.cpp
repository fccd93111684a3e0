/*
 * Plays the opponent: OnFrame chooses a target from the bomb's flight and OnFixedStep walks the
 * root there. _myState gates both, as well as the swing: Serve, Hit and GameOver block them, Idle
 * and Moving let them run. Serves and swings are split between a method that triggers the
 * animation and handlers that its events call, so the bomb appears or flies back at the right
 * moment of the clip. The knock-out is handed to KnockOut, after which the walk back to the start
 * and NextRound lead into the next round.
 */
#include "characters/Opponent.h"

#include "ball/Ball.h"
#include "ball/Racket.h"
#include "characters/CharacterHelpers.h"
#include "characters/KnockOut.h"
#include "characters/Player.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Outfit.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/core/Callback.h"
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
#include "presentation/CameraController.h"
#include "presentation/TextEffect.h"
#include "presentation/VisitorController.h"

#include <algorithm>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

const Vec3 StartPosition{0.0f, 0.037f, -0.1f};
constexpr float AreaHalfWidth = 4.2f;  // x bound of every target
constexpr float AreaHalfDepth = 1.75f; // z bound of every target, around the court's origin
constexpr float ReachedDistance = 0.05f;
constexpr float DodgeTextRearm = 0.25f;        // s before another dodge word may show
constexpr float WalkBackSpeed = 6.5f;          // m/s of the walk to the start position
constexpr float StrikePeakFieldOfView = 93.0f; // the opponent's strike widens the view

// Events are matched by these names, so a method can be renamed freely but the text must stay as
// the animations have it.
const Platform::AnimationEventTable<Opponent> OpponentEvents{
    {"SpawnBall", &Opponent::SpawnBall},
    {"ServeAnimationFinished", &Opponent::ServeAnimationFinished},
    {"RacketHit", &Opponent::RacketHit},
    {"HitAnimFinished", &Opponent::HitAnimFinished},
    {"GetUpAnimFinished", &Opponent::GetUpAnimFinished},
};

bool Busy(PlayerState state) {
    return state == PlayerState::Serve || state == PlayerState::Hit || state == PlayerState::GameOver;
}

// A value whose size lies in [minimum, maximum], on a side drawn anew.
float SidedOffset(Platform::Random& random, float minimum, float maximum) {
    // The integer draw picks the side, 0 or 1 with equal chance. With 2.3 and 2.75 the result lies
    // in [-2.75, -2.3] or [2.3, 2.75], so it is never near zero.
    if (random.Range(0, 1) == 0) {
        return random.Range(-maximum, -minimum);
    }
    return random.Range(minimum, maximum);
}

} // namespace

void Opponent::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _opponentIndicatorBadMat = library.Load("opponentIndicatorBadMat");
    _opponentIndicatorGoodMat = library.Load("opponentIndicatorGoodMat");
    _myCourtMat = library.Load("CourtOpponentMat");
    if (myAnimator != nullptr) {
        myAnimator->SetEventReceiver(*this, OpponentEvents);
    }
}

void Opponent::OnFrame() {
    // The root does the walking, so any drift of the body from it is undone every frame, also in
    // the states that return early below.
    GetObject().SetLocalPosition(Vec3(0.0f));
    GetObject().SetLocalRotation(Platform::QuatIdentity());
    if (_theBall == nullptr || Busy(_myState)) {
        return;
    }
    Platform::Random& random = GetEngine().random;
    const Vec3 root = GetObject().GetParent()->GetPosition();
    // A negative z velocity brings the bomb toward this side. Each branch clears the other's flag,
    // so offsets and targets are drawn once per turn of the bomb and not every frame, which would
    // make the opponent jitter.
    if (_theBall->ZVelocity() < 0.0f) {
        _randomTargetSet = false;
        if (!_randomOffsetSet) {
            _randomOffsetSet = true;
            // A higher difficulty brings it closer to the bomb's line: at 5 the offset's size lies
            // between 1.3 and 1.75. With the bomb at x 1 and an offset of 1.5 it heads for 2.5;
            // with the bomb at 3.5 the sum of 5 is clamped to 4.2.
            _randomMaxOffset = 2.75f - 0.2f * _difficulty;
            _randomMinOffset = 2.3f - 0.2f * _difficulty;
            _randomXOffset = SidedOffset(random, _randomMinOffset, _randomMaxOffset);
            _randomZOffset = SidedOffset(random, _randomMinOffset, _randomMaxOffset);
        }
        // z runs from the opponent's own z, so it keeps heading for an edge of its area.
        const Vec3 ball = _theBall->GetObject().GetPosition();
        _target = {std::clamp(ball.x + _randomXOffset, -AreaHalfWidth, AreaHalfWidth), root.y,
                   std::clamp(root.z + _randomZOffset, -AreaHalfDepth, AreaHalfDepth)};
        return;
    }
    _randomOffsetSet = false;
    if (_randomTargetSet) {
        return;
    }
    const int32_t r = random.Range(0, 99);
    // Set before the chance is tested, so a refusal also holds until the bomb has come and gone
    // again.
    _randomTargetSet = true;
    // The draw is 0 to 99. At difficulty 0 the values 66 to 99 refuse, 34 in 100; at 10 only 86 to
    // 99 do, 14 in 100; from 17 on none does. A refusal keeps the old target, so a walk already
    // begun is still finished.
    if (static_cast<float>(r) > 65.0f + 2.0f * _difficulty) {
        return;
    }
    const float x = random.Range(-AreaHalfWidth, AreaHalfWidth);
    const float z = random.Range(-AreaHalfDepth, AreaHalfDepth);
    _target = {x, root.y, z};
}

void Opponent::OnFixedStep() {
    // A bare component outside the scene (as the indicator's own checks build it) has nothing to walk.
    if (Busy(_myState) || myAnimator == nullptr || moveParticle == nullptr) {
        return;
    }
    Object& root = *GetObject().GetParent();
    const Vec3 position = root.GetPosition();
    const Vec3 toTarget = _target - position;
    const float distance = glm::length(toTarget);
    if (distance < ReachedDistance) {
        _moving = false;
        if (_myState == PlayerState::Moving) {
            SetIdle();
        }
        return;
    }
    _moving = true;
    // Right is toward smaller x, since it faces +z; MoveToStartPos follows the same rule.
    myAnimator->SetBool(RightHash, _target.x < root.GetLocalPosition().x);
    // A fixed step per physics step, not scaled by its duration.
    root.SetPosition(distance <= _speed ? _target : position + toTarget * (_speed / distance));
    if (_myState == PlayerState::Idle) {
        _myState = PlayerState::Moving;
        myAnimator->SetBool(MovingHash, true);
        if (!moveParticle->IsPlaying()) {
            moveParticle->Play();
        }
    }
}

// The speed is a distance per physics step: difficulty 5 gives 0.2, so a target 1 away takes about
// five steps. A last stretch no longer than one step ends exactly on the target, so the walk
// cannot overshoot and swing back and forth.
void Opponent::SetDifficulty(float difficulty) {
    _difficulty = difficulty;
    _speed = difficulty * 0.02f + 0.1f;
}

void Opponent::Reset(bool getUp) {
    KnockOut::Reset(*this, getUp);
}

// Scheduled by the full reset, once the ragdoll has been kinematic for a quarter of a second. The
// target is set to the start too, or it would walk off toward the last one of the previous match
// as soon as it is idle.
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

// Releases the player from the Serve state of the reset, so it can walk while the serve plays.
// Pausing stays barred until ServeAnimationFinished.
void Opponent::ServeAnimation() {
    thePlayer->_myState = PlayerState::Idle;
    GameController::Instance->CannotPause();
    if (AudioController* audio = AudioController::Instance) {
        audio->PlaySingle(audio->jumpSfx, 0.65f, 1.0f);
    }
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(ServeHash);
}

void Opponent::SpawnBall() {
    Object* spawned =
        GetEngine().Pools().Get("Generic").Spawn("Ball", ballPos->GetPosition(), Platform::QuatIdentity());
    _theBall = spawned != nullptr ? spawned->GetComponent<Ball>() : nullptr;
    // Passed on before the null check, so that both characters agree on whether there is a bomb.
    thePlayer->_theBall = _theBall;
    if (_theBall == nullptr) {
        return;
    }
    _theBall->Spawned(false);
    _theBall->InitForce(courtCollider, false);
    referee->SetBallToFollow(*spawned);
}

void Opponent::ServeAnimationFinished() {
    GameController::Instance->CanPause();
    SetIdle();
    thePlayer->ScaleUpIndicators(false);
    ScaleUpIndicators();
}

// Only begins the swing; the bomb is sent back by the RacketHit event. The Hit state turns away
// further calls until SetIdle.
void Opponent::HitBall() {
    if (_theBall == nullptr || _theBall->BallPaused() || Busy(_myState)) {
        return;
    }
    _myState = PlayerState::Hit;
    if (visitorController != nullptr) {
        visitorController->Cheer(false);
    }
    _theBall->SlowDown();
    myAnimator->SetTrigger(HitRightHash);
    moveParticle->Stop();
    auto& tweens = GetEngine().Tweens();
    // A second swing may come during the 0.4 s flash. Without the kill and the fresh base colour
    // it would start from a half-green marker and return to that tint.
    tweens.Kill(_indicatorMatTween);
    _opponentIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    _indicatorMatTween = tweens
                             .Channel(*this, MaterialColour(*_opponentIndicatorGoodMat),
                                      Platform::Color32{0, 255, 66, 255}.ToVec4(), 0.2f)
                             .Loops(2, Platform::LoopType::Yoyo);
}

// The view pulse, the score and the grunt belong to the swing and come even when there is no bomb;
// then only the return shot is left out.
void Opponent::RacketHit() {
    CameraEffect();
    referee->Scored();
    if (AudioController* audio = AudioController::Instance) {
        const bool female = modifyOutfit->outfit != nullptr && modifyOutfit->outfit->female;
        audio->RandomizeSfx(female ? audio->femaleGruntSfx : audio->maleGruntSfx, female ? 0.5f : 0.65f);
    }
    if (_theBall == nullptr) {
        return;
    }
    // A tween still keyed to the bomb must not go on changing it once it flies back.
    GetEngine().Tweens().KillByKey(&_theBall->GetObject());
    _theBall->RacketHit(false);
}

// Keeps the Hit state a quarter of a second beyond the clip; until then it neither walks nor
// swings, and its body cannot be struck.
void Opponent::HitAnimFinished() {
    Invoke<&Opponent::SetIdle>(0.25f);
}

void Opponent::Dodged() {
    // A bare component outside the scene (as the indicator's own checks build it) has no word to show.
    if (myAnimator == nullptr || (_myState != PlayerState::Idle && _myState != PlayerState::Moving) ||
        !_canSpawnDodgeText) {
        return;
    }
    // Further calls within the next 0.25 s show no second word.
    _canSpawnDodgeText = false;
    if (GameController::Instance != nullptr) {
        GameController::Instance->MediumVibration();
    }
    _dodgeEffect = SpawnTextEffect(TextFeedback::OpponentDodgedBall);
    Invoke<&Opponent::CanSpawnDodgeText>(DodgeTextRearm);
}

void Opponent::CanSpawnDodgeText() {
    _canSpawnDodgeText = true;
}

void Opponent::SetIdle() {
    _myState = PlayerState::Idle;
    myAnimator->SetBool(MovingHash, false);
    moveParticle->Stop();
}

void Opponent::StopMoveParticles() {
    moveParticle->Stop();
}

void Opponent::MoveToStartPos(bool servingNextRound) {
    _servingNextRound = servingNextRound;
    myAnimator->SetBool(RightHash, GetObject().GetPosition().x > 0.0f);
    myAnimator->SetBool(MovingHash, true);
    _target = StartPosition;
    Object& root = *GetObject().GetParent();
    const float duration = glm::length(StartPosition - root.GetPosition()) / WalkBackSpeed;
    GetEngine()
        .Tweens()
        .Move(root, StartPosition, duration)
        .Delay(0.2f)
        .OnComplete(Platform::Callback::Of<&Opponent::NextRound>(this));
}

void Opponent::NextRound() {
    _exploded = false;
    GetObject().GetParent()->GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
    myAnimator->SetBool(MovingHash, false);
    myAnimator->SetTrigger(IdleHash);
    myAnimator->SetFloat(HitMultiplierHash, 3.0f);
    // Both characters may walk back, but GetUpAnimFinished marks just one as serving, so the
    // opponent stays silent here when the player is to serve.
    if (_servingNextRound) {
        GameController::Instance->CanStartNextRound(false);
    }
}

// The markers pop up one after another, the front one first and the right one last, and all stand
// 0.2 s after the call.
void Opponent::ScaleUpIndicators() {
    _opponentIndicatorBadMat->color = Platform::Color32{0, 0, 0, 10}.ToVec4();
    _opponentIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(indicatorGoodFront->GetObject(), 0.23f, 0.1f);
    tweens.Scale(indicatorBadLeft->GetObject(), 0.11f, 0.1f).Delay(0.02f);
    tweens.Scale(indicatorBadBack->GetObject(), 0.11f, 0.1f).Delay(0.06f);
    tweens.Scale(indicatorBadRight->GetObject(), 0.11f, 0.1f).Delay(0.1f);
}

void Opponent::ScaleDownIndicators(bool exploded) {
    ShrinkMarkers(GetEngine(), *modifyOutfit,
                  {indicatorGoodFront, indicatorBadBack, indicatorBadLeft, indicatorBadRight}, exploded);
}

TextEffect* Opponent::SpawnTextEffect(TextFeedback feedback) {
    // Negative because this character's own end lies toward smaller z.
    return SpawnWord(GetEngine(), GetObject().GetPosition(), -0.65f, feedback, false);
}

void Opponent::CameraEffect() {
    PulseFieldOfView(GetEngine(), StrikePeakFieldOfView);
}

void Opponent::BallHitOpponent() {
    KnockOut::Strike(*this);
}

// Called by the end of the colour tween that Strike starts.
void Opponent::ExplodeAnim() {
    KnockOut::Explode(*this);
}

void Opponent::RacketJump() {
    KnockOut::RacketJump(*this);
}

void Opponent::ResetAndGetUp() {
    KnockOut::Land(*this);
}

void Opponent::LandingOverdue() {
    KnockOut::LandingOverdue(*this);
}

void Opponent::GetUpAnim() {
    KnockOut::GetUp(*this);
}

void Opponent::GetUpAnimFinished() {
    KnockOut::RestoreRacket(*this);
    // After an ordinary round both characters walk back to start the next one. When LevelFailed
    // raised it to celebrate, no round follows and it dances on the spot.
    if (!_getUpForVictory) {
        // The winner of the round serves the next one.
        thePlayer->MoveToStartPos(true);
        MoveToStartPos(false);
        return;
    }
    myAnimator->SetTrigger(KnockOut::DrawDance(GetEngine().random));
}

void Opponent::LevelCompleted() {
    // Struck in the last round, it stays on the ground.
    if (_exploded) {
        return;
    }
    myAnimator->SetTrigger(KnockOut::DrawSad(GetEngine().random));
}

// An opponent still on its feet dances at once. One lying down is raised first, and its dance is
// triggered by GetUpAnimFinished when the clip ends.
void Opponent::LevelFailed() {
    if (_exploded) {
        // Struck in the last round yet the winner on points: up at once, without the get-up reset,
        // to dance where it stands.
        _getUpForVictory = true;
        // Off since the throw: Land returns before its reset when the match is over, so nothing
        // has switched it on again.
        GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(true);
        GetUpAnim();
        return;
    }
    myAnimator->SetTrigger(KnockOut::DrawDance(GetEngine().random));
}

} // namespace Project::Scripts
