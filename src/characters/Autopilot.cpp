#include "characters/Autopilot.h"

#include "ball/Ball.h"
#include "ball/Indicator.h"
#include "characters/Player.h"
#include "content/CourtLayout.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Joystick.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Project::Scripts {

using Platform::Vec3;

namespace {

constexpr float ApproachSpeed = 0.5f; // z speed toward the player that counts as coming at it
// The wedge's front row, which a bomb coming down the court meets first.
constexpr float WedgeFront = Indicator::ZOffsetPlayer;
constexpr float WedgeMiddle = Indicator::ZOffsetPlayer - 0.2f;
// Centre of the bomb between the side walls.
constexpr float BallHalfRange = CourtLayout::HalfWidth - CourtLayout::BallRadius;

// x after `seconds` of straight flight, folded back at the side walls.
float FoldedX(float x, float vx, float seconds) {
    const float span = 2.0f * BallHalfRange;
    float moved = x + BallHalfRange + vx * seconds;
    moved = std::fmod(moved, 2.0f * span);
    if (moved < 0.0f) {
        moved += 2.0f * span;
    }
    return (moved <= span ? moved : 2.0f * span - moved) - BallHalfRange;
}

// The serve prompt's point on the canvas, when a finger there would press it.
bool PromptPoint(GameController& controller, Platform::Canvas*& canvas, Platform::Vec2& point) {
    Platform::Object* prompt = controller.hud.firstInteractionButton;
    if (prompt == nullptr || !prompt->IsActiveInHierarchy()) {
        return false;
    }
    const auto* rect = prompt->GetComponent<Platform::RectTransform>();
    canvas = Platform::Canvas::Of(*prompt);
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    point = rect->GetCanvasCentre();
    const Platform::UiHit hit = canvas->HitTest(point);
    return hit.button != nullptr && hit.button->pressable && &hit.button->GetObject() == prompt;
}

} // namespace

Autopilot::Autopilot(Platform::Engine& engine) : _engine(&engine) {
}

bool Autopilot::ServePromptTappable(GameController& controller) {
    Platform::Canvas* canvas = nullptr;
    Platform::Vec2 point{0.0f};
    return PromptPoint(controller, canvas, point);
}

void Autopilot::SetSkill(float skill) {
    _skill = std::clamp(std::isfinite(skill) ? skill : 0.0f, 0.0f, 1.0f);
}

float Autopilot::ReactionSeconds() const {
    return WorstReactionSeconds + (BestReactionSeconds - WorstReactionSeconds) * _skill;
}

float Autopilot::AimError() const {
    return WorstAimError + (BestAimError - WorstAimError) * _skill;
}

float Autopilot::NoticeChance() const {
    return BestNoticeChance * _skill;
}

void Autopilot::Enable() {
    _enabled = true;
}

void Autopilot::Disable() {
    _enabled = false;
    ReleaseStick();
}

void Autopilot::ReleaseStick() {
    if (_stick != nullptr) {
        _stick->SetDirect(Platform::Vec2(0.0f));
    }
}

void Autopilot::OnSceneUnloading() {
    _promptSeenAt = -1.0;
    _approaching = false;
    _behind = false;
    _passSeenAt = -1e9;
    _dodging = false;
    _dodgeSide = 0.0f;
    _turnSeenAt = -1e9;
    _target = {0.0f, 0.0f, CourtLayout::PlayerStart.z};
    ReleaseStick();
}

void Autopilot::OnInput() {
    if (!_enabled) {
        return;
    }
    GameController* controller = GameController::Instance.In(*_engine);
    Platform::Joystick* joystick = _engine->System<Platform::JoystickRegistry>().Find("joystick");
    if (controller == nullptr || controller->IsDestroyed() || controller->player == nullptr ||
        joystick == nullptr) {
        return;
    }
    _stick = joystick;
    const double now = _engine->time.unscaledTime;
    TapServePrompt(*controller, now);
    Steer(*controller, *joystick, now);
}

void Autopilot::TapServePrompt(GameController& controller, double now) {
    Platform::Canvas* canvas = nullptr;
    Platform::Vec2 point{0.0f};
    if (!PromptPoint(controller, canvas, point)) {
        _promptSeenAt = -1.0;
        return;
    }
    if (_promptSeenAt < 0.0) {
        _promptSeenAt = now;
    }
    if (now - _promptSeenAt < ReactionSeconds()) {
        return;
    }
    // Through the screen, as a finger: whatever is drawn over the game's canvas takes it first.
    const Platform::TapResult tap =
        _engine->System<Platform::UiSystem>().TapScreen(canvas->CanvasToScreen(point));
    if (tap.outcome == Platform::TapOutcome::Pressed &&
        &tap.button->GetObject() == controller.hud.firstInteractionButton) {
        ++_serveTaps;
        _promptSeenAt = -1.0;
    }
}

