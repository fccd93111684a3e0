/*
 * Turns a fixed pattern of sixteen upward rays into at most three calls on the character per
 * frame. ComputeRayPoints lays the points out in zone order, CastRays sorts hits into zones purely
 * by ray index, and OnFrame calls the reaction of each zone that was hit. Nothing is remembered
 * between frames, so a reaction repeats for as long as its zone stays hit.
 */
#include "ball/Indicator.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace Project::Scripts {

namespace {

constexpr float RayLength = 10.0f;
// Exclusive ends of the index ranges: rays 0 to 6 are racket, 7 to 11 body, 12 to 15 dodge. They
// must change together with the order of the points in ComputeRayPoints.
constexpr int LastRacketRay = 7;
constexpr int LastBodyRay = 12;
const Platform::Vec3 RacketColor{0.0f, 1.0f, 0.0f};
const Platform::Vec3 BodyColor{1.0f, 0.0f, 0.0f};
const Platform::Vec3 DodgeColor{0.0f, 0.0f, 1.0f};

} // namespace

Indicator::RayPoints Indicator::ComputeRayPoints(Platform::Vec3 origin, float zOffset) {
    // Forward offsets signed along z: the rows are subtracted from z, in single precision as given.
    const float sign = zOffset > 0.0f ? 1.0f : -1.0f;
    const float front = zOffset;
    // For the player (1.1) the racket rows lie at z - 1.1, z - 0.9 and z - 0.7; for the opponent
    // (-1.1) at z + 1.1, z + 0.9 and z + 0.7.
    const float second = zOffset - sign * 0.2f;
    const float third = zOffset - sign * 0.4f;
    const float behind = -sign * 0.2f;
    const float halfBehind = -sign * 0.1f;
    const float side = sign * 0.4f;
    auto at = [&](float sideways, float forward) {
        return Platform::Vec3{origin.x + sideways, origin.y, origin.z - forward};
    };
    return {
        at(0.0f, front),   at(-0.2f, front), at(0.2f, front),        at(0.4f, second),
        at(-0.4f, second), at(0.6f, third),  at(-0.6f, third),       at(0.0f, behind),
        at(0.35f, 0.0f),   at(-0.35f, 0.0f), at(-0.15f, halfBehind), at(0.15f, halfBehind),
        at(1.0f, side),    at(-1.0f, side),  at(1.25f, side),        at(-1.25f, side),
    };
}

Indicator::Zones Indicator::CastRays() const {
    Zones zones;
    const bool forPlayer = _player != nullptr;
    // With neither character set no ray is cast and every zone stays false; with both set the
    // player's offset is used.
    if (!forPlayer && _opponent == nullptr) {
        return zones;
    }
    Platform::Object& object = GetObject();
    const Platform::Object* parent = object.GetParent();
    const Platform::Vec3 origin = parent != nullptr ? parent->GetPosition() : object.GetPosition();
    const RayPoints points = ComputeRayPoints(origin, forPlayer ? ZOffsetPlayer : ZOffsetOpponent);
    const Platform::Vec3 up = object.Up();
    auto& physics = GetEngine().System<Platform::PhysicsWorld>();
    for (int i = 0; i < RayCount; ++i) {
        const Platform::Vec3 point = points[static_cast<size_t>(i)];
        const bool hit = physics.Raycast(point, up, RayLength, raycastMask);
        const bool racket = i < LastRacketRay;
        const bool body = !racket && i < LastBodyRay;
        (racket ? zones.racket : body ? zones.body : zones.dodge) |= hit;
        physics.AddDebugLine(point, point + up, racket ? RacketColor : body ? BodyColor : DodgeColor);
    }
    return zones;
}

void Indicator::OnFrame() {
    ShowColourCues(GameController::Instance != nullptr &&
                   GameController::Instance->GetMoreSettings().colourCues);
    // All zones are gathered before a reaction runs, so one reaction cannot change what the others
    // see this frame.
    const Zones zones = CastRays();
    if (zones.racket) {
        reactions.hitBall();
    }
    if (zones.body) {
        reactions.struck();
    }
    if (zones.dodge) {
        reactions.dodged();
    }
}

bool Indicator::ColourCuesShown() const {
    // The first mark speaks for all, since ShowColourCues gives every mark the same state.
    return colourCueMarks[0] != nullptr && colourCueMarks[0]->IsActiveSelf();
}

void Indicator::ShowColourCues(bool shown) {
    for (Platform::Object* mark : colourCueMarks) {
        if (mark != nullptr && mark->IsActiveSelf() != shown) {
            mark->SetActive(shown);
        }
    }
}

} // namespace Project::Scripts
