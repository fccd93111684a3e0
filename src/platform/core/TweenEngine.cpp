#include "platform/core/TweenEngine.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"

#include <cmath>

namespace Platform {

namespace {

// Below this many dead records, compaction outside Update is not worth a pass.
constexpr size_t CompactThreshold = 64;

// a (1 - t) + b t lands exactly on b at t = 1, which a + (b - a) t does not.
float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

// glm's constructor takes w first.
Quat LoadQuat(const float* v) {
    return Quat(v[3], v[0], v[1], v[2]);
}

void Store3(float* v, Vec3 value) {
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
}
void Store4(float* v, Vec4 value) {
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
    v[3] = value.w;
}
void StoreQuat(float* v, Quat value) {
    Store4(v, {value.x, value.y, value.z, value.w});
}

Vec3 Mix3(const float* a, const float* b, float t) {
    return {Mix(a[0], b[0], t), Mix(a[1], b[1], t), Mix(a[2], b[2], t)};
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    for (char byte : text) {
        count += IsContinuation(byte) ? 0 : 1;
    }
    return count;
}

// Bytes taken by the first `characters` UTF-8 characters.
size_t PrefixBytes(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i]) && seen++ == characters) {
            return i;
        }
    }
    return text.size();
}

} // namespace

TweenEngine::TweenEngine(const ObjectRegistry& registry) : _registry(&registry) {
}

void TweenEngine::Reserve(size_t count) {
    _records.reserve(count);
    _slots.reserve(count);
    _completions.reserve(count);
    _texts.reserve(count);
}

// Creation.

Tween TweenEngine::Make(Kind kind, ObjectRef owner, const void* key, void* target, float duration) {
    PLATFORM_ASSERT(!_accessing, "a tween getter or setter made a tween");
    PLATFORM_ASSERT(duration >= 0.0f && std::isfinite(duration),
                    "tween duration must be finite and not negative");
    if (_accessing) {
        return Tween(*this, TweenHandle{});
    }
    if (!_updating && _dead >= CompactThreshold && _dead * 2 >= _records.size()) {
        Compact();
    }
    uint32_t slot = AcquireSlot();
    Record& record = _records.emplace_back();
    record.kind = kind;
    record.owner = owner;
    record.key = key;
    record.target = target;
    record.ease = _defaultEase;
    record.slot = slot;
    if (duration > 0.0f) {
        record.rate = 1.0f / duration;
    } else {
        record.flags = Instant;
    }
    _slots[slot].link = static_cast<uint32_t>(_records.size() - 1);
    ++_active;
    return Tween(*this, TweenHandle{slot, _slots[slot].generation});
}

Tween TweenEngine::MakeTransform(Kind kind, Object& object, Vec4 to, float duration) {
    Tween tween = Make(kind, object.GetRef(), &object, &object, duration);
    if (Record* record = Find(tween.Handle())) {
        Store4(record->to, to);
    }
    return tween;
}

Tween TweenEngine::Move(Object& object, Vec3 to, float duration) {
    return MakeTransform(Kind::Position, object, Vec4(to, 0.0f), duration);
}

Tween TweenEngine::LocalMove(Object& object, Vec3 to, float duration) {
    return MakeTransform(Kind::LocalPosition, object, Vec4(to, 0.0f), duration);
}

Tween TweenEngine::Rotate(Object& object, Vec3 eulerDegrees, float duration) {
    return Rotate(object, EulerToQuat(eulerDegrees), duration);
}

Tween TweenEngine::Rotate(Object& object, Quat to, float duration) {
    Quat unit = glm::normalize(to);
    return MakeTransform(Kind::Rotation, object, Vec4(unit.x, unit.y, unit.z, unit.w), duration);
}

Tween TweenEngine::LocalRotate(Object& object, Vec3 eulerDegrees, float duration) {
    return LocalRotate(object, EulerToQuat(eulerDegrees), duration);
}

Tween TweenEngine::LocalRotate(Object& object, Quat to, float duration) {
    Quat unit = glm::normalize(to);
    return MakeTransform(Kind::LocalRotation, object, Vec4(unit.x, unit.y, unit.z, unit.w), duration);
}

Tween TweenEngine::Scale(Object& object, Vec3 to, float duration) {
    return MakeTransform(Kind::Scale, object, Vec4(to, 0.0f), duration);
}

Tween TweenEngine::Scale(Object& object, float uniform, float duration) {
    return Scale(object, Vec3(uniform), duration);
}

