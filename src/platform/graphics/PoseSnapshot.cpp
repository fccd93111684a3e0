#include "platform/graphics/PoseSnapshot.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/StepMotion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {

// Room for the moves and follows of the fullest moment of a scene, and twice that in the table.
constexpr size_t ReservedEntries = 512;

size_t Hash(const Object* object) {
    auto bits = reinterpret_cast<uintptr_t>(object);
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

bool IsIdentity(const Mat4& m) {
    return m == Mat4(1.0f);
}

// Part of the way from one correction to another: both are near rigid, so their turns and
// shifts are blended apart.
Mat4 BlendCorrections(const Mat4& from, const Mat4& to, float weight) {
    if (weight <= 0.0f) {
        return from;
    }
    if (weight >= 1.0f) {
        return to;
    }
    Quat turn = glm::slerp(glm::normalize(glm::quat_cast(glm::mat3(from))),
                           glm::normalize(glm::quat_cast(glm::mat3(to))), weight);
    Mat4 blended = glm::mat4_cast(turn);
    blended[3] = Vec4(glm::mix(Vec3(from[3]), Vec3(to[3]), weight), 1.0f);
    return blended;
}

// Frame code may have moved an object since the step left it. A nudge no longer than the step's
// own travel (a touch constraint holding a body inside its volume, at a wall) keeps the motion
// smooth, toward where the object now stands; anything more is a teleport (a reset, a jump cut
// by a tween), drawn where the object stands.
constexpr float NudgeShare = 1.5f;
constexpr float NudgeSlack = 1e-4f; // metres, and radians

float Angle(Quat a, Quat b) {
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return 2.0f * std::acos(dot);
}

bool StillOnItsWay(const StepMotion::Move& move, const Object& object) {
    const Vec3 now = object.GetLocalPosition();
    const Quat turnedNow = object.GetLocalRotation();
    if (now == move.toPosition && turnedNow == move.toRotation) {
        return true;
    }
    float travel = glm::distance(move.fromPosition, move.toPosition);
    float turn = Angle(move.fromRotation, move.toRotation);
    return glm::distance(now, move.toPosition) <= NudgeShare * travel + NudgeSlack &&
           Angle(turnedNow, move.toRotation) <= NudgeShare * turn + NudgeSlack;
}

} // namespace

PoseSnapshot::PoseSnapshot() {
    _entries.reserve(ReservedEntries);
    _table.assign(2 * ReservedEntries, -1);
}

void PoseSnapshot::Capture(Engine& engine) {
    _engine = &engine;
    _entries.clear();
    std::fill(_table.begin(), _table.end(), -1);
    _blend = 1.0f;
    _lag = 0.0f;
    const StepMotion* motion = engine.GetStepMotion();
    if (!motion) {
        return;
    }
    float step = engine.time.fixedDeltaTime;
    _blend =
        step > 0.0f ? std::clamp(static_cast<float>(engine.time.fixedAccumulator / step), 0.0f, 1.0f) : 1.0f;
    _lag = (1.0f - _blend) * std::max(step, 0.0f);

    const Scene& scene = engine.GetScene();
    std::span<const StepMotion::Move> moves = motion->Moves();
    for (size_t i = 0; i < moves.size(); ++i) {
        const StepMotion::Move& move = moves[i];
        const Object* object = scene.Resolve(move.object);
        if (move.cut || !object || !object->IsActiveInHierarchy() || !StillOnItsWay(move, *object)) {
            continue;
        }
        if (move.fromPosition == object->GetLocalPosition() &&
            move.fromRotation == object->GetLocalRotation()) {
            continue;
        }
        Insert(object).move = static_cast<int>(i);
    }
    for (const StepMotion::Follow& follow : motion->Follows()) {
        const Object* follower = scene.Resolve(follow.follower);
        const Object* leader = scene.Resolve(follow.leader);
        if (!follower || !leader || follower == leader || !(follow.weight > 0.0f)) {
            continue;
        }
        Entry& entry = Insert(follower);
        entry.leader = leader;
        entry.base = follow.base.IsNone() ? nullptr : scene.Resolve(follow.base);
        entry.weight = std::min(follow.weight, 1.0f);
    }
}

PoseSnapshot::Entry* PoseSnapshot::Find(const Object* object) const {
    const size_t mask = _table.size() - 1;
    for (size_t slot = Hash(object) & mask;; slot = (slot + 1) & mask) {
        int32_t index = _table[slot];
        if (index < 0) {
            return nullptr;
        }
        if (_entries[static_cast<size_t>(index)].object == object) {
            return &_entries[static_cast<size_t>(index)];
        }
    }
}

