#include "presentation/CameraController.h"

#include "flow/GameController.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"

#include <algorithm>
#include <array>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr float LiftBelowPitch = 37.0f; // degrees; a camera pitched lower is raised back up
constexpr float LiftRate = 40.0f;       // degrees per second
constexpr float HeldYaw = -180.0f;
constexpr float TimeScaleTweenDuration = 0.2f;

constexpr float DiveDuration = 0.25f;
constexpr float DiveHeight = 5.0f;
constexpr float DiveDistance = 1.6f;
constexpr Vec3 DiveEuler{55.0f, 180.0f, 0.0f};
constexpr float ClimbDuration = 0.5f;
// Reduced motion: the dive goes this share of the way, on a soft ease, in the same time.
constexpr float GentleDiveShare = 0.2f;

constexpr std::array<size_t, 7> CloseUpBonePath = {2, 5, 0, 0, 0, 0, 0};
constexpr float DownShotDuration = 0.45f;
constexpr float DownShotHeight = 3.0f;
constexpr float DownShotBack = 0.2f;
constexpr Vec3 DownShotEuler{90.0f, 180.0f, 0.0f};
constexpr float CloseUpDelay = 0.5f;
constexpr float CloseUpDuration = 0.7f;
constexpr Vec3 CloseUpPosition{-0.1f, 2.87f, 6.49f};
constexpr Vec3 CloseUpEuler{43.0f, 180.0f, 0.0f};

// Critically damped approach of `target`, after Game Programming Gems 4 (Lowe): the exponential
// decay is a cubic fit, so a long step could carry past the target; it stops there instead.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    float omega = 2.0f / std::max(0.0001f, smoothTime);
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3(0.0f);
    }
    return output;
}

// The time settings outlive every scene, so their tweens have no owner and are keyed by the
// engine's time: a scene load never leaves one pointing at a freed object.
const void* TimeKey(Platform::Engine& engine) {
    return &engine.time;
}

Platform::Tween TweenTimeScale(Platform::Engine& engine, float to) {
    return engine.Tweens().Float(Platform::ObjectRef{}, TimeKey(engine), engine.time.timeScale, to,
                                 TimeScaleTweenDuration);
}

// The last write of a tween is the target on every ease, but normal speed must be exactly 1.
void SetNormalTimeScale(void* time) {
    static_cast<Platform::Time*>(time)->timeScale = 1.0f;
}

Object* CloseUpBone(Object& character) {
    Object* bone = &character;
    for (size_t index : CloseUpBonePath) {
        bone = index < bone->ChildCount() ? bone->GetChild(index) : nullptr;
        if (bone == nullptr) {
            return nullptr;
        }
    }
    return bone;
}

} // namespace

void CameraController::OnFixedStep() {
    if (player == nullptr || !_following) {
        return;
    }
    Object& camera = GetObject();
    float deltaTime = GetTime().fixedDeltaTime;

    Vec3 local = camera.GetLocalEulerAngles();
    if (local.x < LiftBelowPitch) {
        local.x += LiftRate * deltaTime;
        camera.SetLocalEulerAngles(local);
    }

    Vec3 position = camera.GetPosition();
    Vec3 target{player->GetPosition().x, position.y, position.z};
    camera.SetPosition(SmoothDamp(position, target, _velocity, smoothness, deltaTime));

    Vec3 world = camera.GetEulerAngles();
    camera.SetEulerAngles({world.x, HeldYaw, world.z});
}

void CameraController::ResetCamera() {
    Platform::Engine& engine = GetEngine();
    // A level always starts at normal speed, also when a reload cut a swoop short and took the
    // tweens that would have ended it.
    if (engine.time.fixedDeltaTime != NormalFixedDeltaTime) {
        engine.Tweens().KillByKey(TimeKey(engine));
        engine.time.timeScale = 1.0f;
        engine.time.fixedDeltaTime = NormalFixedDeltaTime;
    }
    Object& camera = GetObject();
    camera.SetPosition(PlayingPosition);
    camera.SetEulerAngles(PlayingEuler);
    _velocity = Vec3(0.0f); // a snap leaves the follow at rest
    _following = true;
    _shot = "playing";
}