Tween TweenEngine::Jump(Object& object, Vec3 to, float power, int jumps, float duration) {
    PLATFORM_ASSERT(jumps >= 1, "a jump tween needs at least one jump");
    Tween tween = MakeTransform(Kind::Jump, object, Vec4(to, power), duration);
    if (Record* record = Find(tween.Handle())) {
        record->from[3] = static_cast<float>(jumps < 1 ? 1 : jumps);
    }
    return tween;
}

Tween TweenEngine::LocalJump(Object& object, Vec3 to, float power, int jumps, float duration) {
    Tween tween = Jump(object, to, power, jumps, duration);
    if (Record* record = Find(tween.Handle())) {
        record->kind = Kind::LocalJump;
    }
    return tween;
}

Tween TweenEngine::Float(ObjectRef owner, const void* key, float& field, float to, float duration) {
    Tween tween = Make(Kind::Field, owner, key, &field, duration);
    if (Record* record = Find(tween.Handle())) {
        record->to[0] = to;
    }
    return tween;
}

Tween TweenEngine::Float(Component& owner, float& field, float to, float duration) {
    return Float(owner.GetObjectRef(), &owner, field, to, duration);
}

Tween TweenEngine::Float(float& field, float to, float duration) {
    return Float(ObjectRef{}, &field, field, to, duration);
}

Tween TweenEngine::Float(ObjectRef owner, const void* key, FloatAccess access, float to, float duration) {
    PLATFORM_ASSERT(access.get != nullptr && access.set != nullptr,
                    "a float tween needs a getter and a setter");
    Tween tween = Make(Kind::FloatAccessor, owner, key, access.context, duration);
    if (Record* record = Find(tween.Handle())) {
        record->functions.value = {access.get, access.set};
        record->to[0] = to;
    }
    return tween;
}

Tween TweenEngine::Float(Component& owner, FloatAccess access, float to, float duration) {
    return Float(owner.GetObjectRef(), &owner, access, to, duration);
}

Tween TweenEngine::Channel(ObjectRef owner, const void* key, ChannelAccess access, Vec4 to, float duration) {
    PLATFORM_ASSERT(access.get != nullptr && access.set != nullptr,
                    "a channel tween needs a getter and a setter");
    Tween tween = Make(Kind::Channel, owner, key, access.context, duration);
    if (Record* record = Find(tween.Handle())) {
        record->functions.channel = {access.get, access.set};
        Store4(record->to, to);
    }
    return tween;
}

Tween TweenEngine::Channel(Component& owner, ChannelAccess access, Vec4 to, float duration) {
    return Channel(owner.GetObjectRef(), &owner, access, to, duration);
}

Tween TweenEngine::Text(ObjectRef owner, const void* key, TextAccess access, std::string_view to,
                        float duration) {
    PLATFORM_ASSERT(access.set != nullptr, "a text tween needs a setter");
    Tween tween = Make(Kind::Text, owner, key, access.context, duration);
    if (Record* record = Find(tween.Handle())) {
        record->functions.text = access.set;
        record->to[0] = static_cast<float>(CountCharacters(to));
        record->from[0] = -1.0f; // nothing written yet
        _texts[record->slot].assign(to);
    }
    return tween;
}

Tween TweenEngine::Text(Component& owner, TextAccess access, std::string_view to, float duration) {
    return Text(owner.GetObjectRef(), &owner, access, to, duration);
}

// The frame.

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
    PLATFORM_ASSERT(!_updating, "tween update re-entered from a completion");
    if (_updating) {
        return;
    }
    _updating = true;
    // Tweens made by completions land past `count` and wait for the next update.
    size_t count = _records.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Record& record = _records[i];
        if (record.kind == Kind::Dead) {
            --_dead;
            continue;
        }
        Outcome outcome = Advance(record, (record.flags & Unscaled) ? unscaledDeltaTime : deltaTime);
        if (outcome == Outcome::Running) {
            if (kept != i) {
                _records[kept] = record;
                _slots[record.slot].link = static_cast<uint32_t>(kept);
                record.kind = Kind::Dead; // the vacated place is never counted or visited again
            }
            ++kept;
            continue;
        }
        uint32_t slot = record.slot;
        record.kind = Kind::Dead;
        Callback completion = _completions[slot];
        ReleaseSlot(slot);
        if (outcome == Outcome::Finished && completion && _registry->IsAlive(completion.Owner())) {
            completion(); // may grow _records: `record` is not used past this point
        }
    }
    for (size_t i = count; i < _records.size(); ++i) {
        Record& record = _records[i];
        if (record.kind == Kind::Dead) {
            --_dead;
            continue;
        }
        if (kept != i) {
            _records[kept] = record;
            _slots[record.slot].link = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(kept), _records.end());
    _updating = false;
}