PoseSnapshot::Entry& PoseSnapshot::Insert(const Object* object) {
    if (Entry* found = Find(object)) {
        return *found;
    }
    if (2 * (_entries.size() + 1) > _table.size()) {
        // Past the reserve: a larger table, once.
        _table.assign(_table.size() * 2, -1);
        const size_t mask = _table.size() - 1;
        for (size_t i = 0; i < _entries.size(); ++i) {
            size_t slot = Hash(_entries[i].object) & mask;
            while (_table[slot] >= 0) {
                slot = (slot + 1) & mask;
            }
            _table[slot] = static_cast<int32_t>(i);
        }
    }
    const size_t mask = _table.size() - 1;
    size_t slot = Hash(object) & mask;
    while (_table[slot] >= 0) {
        slot = (slot + 1) & mask;
    }
    _table[slot] = static_cast<int32_t>(_entries.size());
    Entry& entry = _entries.emplace_back();
    entry.object = object;
    return entry;
}

const PoseSnapshot::Entry* PoseSnapshot::Nearest(const Object* object) const {
    for (const Object* walk = object; walk; walk = walk->GetParent()) {
        if (Entry* entry = Find(walk)) {
            Resolve(*entry);
            return entry;
        }
    }
    return nullptr;
}

Mat4 PoseSnapshot::CorrectionOf(const Object* object) const {
    if (_entries.empty() || !object) {
        return Mat4(1.0f);
    }
    const Entry* entry = Nearest(object);
    return entry && entry->state == State::Done ? entry->correction : Mat4(1.0f);
}

void PoseSnapshot::Resolve(Entry& entry) const {
    if (entry.state != State::Pending) {
        return; // done, or a follower whose leader follows it back: drawn as it stands
    }
    entry.state = State::Working;
    const Object& object = *entry.object;
    const Object* parent = object.GetParent();
    Mat4 inherited = CorrectionOf(parent);
    Mat4 correction = inherited;
    if (entry.move >= 0) {
        const StepMotion::Move& move = _engine->GetStepMotion()->Moves()[static_cast<size_t>(entry.move)];
        // From where it stands now (where the step left it, or nudged from there since) to the
        // pose between the two steps, about the object's own origin; its scale cancels out, so a
        // shrunk object turns as a full-size one would.
        const Vec3 now = object.GetLocalPosition();
        const Quat turnedNow = object.GetLocalRotation();
        Vec3 position = glm::mix(move.fromPosition, now, _blend);
        Quat rotation = glm::slerp(move.fromRotation, turnedNow, _blend);
        Mat4 shift = glm::translate(Mat4(1.0f), position) *
                     glm::mat4_cast(glm::normalize(rotation * glm::inverse(turnedNow))) *
                     glm::translate(Mat4(1.0f), -now);
        if (!parent) {
            correction = shift;
        } else if (std::abs(glm::determinant(glm::mat3(parent->GetLocalToWorld()))) > 1e-12f) {
            correction = inherited * parent->GetLocalToWorld() * shift * parent->GetWorldToLocal();
        }
    } else if (entry.leader) {
        Mat4 base = entry.base ? CorrectionOf(entry.base) : inherited;
        correction = BlendCorrections(base, CorrectionOf(entry.leader), entry.weight);
    }
    entry.correction = correction;
    entry.identity = IsIdentity(correction);
    entry.state = State::Done;
}

Mat4 PoseSnapshot::Correction(const Object& object) const {
    return CorrectionOf(&object);
}

Mat4 PoseSnapshot::LocalToWorld(const Object& object) const {
    if (_entries.empty()) {
        return object.GetLocalToWorld();
    }
    const Entry* entry = Nearest(&object);
    if (!entry || entry->state != State::Done || entry->identity) {
        return object.GetLocalToWorld();
    }
    return entry->correction * object.GetLocalToWorld();
}

Vec3 PoseSnapshot::Position(const Object& object) const {
    return Vec3(Correction(object) * Vec4(object.GetPosition(), 1.0f));
}

Quat PoseSnapshot::Rotation(const Object& object) const {
    Mat4 correction = Correction(object);
    if (IsIdentity(correction)) {
        return object.GetRotation();
    }
    return glm::normalize(glm::normalize(glm::quat_cast(glm::mat3(correction))) * object.GetRotation());
}

} // namespace Platform