void CameraController::SlowMoExplosion(bool playerExploding, Vec3 endPos) {
    Platform::Engine& engine = GetEngine();
    Platform::TweenEngine& tweens = engine.Tweens();
    Object& camera = GetObject();
    // A second strike during a swoop starts the swoop afresh from where the camera is: the first
    // one's completions would otherwise end the new slow motion early.
    for (Platform::TweenHandle& tween : _swoop) {
        tweens.Kill(tween);
    }
    tweens.KillByKey(TimeKey(engine));

    _following = false;
    _shot = "swoop";
    engine.time.timeScale = SlowMoTimeScale;
    engine.time.fixedDeltaTime = NormalFixedDeltaTime * engine.time.timeScale;

    Object* struck = playerExploding ? player : opponent;
    PLATFORM_ASSERT(struck != nullptr, "the camera director needs both characters to swoop onto");
    Vec3 p = struck != nullptr ? struck->GetPosition() : camera.GetPosition();
    Vec3 dive{p.x, p.y + DiveHeight, p.z + DiveDistance};
    Vec3 diveEuler = DiveEuler;
    const bool gentle =
        GameController::Instance != nullptr && GameController::Instance->GetMoreSettings().reducedMotion;
    if (gentle) {
        Vec3 from = camera.GetPosition();
        dive = from + (dive - from) * GentleDiveShare;
        diveEuler = PlayingEuler + (DiveEuler - PlayingEuler) * GentleDiveShare;
    }
    // The slow motion's steps hang on these completions, so reduced motion keeps their timing.
    _swoop[0] = tweens.Move(camera, dive, DiveDuration);
    _swoop[1] = tweens.Move(camera, {endPos.x, PlayingPosition.y, PlayingPosition.z}, ClimbDuration)
                    .Delay(DiveDuration);
    _swoop[2] = tweens.Rotate(camera, diveEuler, DiveDuration)
                    .OnComplete(Platform::Callback::Of<&CameraController::HalfSlowMo>(this));
    _swoop[3] = tweens.Rotate(camera, PlayingEuler, ClimbDuration)
                    .Delay(DiveDuration)
                    .OnComplete(Platform::Callback::Of<&CameraController::FollowAgain>(this));
    if (gentle) {
        for (Platform::TweenHandle tween : _swoop) {
            Platform::Tween(tweens, tween).SetEase(Platform::Ease::InOutSine);
        }
    }
}

void CameraController::HalfSlowMo() {
    Platform::Engine& engine = GetEngine();
    TweenTimeScale(engine, HalfSlowMoTimeScale);
    // Read before the tween has moved it: the step stays that of the deepest slow motion.
    engine.time.fixedDeltaTime = NormalFixedDeltaTime * engine.time.timeScale;
}

void CameraController::FollowAgain() {
    _following = true;
    _shot = "playing";
    StopSlowMo(GetEngine());
}

void CameraController::StopSlowMo(Platform::Engine& engine) {
    Platform::TweenEngine& tweens = engine.Tweens();
    tweens.KillByKey(TimeKey(engine));
    TweenTimeScale(engine, 1.0f).OnComplete(Platform::Callback::Function(&engine.time, &SetNormalTimeScale));
    engine.time.fixedDeltaTime = NormalFixedDeltaTime;
}

void CameraController::OverAnim(bool exploded) {
    _following = false;
    _shot = exploded ? "look-down" : "close-up";
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    Object& camera = GetObject();
    if (exploded) {
        PLATFORM_ASSERT(player != nullptr, "the camera director needs the player to frame");
        if (player == nullptr) {
            return;
        }
        Object* bone = CloseUpBone(*player);
        PLATFORM_ASSERT(bone != nullptr, "the player's rig has no bone to look down on");
        Vec3 b = (bone != nullptr ? bone : player)->GetPosition();
        tweens.Move(camera, {b.x, b.y + DownShotHeight, b.z - DownShotBack}, DownShotDuration);
        tweens.Rotate(camera, DownShotEuler, DownShotDuration);
        return;
    }
    tweens.Move(camera, CloseUpPosition, CloseUpDuration).Delay(CloseUpDelay);
    tweens.Rotate(camera, CloseUpEuler, CloseUpDuration).Delay(CloseUpDelay);
}

} // namespace Project::Scripts