TweenEngine::Outcome TweenEngine::Advance(Record& record, float deltaTime) {
    if (!record.owner.IsNone() && !_registry->IsAlive(record.owner)) {
        return Outcome::Stale;
    }
    if (!(record.flags & Started)) {
        record.delay -= deltaTime;
        if (record.delay > 0.0f) {
            return Outcome::Running;
        }
        deltaTime = -record.delay; // the part of this frame after the delay ran out
        record.delay = 0.0f;
        record.flags |= Started;
        Capture(record);
    }
    float progress = record.progress + deltaTime * record.rate;
    if (progress >= 1.0f || (record.flags & Instant)) {
        if (EndPasses(record, progress)) {
            Apply(record, (record.flags & Backward) ? 0.0f : 1.0f);
            return Outcome::Finished;
        }
    }
    record.progress = progress;
    Apply(record, Evaluate(record.ease, (record.flags & Backward) ? 1.0f - progress : progress));
    return Outcome::Running;
}

bool TweenEngine::EndPasses(Record& record, float& progress) {
    bool yoyo = (record.flags & Yoyo) != 0;
    auto finish = [&] {
        // The last pass runs backwards when an odd number of passes follow the current one.
        if (yoyo && ((record.passesLeft - 1) & 1)) {
            record.flags ^= Backward;
        }
        return true;
    };
    if (record.flags & Instant) {
        if (record.passesLeft >= 0) {
            return finish();
        }
        progress = 1.0f; // a zero-length pass forever: hold its end
        return false;
    }
    float whole = std::floor(progress);
    if (record.passesLeft >= 0 && whole >= static_cast<float>(record.passesLeft)) {
        return finish();
    }
    if (record.passesLeft >= 0) {
        record.passesLeft -= static_cast<int32_t>(whole);
    }
    progress -= whole;
    if (yoyo && std::fmod(whole, 2.0f) != 0.0f) {
        record.flags ^= Backward;
    }
    return false;
}

void TweenEngine::Capture(Record& record) {
    auto* object = static_cast<Object*>(record.target);
    switch (record.kind) {
    case Kind::Field:
        record.from[0] = *static_cast<float*>(record.target);
        break;
    case Kind::FloatAccessor:
        _accessing = true;
        record.from[0] = record.functions.value.get(record.target);
        _accessing = false;
        break;
    case Kind::Channel:
        _accessing = true;
        Store4(record.from, record.functions.channel.get(record.target));
        _accessing = false;
        break;
    case Kind::Position:
    case Kind::Jump:
        Store3(record.from, object->GetPosition());
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        Store3(record.from, object->GetLocalPosition());
        break;
    case Kind::Rotation:
    case Kind::LocalRotation: {
        Quat from = record.kind == Kind::Rotation ? object->GetRotation() : object->GetLocalRotation();
        // q and -q are the same rotation; pick the target on the near side for the short way.
        if (glm::dot(from, LoadQuat(record.to)) < 0.0f) {
            StoreQuat(record.to, -LoadQuat(record.to));
        }
        StoreQuat(record.from, from);
        break;
    }
    case Kind::Scale:
        Store3(record.from, object->GetLocalScale());
        break;
    case Kind::Text:
    case Kind::Dead:
        break;
    }
}

void TweenEngine::Apply(Record& record, float eased) {
    auto* object = static_cast<Object*>(record.target);
    switch (record.kind) {
    case Kind::Field:
        *static_cast<float*>(record.target) = Mix(record.from[0], record.to[0], eased);
        break;
    case Kind::FloatAccessor:
        _accessing = true;
        record.functions.value.set(record.target, Mix(record.from[0], record.to[0], eased));
        _accessing = false;
        break;
    case Kind::Channel: {
        Vec4 value(Mix(record.from[0], record.to[0], eased), Mix(record.from[1], record.to[1], eased),
                   Mix(record.from[2], record.to[2], eased), Mix(record.from[3], record.to[3], eased));
        _accessing = true;
        record.functions.channel.set(record.target, value);
        _accessing = false;
        break;
    }
    case Kind::Text:
        ApplyText(record, eased);
        break;
    case Kind::Position:
        object->SetPosition(Mix3(record.from, record.to, eased));
        break;
    case Kind::LocalPosition:
        object->SetLocalPosition(Mix3(record.from, record.to, eased));
        break;
    case Kind::Rotation:
    case Kind::LocalRotation: {
        Quat from = LoadQuat(record.from);
        Quat to = LoadQuat(record.to);
        Quat value = eased == 0.0f ? from : (eased == 1.0f ? to : glm::slerp(from, to, eased));
        if (record.kind == Kind::Rotation) {
            object->SetRotation(value);
        } else {
            object->SetLocalRotation(value);
        }
        break;
    }
    case Kind::Scale:
        object->SetLocalScale(Mix3(record.from, record.to, eased));
        break;
    case Kind::Jump:
    case Kind::LocalJump: {
        // Each jump is a parabola over its share of the eased progress, so the path is the same
        // whatever the ease and only the speed along it changes.
        float phase = eased * record.from[3];
        phase -= std::floor(phase);
        Vec3 value = Mix3(record.from, record.to, eased);
        value.y += record.to[3] * 4.0f * phase * (1.0f - phase);
        if (record.kind == Kind::Jump) {
            object->SetPosition(value);
        } else {
            object->SetLocalPosition(value);
        }
        break;
    }
    case Kind::Dead:
        break;
    }
}

