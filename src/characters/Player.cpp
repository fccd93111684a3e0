/*
 * Runs the steered character as a state machine: each frame stores the joystick vector, and each
 * physics step turns it into walking while the state is Idle or Moving. A serve or a swing sets
 * its own state, triggers a clip and relies on that clip's animation events to spawn or strike the
 * bomb and return to Idle. Bomb pointer and state are written across both characters, so a serve
 * updates the opponent too. Knock-out steps go to KnockOut; once up again, the body walks back for
 * the next round or, after the match, to the centre for a closing clip.
 */
#include "characters/Player.h"

#include "ball/Ball.h"
#include "ball/Racket.h"
#include "characters/CharacterHelpers.h"
#include "characters/KnockOut.h"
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
#include "platform/services/Joystick.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/ConfettiPipe.h"
#include "presentation/TextEffect.h"
#include "presentation/VisitorController.h"

namespace Project::Scripts {

using Platform::LoopType;
using Platform::Object;
using Platform::Vec3;

namespace {

const Vec3 StartPosition{0.0f, 0.0f, 8.4f};
const Vec3 StartEulerAngles{0.0f, -180.0f, 0.0f};
const Vec3 CenterPosition{0.0f, 0.0f, 4.26f}; // where the player ends a match
// Turned round toward the camera's side of the court, 23 degrees off.
const Vec3 CenterEulerAngles{0.0f, -23.0f, 0.0f};
// From the start position the walk is 8.4 - 4.26 = 4.14 units, so it takes 4.14 * 0.125 = about
// 0.52 s.
constexpr float CenterWalkFactor = 0.125f; // s per unit of the walk to the centre
constexpr float CenterTurnTime = 0.15f;
constexpr float ConfettiDelay = 0.2f;
constexpr float StrikePeakFieldOfView = 82.0f; // the player's strike narrows the view
// Compared with a dot product, so it stands for a stick length of 0.00001; no square root is
// needed.
constexpr float WalkThreshold = 1e-10f;        // squared joystick length that starts a walk
constexpr float StartWalkSpeed = 6.5f;         // units per second of the walk to the start position

// The animator finds these methods by event name, so a name changed here must change in the clips
// too. Without its closing event a serve or swing would not get back to Idle by itself.
const Platform::AnimationEventTable<Player> PlayerEvents{
    {"SpawnBall", &Player::SpawnBall},
    {"RacketHit", &Player::RacketHit},
    {"ServeAnimationFinished", &Player::ServeAnimationFinished},
    {"HitAnimFinished", &Player::HitAnimFinished},
    {"GetUpAnimFinished", &Player::GetUpAnimFinished},
};

// Null when the pool gave no object, so callers can store the result as it is and test it once.
Ball* BallOn(Object* spawned) {
    return spawned != nullptr ? spawned->GetComponent<Ball>() : nullptr;
}

// The two states in which the character may walk, start a swing or earn a dodge word. Serve, Hit
// and GameOver all fail this test, which is how they lock out input.
bool Walking(PlayerState state) {
    return state == PlayerState::Idle || state == PlayerState::Moving;
}

// The indicator reports to whatever character it sits beside; one not wired into a scene (no
// animator, no game controller) has nothing to act with.
bool Wired(const Player& player) {
    return player.myAnimator != nullptr && GameController::Instance != nullptr;
}

} // namespace

void Player::OnCreate() {
    auto& library = GetEngine().System<Platform::MaterialLibrary>();
    _playerIndicatorBadMat = library.Load("playerIndicatorBadMat");
    _playerIndicatorGoodMat = library.Load("playerIndicatorGoodMat");
    _myCourtMat = library.Load("CourtPlayerMat");
    if (myAnimator != nullptr) {
        myAnimator->SetEventReceiver(*this, PlayerEvents);
    }
}

void Player::OnFrame() {
    // Walks move the parent root, so this object is pinned to the root's origin each frame; any
    // offset left on it would separate the body from the position the walks work with.
    GetObject().SetLocalPosition(Vec3(0.0f));
    GetObject().SetLocalRotation(Platform::QuatIdentity());
    // The stick is not read during a serve or swing. SetIdle clears the vector at the end of
    // either, and the next frame reads the stick afresh.
    if (_myState == PlayerState::Serve || _myState == PlayerState::Hit) {
        return;
    }
    if (Platform::Joystick* joystick =
            GameController::Instance ? GameController::Instance->joystick : nullptr) {
        _movePosition = Vec3(joystick->Horizontal(), 0.0f, joystick->Vertical());
    }
}

void Player::OnFixedStep() {
    if (!Walking(_myState)) {
        return;
    }
    if (glm::dot(_movePosition, _movePosition) >= WalkThreshold && _myState == PlayerState::Idle) {
        // OnFrame fills the vector only when GameController::Instance exists, and this unchecked
        // use rests on that.
        GameController::Instance->DisableDragTut();
        // The flag makes the dismissal happen once per tutorial; PrepareForDragTut clears it. It
        // is tested first, so the marker is not touched again after the first walk.
        if (!_disabledTutAreas && explodeAreaTut->IsActiveInHierarchy()) {
            _disabledTutAreas = true;
            auto& tweens = GetEngine().Tweens();
            tweens.KillByKey(explodeAreaTut);
            // The child's pulse loops without end and has its own key, so killing the marker's
            // tween alone would leave it running.
            tweens.KillByKey(explodeAreaTut->GetChild(0));
            tweens.Scale(*explodeAreaTut, 0.0f, 0.3f);
            tweens.KillByKey(hitAreaTut);
            tweens.KillByKey(hitAreaTut->GetChild(0));
            // Both markers shrink over the same 0.3 s, so one callback on the second can switch
            // off the two of them.
            tweens.Scale(*hitAreaTut, 0.0f, 0.3f)
                .OnComplete(Platform::Callback::Of<&Player::DisableTutAreas>(this));
        }
        _myState = PlayerState::Moving;
        myAnimator->SetBool(MovingHash, true);
    }
    // Stopping needs an exact zero while starting needs the threshold, so a tiny stick value keeps
    // a walk going but cannot begin one.
    if (_movePosition == Vec3(0.0f) && _myState == PlayerState::Moving) {
        SetIdle();
    }
    if (_myState == PlayerState::Moving) {
        if (!moveParticle->IsEmitting()) {
            moveParticle->Play();
        }
        GameController::Instance->MovementVibration(0.005f, 0.01f);
        myAnimator->SetBool(RightHash, _movePosition.x <= 0.0f);
    }
    // A fixed distance per step, in the root's axes: the root faces the opponent's half. A zero
    // vector leaves the root to the walk back to the start position.
    if (_movePosition != Vec3(0.0f)) {
        Object& root = *GetObject().GetParent();
        // The step works out as vector * speed / 15. With speed 1.5 and the stick fully forward,
        // (0, 0, 1) gives 0.1 units per physics step. A speed of 0 makes the divisor infinite and
        // the step zero, so the character stays put.
        root.SetPosition(root.GetPosition() +
                         root.TransformDirection(_movePosition / (1.0f / speed) / 15.0f));
    }
}

void Player::Reset(bool getUp) {
    KnockOut::Reset(*this, getUp);
}

// Places the root at the start position at once, without a walk, unlike MoveToStartPos. The
// position is set in world space but the angles are relative to the root's parent.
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
    // Pausing stays blocked until the clip's ServeAnimationFinished event allows it again.
    GameController::Instance->CannotPause();
    if (AudioController* audio = AudioController::Instance) {
        audio->PlaySingle(audio->jumpSfx, 0.65f, 1.0f);
    }
    // Serve fails the Walking test, so steering, swings and dodge words are ignored until the
    // serve clip ends.
    _myState = PlayerState::Serve;
    myAnimator->SetTrigger(ServeHash);
}