float Autopilot::DodgeX(float standX, Vec3 position, Vec3 velocity, float standZ) {
    const float speed = std::abs(velocity.z);
    if (speed < ApproachSpeed) {
        return standX;
    }
    // Out to the wall and back when still going out; the end wall turns z only.
    const float wallZ = CourtLayout::NearEndZ - CourtLayout::BallRadius;
    const float travel = velocity.z > 0.0f ? (wallZ - position.z) + (wallZ - standZ) : position.z - standZ;
    const float crossing = FoldedX(position.x, velocity.x, std::max(0.0f, travel) / speed);
    if (std::abs(standX - crossing) >= DodgeClearance) {
        return standX;
    }
    // One side a pass: turning back and forth as the guess moves would leave it in the line.
    const bool leftFits = crossing - DodgeClearance >= -CourtLayout::WalkHalfWidth;
    const bool rightFits = crossing + DodgeClearance <= CourtLayout::WalkHalfWidth;
    if (_dodgeSide == 0.0f || (_dodgeSide < 0.0f && !leftFits) || (_dodgeSide > 0.0f && !rightFits)) {
        _dodgeSide = (leftFits && (!rightFits || standX < crossing)) ? -1.0f : 1.0f;
    }
    return crossing + _dodgeSide * DodgeClearance;
}

void Autopilot::Steer(GameController& controller, Platform::Joystick& joystick, double now) {
    Platform::Object* root = controller.player->GetObject().GetParent();
    if (root == nullptr) {
        return;
    }
    const Vec3 at = root->GetPosition();

    Ball* ball = controller.GetState().theBall;
    const Platform::Object* ballObject = ball != nullptr ? &ball->GetObject() : nullptr;
    const auto* body = ballObject != nullptr ? ballObject->GetComponent<Platform::RigidBody>() : nullptr;
    const bool inPlay = body != nullptr && ballObject->IsActiveInHierarchy() && !ball->BallPaused();
    const Vec3 position = inPlay ? ballObject->GetPosition() : Vec3(0.0f);
    const Vec3 velocity = inPlay ? body->GetVelocity() : Vec3(0.0f);

    const bool approaching = inPlay && velocity.z > ApproachSpeed && position.z < at.z;
    if (approaching != _approaching) {
        // A new line to judge, coming or going: where to stand is misjudged afresh.
        _turnSeenAt = now;
        _aimOffset = _engine->random.Range(-1.0f, 1.0f) * AimError();
    }
    _approaching = approaching;

    // Gone past the player, it comes back off the end wall at the player's back: seen coming (or
    // not) once a pass.
    const bool behind = inPlay && position.z > at.z;
    if (behind && !_behind) {
        _passSeenAt = now;
        const float draw = _engine->random.Value();
        _dodging = NoticeChance() >= 1.0f || draw < NoticeChance();
        _dodgeSide = 0.0f;
    }
    _behind = behind;

    if (inPlay && ball->GetState().tutBall) {
        // It hangs in place on the player's half until struck: walk up to it.
        _target = {position.x, 0.0f, position.z + WedgeMiddle};
    } else if (behind && _dodging && now - _passSeenAt >= ReactionSeconds()) {
        _target = {DodgeX(at.x, position, velocity, at.z), 0.0f, at.z};
    } else if (now - _turnSeenAt < ReactionSeconds()) {
        // Not noticed yet: it keeps walking where it was going.
    } else if (approaching) {
        const float seconds = std::max(0.0f, (at.z - WedgeFront - position.z) / velocity.z);
        _target = {FoldedX(position.x, velocity.x, seconds) + _aimOffset, 0.0f, CourtLayout::PlayerStart.z};
    } else {
        _target = {_aimOffset, 0.0f, CourtLayout::PlayerStart.z};
    }
    _target.x = std::clamp(_target.x, -CourtLayout::WalkHalfWidth, CourtLayout::WalkHalfWidth);
    _target.z = std::clamp(_target.z, CourtLayout::PlayerWalkMinZ, CourtLayout::PlayerWalkMaxZ);

    Vec3 offset = _target - at;
    offset.y = 0.0f;
    const float distance = glm::length(offset);
    if (distance < ArrivedDistance) {
        joystick.SetDirect(Platform::Vec2(0.0f));
        return;
    }
    // The stick is read in the root's axes: turn the wanted world direction back into them.
    const Vec3 push = offset * (std::min(distance, FullPushDistance) / (distance * FullPushDistance));
    const Vec3 local = glm::inverse(root->GetRotation()) * push;
    joystick.SetDirect({local.x, local.z});
}

} // namespace Project::Scripts