void TweenEngine::ApplyText(Record& record, float eased) {
    float total = record.to[0];
    float shown = std::round(Clamp01(eased) * total);
    if (shown == record.from[0]) {
        return;
    }
    record.from[0] = shown;
    const std::string& text = _texts[record.slot];
    std::string_view prefix(text.data(), PrefixBytes(text, static_cast<size_t>(shown)));
    _accessing = true;
    record.functions.text(record.target, prefix);
    _accessing = false;
}

// Kills and queries.

TweenEngine::Record* TweenEngine::Find(TweenHandle handle) {
    if (!IsPlaying(handle)) {
        return nullptr;
    }
    return &_records[_slots[handle.index].link];
}

bool TweenEngine::IsPlaying(TweenHandle handle) const {
    return handle.index < _slots.size() && _slots[handle.index].generation == handle.generation;
}

void TweenEngine::Kill(TweenHandle handle) {
    PLATFORM_ASSERT(!_accessing, "a tween getter or setter killed a tween");
    if (_accessing || !IsPlaying(handle)) {
        return;
    }
    KillRecord(_slots[handle.index].link);
}

int TweenEngine::KillByKey(const void* key) {
    PLATFORM_ASSERT(!_accessing, "a tween getter or setter killed a tween");
    if (_accessing || key == nullptr) {
        return 0;
    }
    int killed = 0;
    // Backwards, so that a record dropped from the end does not shift the ones still to visit.
    for (size_t i = _records.size(); i-- > 0;) {
        if (_records[i].kind != Kind::Dead && _records[i].key == key) {
            KillRecord(i);
            ++killed;
        }
    }
    return killed;
}

void TweenEngine::KillAll() {
    PLATFORM_ASSERT(!_accessing, "a tween getter or setter killed a tween");
    if (_accessing) {
        return;
    }
    if (_updating) {
        for (size_t i = 0; i < _records.size(); ++i) {
            if (_records[i].kind != Kind::Dead) {
                KillRecord(i);
            }
        }
        return;
    }
    for (const Record& record : _records) {
        if (record.kind != Kind::Dead) {
            ReleaseSlot(record.slot);
        }
    }
    _records.clear();
    _dead = 0;
}

void TweenEngine::KillRecord(size_t index) {
    Record& record = _records[index];
    record.kind = Kind::Dead;
    ReleaseSlot(record.slot);
    if (!_updating && index + 1 == _records.size()) {
        _records.pop_back();
    } else {
        ++_dead;
    }
}

// Storage.

uint32_t TweenEngine::AcquireSlot() {
    if (_freeSlot != TweenHandle::NoIndex) {
        uint32_t slot = _freeSlot;
        _freeSlot = _slots[slot].link;
        return slot;
    }
    _slots.emplace_back();
    _completions.emplace_back();
    _texts.emplace_back();
    return static_cast<uint32_t>(_slots.size() - 1);
}

void TweenEngine::ReleaseSlot(uint32_t slot) {
    Slot& entry = _slots[slot];
    // Generation 0 belongs to none handles; skip it on wrap-around.
    entry.generation = entry.generation + 1 == 0 ? 1 : entry.generation + 1;
    entry.link = _freeSlot;
    _freeSlot = slot;
    _completions[slot] = Callback{};
    --_active;
}

void TweenEngine::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _records.size(); ++i) {
        if (_records[i].kind == Kind::Dead) {
            continue;
        }
        if (kept != i) {
            _records[kept] = _records[i];
            _slots[_records[kept].slot].link = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(kept), _records.end());
    _dead = 0;
}

} // namespace Platform