void Player::SpawnBall() {
    Object* ball =
        GetEngine().Pools().Get("Generic").Spawn("Ball", ballPos->GetPosition(), Platform::QuatIdentity());
    // Both characters must hold the same bomb, since each acts through its own pointer. If the
    // spawn fails, both get null, which also drops the previous round's bomb.
    _theBall = BallOn(ball);
    theOpponent->_theBall = _theBall;
    if (_theBall != nullptr) {
        _theBall->Spawned(false);
        _theBall->InitForce(courtCollider, true); // the serve toss
    }
    if (ball != nullptr) {
        referee->SetBallToFollow(*ball);
    }
}

// Last event of the serve: the state returns to Idle, so the server can walk and swing, and the
// court markers of both characters appear.
void Player::ServeAnimationFinished() {
    GameController::Instance->CanPause();
    SetIdle();
    theOpponent->ScaleUpIndicators();
    ScaleUpIndicators(false);
}

void Player::HitBall() {
    // Reported every frame the bomb is in reach: the state makes one swing of a run.
    if (!Wired(*this) || (_theBall != nullptr && _theBall->BallPaused()) || !Walking(_myState)) {
        return;
    }
    // Set before the clip starts, so the next frame's report fails the Walking test. The clip then
    // calls RacketHit at contact and HitAnimFinished at its end.
    _myState = PlayerState::Hit;
    if (visitorController != nullptr) {
        visitorController->Cheer(true);
    }
    if (_theBall != nullptr) {
        _theBall->SlowDown();
    }
    myAnimator->SetTrigger(HitRightHash);
    moveParticle->Stop();
    _movePosition = Vec3(0.0f);
    auto& tweens = GetEngine().Tweens();
    // A flash still running would go on writing to the same material. The colour is also set back
    // first, because a killed flash can leave it part-way and the new one would start from there.
    tweens.Kill(_indicatorMatTween);
    _playerIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    // Two yoyo loops of 0.2 s go to green and back, so the marker ends at its resting colour after
    // 0.4 s.
    _indicatorMatTween = tweens
                             .Channel(*this, MaterialColour(*_playerIndicatorGoodMat),
                                      Platform::Color32{0, 255, 66, 255}.ToVec4(), 0.2f)
                             .Loops(2, LoopType::Yoyo);
}

