/*
 * Records the local poses of objects around a fixed step. BeginStep opens the record, Note stores
 * a pose before it changes, and EndStep reads the final poses. Each object remembers its step and
 * slot, so its entry is found without a search.
 */
#include "platform/core/StepMotion.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace Platform {

namespace {
// Room for the fullest moment of a scene (two ragdolls and the debris of a knock-out, the camera,
// the characters, the bomb), so recording never allocates once warm.
constexpr size_t ReservedMoves = 256;
constexpr size_t ReservedFollows = 256;
} // namespace

StepMotion::StepMotion() {
    _moves.reserve(ReservedMoves);
    _follows.reserve(ReservedFollows);
}

void StepMotion::BeginStep(uint64_t stepSerial) {
    _moves.clear();
    _step = stepSerial;
    _inStep = true;
}

void StepMotion::EndStep(const Scene& scene) {
    _inStep = false;
    for (Move& move : _moves) {
        if (const Object* object = scene.Resolve(move.object)) {
            move.toPosition = object->GetLocalPosition();
            move.toRotation = object->GetLocalRotation();
        } else {
            // The object is gone or its handle was renewed, so there is no end pose to read.
            move.cut = true;
        }
    }
}

void StepMotion::NoteInStep(Object& object) {
    // Only the first note of a step counts, as later ones would store a pose already changed.
    if (object._motionStep == _step) {
        return;
    }
    object._motionStep = _step;
    object._motionSlot = static_cast<uint32_t>(_moves.size());
    Move& move = _moves.emplace_back();
    move.object = object.GetRef();
    move.fromPosition = object.GetLocalPosition();
    move.fromRotation = object.GetLocalRotation();
}

void StepMotion::Cut(Object& object) {
    Note(object);
    // Outside a step Note adds nothing, but the last step's entry can still be marked until
    // BeginStep clears it.
    if (object._motionStep == _step && _step != 0 && object._motionSlot < _moves.size()) {
        _moves[object._motionSlot].cut = true;
    }
}

void StepMotion::AddFollow(const Object& follower, const Object& leader, float weight, const Object* base) {
    _follows.push_back({follower.GetRef(), leader.GetRef(), base ? base->GetRef() : ObjectRef{}, weight});
}

} // namespace Platform