// Contact moment of the swing, called by the clip and not by the marker that started it. The
// effects and the score run even when there is no bomb; only the last step needs one.
void Player::RacketHit() {
    auto& tweens = GetEngine().Tweens();
    // Dismissed by the first strike, once per tutorial, in the same way as the area markers are by
    // the first walk.
    if (!_disabledHitTheBombTut && hitTheBombTut->IsActiveInHierarchy()) {
        _disabledHitTheBombTut = true;
        tweens.KillByKey(hitTheBombTut);
        tweens.KillByKey(hitTheBombTut->GetChild(0));
        tweens.Scale(*hitTheBombTut, 0.0f, 0.3f)
            .OnComplete(Platform::Callback::Of<&Player::DisableHitTheBombTut>(this));
    }
    CameraEffect();
    SpawnTextEffect(TextFeedback::RacketHitBall);
    referee->Scored();
    if (AudioController* audio = AudioController::Instance) {
        // With no outfit chosen this is false, so the male sound plays.
        const bool female = modifyOutfit->outfit != nullptr && modifyOutfit->outfit->female;
        audio->RandomizeSfx(female ? audio->femaleGruntSfx : audio->maleGruntSfx, female ? 0.5f : 0.65f);
    }
    if (_theBall != nullptr) {
        // Ends a serve toss still under way.
        tweens.KillByKey(&_theBall->GetObject());
        _theBall->RacketHit(true);
    }
}

void Player::HitAnimFinished() {
    // The Hit state outlasts the clip by 0.25 s, during which the character can neither walk nor
    // swing again.
    Invoke<&Player::SetIdle>(0.25f);
}

void Player::Dodged() {
    if (!Wired(*this) || !Walking(_myState) || !_canSpawnDodgeText) {
        return;
    }
    // Closes the gate for 0.25 s, so repeated reports of one passing bomb give a single word and a
    // single vibration.
    _canSpawnDodgeText = false;
    GameController::Instance->MediumVibration();
    _dodgeEffect = SpawnTextEffect(TextFeedback::DodgedBall);
    Invoke<&Player::CanSpawnDodgeText>(0.25f);
}

void Player::CanSpawnDodgeText() {
    _canSpawnDodgeText = true;
}

// Common way back to Idle from a walk, a serve or a swing. A stick still held refills the vector
// on the next frame, and the walk starts again from there.
void Player::SetIdle() {
    _movePosition = Vec3(0.0f);
    _myState = PlayerState::Idle;
    myAnimator->SetBool(MovingHash, false);
    moveParticle->Stop();
}

TextEffect* Player::SpawnTextEffect(TextFeedback feedback) {
    return SpawnWord(GetEngine(), GetObject().GetPosition(), 0.65f, feedback, true);
}

void Player::CameraEffect() {
    PulseFieldOfView(GetEngine(), StrikePeakFieldOfView);
}

void Player::StopMoveParticles() {
    moveParticle->Stop();
}

// Stands in for a serve: no clip runs here, so the steps a serve's events would take, such as
// allowing pause, setting both states to Idle and showing the markers, are done directly. Clearing
// the two flags lets the tutorial markers be dismissed again.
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
    if (_theBall != nullptr) {
        _theBall->Spawned(true);
        _theBall->InitForce(courtCollider, true);
    }
    if (ball != nullptr) {
        referee->SetBallToFollow(*ball);
    }
}

void Player::ScaleUpIndicators(bool tutLevel) {
    auto& tweens = GetEngine().Tweens();
    if (tutLevel) {
        auto pulseChild = [&tweens](Object& marker) {
            Object& child = *marker.GetChild(0);
            // A pulse killed earlier can leave the child between 0.95 and 1, so its scale is
            // restored before a new one starts.
            child.SetLocalScale(Vec3(1.0f));
            // The 0.6 s wait matches the marker's own 0.3 s delay plus 0.3 s growth, so the pulse
            // begins once the marker has its full size. It then loops until it is killed by key.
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
    // Colours are set on the materials before the markers grow, so a flash or tint from the last
    // round does not show.
    _playerIndicatorBadMat->color = Platform::Color32{0, 0, 0, 10}.ToVec4();
    _playerIndicatorGoodMat->color = Platform::Color32{255, 255, 255, 75}.ToVec4();
    // The delays stagger the markers in the order front, left, back, right; the last starts at 0.1
    // s and is full size at 0.2 s.
    tweens.Scale(indicatorGoodFront->GetObject(), 0.23f, 0.1f);
    tweens.Scale(indicatorBadLeft->GetObject(), 0.11f, 0.1f).Delay(0.02f);
    tweens.Scale(indicatorBadBack->GetObject(), 0.11f, 0.1f).Delay(0.06f);
    tweens.Scale(indicatorBadRight->GetObject(), 0.11f, 0.1f).Delay(0.1f);
}

void Player::ScaleDownIndicators(bool exploded) {
    ShrinkMarkers(GetEngine(), *modifyOutfit,
                  {indicatorGoodFront, indicatorBadBack, indicatorBadLeft, indicatorBadRight}, exploded);
}

// Runs when the shrink ends, so the markers stay visible while they close.
void Player::DisableTutAreas() {
    explodeAreaTut->SetActive(false);
    hitAreaTut->SetActive(false);
}

void Player::DisableHitTheBombTut() {
    hitTheBombTut->SetActive(false);
}

void Player::MoveToStartPos(bool servingNextRound) {
    // Kept until the walk ends, because NextRound is called by the tween without arguments.
    _servingNextRound = servingNextRound;
    myAnimator->SetBool(RightHash, GetObject().GetPosition().x > 0.0f);
    myAnimator->SetBool(MovingHash, true);
    Object& root = *GetObject().GetParent();
    // Dividing by the speed keeps the pace equal from any distance: 3.25 units take 0.5 s, plus
    // the 0.2 s delay before the walk begins.
    const float duration = glm::distance(root.GetPosition(), StartPosition) / StartWalkSpeed;
    GetEngine()
        .Tweens()
        .Move(root, StartPosition, duration)
        .Delay(0.2f)
        .OnComplete(Platform::Callback::Of<&Player::NextRound>(this));
}

void Player::NextRound() {
    // Cleared on arrival, so the character still counts as exploded during the walk back.
    _exploded = false;
    if (auto* constraint = GetObject().GetParent()->GetComponent<Platform::TouchConstraint>()) {
        constraint->SetEnabled(true);
    }
    myAnimator->SetBool(MovingHash, false);
    myAnimator->SetTrigger(IdleHash);
    myAnimator->SetFloat(HitMultiplierHash, 3.0f);
    // After its own knock-out the player walks back with false, so its arrival does not open the
    // round; the opponent, sent off with true, is the server.
    if (_servingNextRound) {
        GameController::Instance->CanStartNextRound(true);
    }
}

// This and the other knock-out methods pass the character to KnockOut, which as a friend can work
// on the private fields here, so a change to those fields may need one there.
void Player::BallHitPlayer() {
    KnockOut::Strike(*this);
}

void Player::SetStateGameOver() {
    // Outside the Walking states, so steering, swings and dodge words stop from here on.
    _myState = PlayerState::GameOver;
    myAnimator->SetBool(MovingHash, false);
}

void Player::ExplodeAnim() {
    KnockOut::Explode(*this);
}

void Player::RacketJump() {
    KnockOut::RacketJump(*this);
}

void Player::ResetAndGetUp() {
    KnockOut::Land(*this);
}

void Player::LandingOverdue() {
    KnockOut::LandingOverdue(*this);
}

void Player::GetUpAnim() {
    KnockOut::GetUp(*this);
}

void Player::GetUpAnimFinished() {
    // Done before the branch, so the racket is handled whether the match goes on or is over.
    KnockOut::RestoreRacket(*this);
    if (_getUpForVictory || _getUpForGameOver) {
        MoveToCenter();
        return;
    }
    // The winner of the round serves the next one.
    theOpponent->MoveToStartPos(true);
    MoveToStartPos(false);
}

void Player::LevelCompleted() {
    // The flags are set before Reset and GetUpAnim because GetUpAnimFinished reads them to choose
    // the centre over another round, and FinishAnim reads them to choose the clip.
    _getUpForVictory = true;
    _getUpForGameOver = false;
    theOpponent->LevelCompleted();
    if (_exploded) {
        // Struck in the last round yet the winner on points: up at once, then to the centre.
        Reset(true);
        // MoveToCenter is not called here: GetUpAnimFinished does that once the body stands.
        GetUpAnim();
    } else {
        MoveToCenter();
    }
    if (theCameraController != nullptr) {
        theCameraController->OverAnim(false);
    }
}

void Player::LevelFailed() {
    _getUpForVictory = false;
    _getUpForGameOver = true;
    theOpponent->LevelFailed();
    // Struck in the last round of a lost match, it stays on the ground.
    if (!_exploded) {
        // FinishAnim follows only from this walk, so a body left on the ground plays no closing
        // clip.
        MoveToCenter();
    }
    if (theCameraController != nullptr) {
        theCameraController->OverAnim(_exploded);
    }
}

void Player::MoveToCenter() {
    myAnimator->SetBool(RightHash, GetObject().GetPosition().x > 0.0f);
    myAnimator->SetBool(MovingHash, true);
    Object& root = *GetObject().GetParent();
    const float duration = glm::distance(root.GetPosition(), CenterPosition) * CenterWalkFactor;
    auto& tweens = GetEngine().Tweens();
    tweens.Move(root, CenterPosition, duration);
    // The turn waits for the walk to end, and only the turn carries the callback. From the start
    // position the walk takes about 0.52 s and the turn 0.15 s, so FinishAnim comes after about
    // 0.67 s.
    tweens.LocalRotate(root, CenterEulerAngles, CenterTurnTime)
        .Delay(duration)
        .OnComplete(Platform::Callback::Of<&Player::FinishAnim>(this));
}

void Player::FinishAnim() {
    myAnimator->SetBool(MovingHash, false);
    Platform::Random& random = GetEngine().random;
    if (_getUpForVictory) {
        myAnimator->SetTrigger(KnockOut::DrawDance(random));
        // The pipes are used without a null check, so the list must hold no empty entries; an
        // empty list simply gives no confetti.
        for (ConfettiPipe* pipe : _confettiPipes) {
            pipe->Activate(ConfettiDelay);
        }
    }
    // LevelCompleted and LevelFailed set the two flags to opposite values, so a match ends with
    // either the dance or the sad clip.
    if (_getUpForGameOver) {
        myAnimator->SetTrigger(KnockOut::DrawSad(random));
    }
}

} // namespace Project::Scripts
