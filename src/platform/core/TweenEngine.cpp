/*
 * Stores tweens in three parallel arrays, _timing, _values and _extras, and advances them each
 * frame. Creation goes through Make, which appends a record and ties it to a slot; a handle names
 * slot and generation, and the slot's link finds the record wherever packing has put it. Update
 * advances records, writes values through Apply, packs the survivors to the front and runs
 * completions. A killed record is marked Dead and its place is reclaimed later, or at once if it
 * is last and no update is running. While _accessing is set, making and killing are refused.
 */
#include "platform/core/TweenEngine.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Below this many dead records, compaction outside Update is not worth a pass.
constexpr size_t CompactThreshold = 64;
// A pass that lands within this much of its end has ended: sixty frames of 1/60 s add up to a hair
// under one second in floats, and a one-second tween should still end on the sixtieth.
constexpr float PassEndTolerance = 1e-5f;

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

// UTF-8 continuation bytes have the top bits 10. In the two-byte character C3 A9, C3 masks to C0
// and starts a character, while A9 masks to 80 and continues it.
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
        // Stops at the first byte of the character after the wanted ones, so a character is never
        // cut. For C3 A9 21 and one character it returns 2; asking for more characters than there
        // are gives the whole length.
        if (!IsContinuation(text[i]) && seen++ == characters) {
            return i;
        }
    }
    return text.size();
}

} // namespace

// Keeps only a pointer, so the registry must outlive the engine.
TweenEngine::TweenEngine(const ObjectRegistry& registry) : _registry(&registry) {
}

// Makes room for count records and slots, so creation up to that number does not reallocate these
// arrays. Strings for text tweens are not covered.
void TweenEngine::Reserve(size_t count) {
    _timing.reserve(count);
    _values.reserve(count);
    _extras.reserve(count);
    _slots.reserve(count);
    _completions.reserve(count);
}

// Creation.

size_t TweenEngine::Make(Kind kind, ObjectRef owner, const void* key, void* target, float duration) {
    PLATFORM_ASSERT(!_accessing, "a tween getter or setter made a tween");
    PLATFORM_ASSERT(duration >= 0.0f && std::isfinite(duration),
                    "tween duration must be finite and not negative");
    // Refused because Capture and Apply hold references into the arrays while a getter or setter
    // runs, and appending could reallocate them.
    if (_accessing) {
        return NotFound;
    }
    // Not during an update, whose loop indices would go wrong if records moved. With 64 dead, 128
    // records are compacted but 200 are not, so a pass drops at least half of what it walks.
    if (!_updating && _dead >= CompactThreshold && _dead * 2 >= _timing.size()) {
        Compact();
    }
    uint32_t slot = AcquireSlot();
    size_t record = _timing.size();
    Timing& timing = _timing.emplace_back();
    timing.kind = kind;
    timing.ease = _defaultEase;
    if (duration > 0.0f) {
        // Passes per second: 0.4 s gives 2.5, so a step of 0.1 s advances the tween by a quarter
        // of a pass. A zero duration has no rate and is marked Instant instead.
        timing.rate = 1.0f / duration;
    } else {
        timing.flags = Instant;
    }
    Values& values = _values.emplace_back();
    values.target = target;
    values.owner = owner;
    Extra& extra = _extras.emplace_back();
    extra.key = key;
    extra.slot = slot;
    // From here on the slot leads to the record; MoveRecord must update this link whenever the
    // record changes place.
    _slots[slot].link = static_cast<uint32_t>(record);
    ++_active;
    return record;
}

// A refused tween gets a default handle, so the caller can still chain settings without a check.
Tween TweenEngine::HandleOf(size_t record) {
    if (record == NotFound) {
        return Tween(*this, TweenHandle{});
    }
    uint32_t slot = _extras[record].slot;
    return Tween(*this, TweenHandle{slot, _slots[slot].generation});
}

// The object serves as owner, key and target at once: the tween goes stale with the object, and
// KillByKey with the object's address ends its transform tweens.
Tween TweenEngine::MakeTransform(Kind kind, Object& object, Vec4 to, float duration) {
    size_t record = Make(kind, object.GetRef(), &object, &object, duration);
    if (record != NotFound) {
        Store4(_values[record].to, to);
    }
    return HandleOf(record);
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
    // slerp expects unit quaternions, so the target is normalised once here rather than in each
    // frame.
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

// The spare fourth components carry the jump's settings: to[3] the height, from[3] the number of
// jumps. Capture writes only three components of from for this kind, so the number survives the
// start.
Tween TweenEngine::Jump(Object& object, Vec3 to, float power, int jumps, float duration) {
    PLATFORM_ASSERT(jumps >= 1, "a jump tween needs at least one jump");
    Tween tween = MakeTransform(Kind::Jump, object, Vec4(to, power), duration);
    size_t record = Find(tween.Handle());
    if (record != NotFound) {
        _values[record].from[3] = static_cast<float>(jumps < 1 ? 1 : jumps);
    }
    return tween;
}

Tween TweenEngine::LocalJump(Object& object, Vec3 to, float power, int jumps, float duration) {
    Tween tween = Jump(object, to, power, jumps, duration);
    size_t record = Find(tween.Handle());
    if (record != NotFound) {
        // Changing the kind afterwards is enough, because the start position is not read before
        // the tween's first update.
        _timing[record].kind = Kind::LocalJump;
    }
    return tween;
}

// Keeps the address of field and writes through it. The field must stay valid while the owner is
// alive; with a none owner no such check is made, so it must outlast the tween.
Tween TweenEngine::Float(ObjectRef owner, const void* key, float& field, float to, float duration) {
    size_t record = Make(Kind::Field, owner, key, &field, duration);
    if (record != NotFound) {
        _values[record].to[0] = to;
    }
    return HandleOf(record);
}

// The component's address is the key and its object is the owner, so KillByKey with the component
// ends this tween and the object's end makes it stale.
Tween TweenEngine::Float(Component& owner, float& field, float to, float duration) {
    return Float(owner.GetObjectRef(), &owner, field, to, duration);
}

Tween TweenEngine::Float(ObjectRef owner, const void* key, FloatAccess access, float to, float duration) {
    PLATFORM_ASSERT(access.get != nullptr && access.set != nullptr,
                    "a float tween needs a getter and a setter");
    size_t record = Make(Kind::FloatAccessor, owner, key, access.context, duration);
    if (record != NotFound) {
        // The context travels as the record's target and the two functions sit in _extras, which
        // keeps them out of the arrays the common path of Update reads.
        _extras[record].functions.value = {access.get, access.set};
        _values[record].to[0] = to;
    }
    return HandleOf(record);
}

Tween TweenEngine::Float(Component& owner, FloatAccess access, float to, float duration) {
    return Float(owner.GetObjectRef(), &owner, access, to, duration);
}

Tween TweenEngine::Channel(ObjectRef owner, const void* key, ChannelAccess access, Vec4 to, float duration) {
    PLATFORM_ASSERT(access.get != nullptr && access.set != nullptr,
                    "a channel tween needs a getter and a setter");
    size_t record = Make(Kind::Channel, owner, key, access.context, duration);
    if (record != NotFound) {
        _extras[record].functions.channel = {access.get, access.set};
        Store4(_values[record].to, to);
    }
    return HandleOf(record);
}

Tween TweenEngine::Channel(Component& owner, ChannelAccess access, Vec4 to, float duration) {
    return Channel(owner.GetObjectRef(), &owner, access, to, duration);
}

// Copies the text into a pooled string, so the caller's view need not outlive the call. The tween
// runs over the number of characters, not bytes.
Tween TweenEngine::Text(ObjectRef owner, const void* key, TextAccess access, std::string_view to,
                        float duration) {
    PLATFORM_ASSERT(access.set != nullptr, "a text tween needs a setter");
    size_t record = Make(Kind::Text, owner, key, access.context, duration);
    if (record != NotFound) {
        uint32_t text;
        if (_freeTexts.empty()) {
            text = static_cast<uint32_t>(_texts.size());
            _texts.emplace_back();
            // Room for every string to be free at once, so Retire can hand one back without
            // allocating.
            _freeTexts.reserve(_texts.size());
        } else {
            text = _freeTexts.back();
            _freeTexts.pop_back();
        }
        _texts[text].assign(to);
        _extras[record].functions.text = {access.set, text};
        _values[record].to[0] = static_cast<float>(CountCharacters(to));
        // No rounded count equals -1, so the first ApplyText calls the setter even when it shows
        // zero characters.
        _values[record].from[0] = -1.0f; // nothing written yet
    }
    return HandleOf(record);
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
    size_t count = _timing.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (_timing[i].kind == Kind::Dead) {
            // KillRecord counted this place in _dead. It is given up here, so the count goes down
            // with it.
            --_dead;
            continue;
        }
        Timing& timing = _timing[i];
        float step = (timing.flags & Unscaled) ? unscaledDeltaTime : deltaTime;
        // The common case in line: started, inside its pass, owner alive.
        if ((timing.flags & (Started | Instant)) == Started) {
            const Values& values = _values[i];
            float progress = timing.time + step * timing.rate;
            // If this test fails, nothing has been written yet, and Advance below repeats the step
            // from the same starting time.
            if (progress < 1.0f - PassEndTolerance &&
                (values.owner.IsNone() || _registry->IsAlive(values.owner))) {
                timing.time = progress;
                float eased = Evaluate(timing.ease, (timing.flags & Backward) ? 1.0f - progress : progress);
                if (timing.kind == Kind::Field) {
                    *static_cast<float*>(values.target) = Mix(values.from[0], values.to[0], eased);
                } else {
                    Apply(i, eased);
                }
                if (kept != i) {
                    // Done after the value is written, since Apply still addresses the record by
                    // its old index.
                    MoveRecord(i, kept);
                }
                ++kept;
                continue;
            }
        }
        Outcome outcome = Advance(i, step);
        if (outcome == Outcome::Running) {
            if (kept != i) {
                MoveRecord(i, kept);
            }
            ++kept;
            continue;
        }
        // Copied first, because Retire releases the slot and clears its callback. Retiring before
        // the call also means that the completion sees its own tween as ended and may make a new
        // one in its place.
        Callback completion = _completions[_extras[i].slot];
        Retire(i);
        // A stale tween ends without its callback. The callback's own owner is checked separately,
        // as it may be another object than the one the tween moves.
        if (outcome == Outcome::Finished && completion && _registry->IsAlive(completion.Owner())) {
            completion(); // may grow the arrays: no reference into them is held across this call
        }
    }
    // Records appended by completions are packed behind the survivors without being advanced. Some
    // may already have been killed by a later completion.
    for (size_t i = count; i < _timing.size(); ++i) {
        if (_timing[i].kind == Kind::Dead) {
            --_dead;
            continue;
        }
        if (kept != i) {
            MoveRecord(i, kept);
        }
        ++kept;
    }
    Truncate(kept);
    _updating = false;
}

// Moves one record by one step through the cases that Update does not handle in line: dead owner,
// delay, start, end of a pass and zero duration. A dead owner is detected before anything touches
// the target.
TweenEngine::Outcome TweenEngine::Advance(size_t record, float deltaTime) {
    Timing& timing = _timing[record];
    ObjectRef owner = _values[record].owner;
    if (!owner.IsNone() && !_registry->IsAlive(owner)) {
        return Outcome::Stale;
    }
    if (!(timing.flags & Started)) {
        // Delay 0.5 with steps of 0.3 leaves 0.2, then -0.1: the tween starts in the second step
        // with 0.1 s already used, so delays do not round up to whole frames.
        timing.time -= deltaTime;
        if (timing.time > 0.0f) {
            return Outcome::Running;
        }
        deltaTime = -timing.time; // the part of this frame after the delay ran out
        timing.time = 0.0f;
        timing.flags |= Started;
        // The start value is read now and not at creation, so changes made to the target during
        // the delay are taken into account.
        Capture(record);
    }
    float progress = timing.time + deltaTime * timing.rate;
    if (progress >= 1.0f - PassEndTolerance || (timing.flags & Instant)) {
        if (EndPasses(timing, progress)) {
            // The ease is bypassed at the end, so the final value is exactly the target, or the
            // start value if the last pass ran backwards.
            Apply(record, (timing.flags & Backward) ? 0.0f : 1.0f);
            return Outcome::Finished;
        }
    }
    timing.time = progress;
    // A backward pass feeds the ease with the mirrored progress, so the way back retraces the way
    // there.
    Apply(record, Evaluate(timing.ease, (timing.flags & Backward) ? 1.0f - progress : progress));
    return Outcome::Running;
}

// Books the passes completed by this step. Returns true when the tween is over; otherwise it
// leaves in progress the part of the current pass already done.
bool TweenEngine::EndPasses(Timing& timing, float& progress) {
    bool yoyo = (timing.flags & Yoyo) != 0;
    auto finish = [&] {
        // The last pass runs backwards when an odd number of passes follow the current one.
        if (yoyo && ((timing.passesLeft - 1) & 1)) {
            timing.flags ^= Backward;
        }
        return true;
    };
    if (timing.flags & Instant) {
        if (timing.passesLeft >= 0) {
            return finish();
        }
        progress = 1.0f; // a zero-length pass forever: hold its end
        return false;
    }
    // A long step may complete several passes: progress 2.25 with 5 left leaves 3 passes and 0.25.
    // The tolerance counts 0.999995 as one pass, and the max below turns the tiny negative
    // remainder into 0.
    float whole = std::floor(progress + PassEndTolerance);
    if (timing.passesLeft >= 0 && whole >= static_cast<float>(timing.passesLeft)) {
        return finish();
    }
    if (timing.passesLeft >= 0) {
        timing.passesLeft -= static_cast<int32_t>(whole);
    }
    progress = std::max(0.0f, progress - whole);
    bool odd = std::floor(whole * 0.5f) * 2.0f != whole; // exact for whole numbers, and no libm call
    // Two passes cancel out, so only an odd number changes direction.
    if (yoyo && odd) {
        timing.flags ^= Backward;
    }
    return false;
}

void TweenEngine::Capture(size_t record) {
    Values& values = _values[record];
    const Extra& extra = _extras[record];
    auto* object = static_cast<Object*>(values.target);
    Kind kind = _timing[record].kind;
    switch (kind) {
    case Kind::Field:
        values.from[0] = *static_cast<float*>(values.target);
        break;
    case Kind::FloatAccessor:
        // Set around the foreign call so that Make and the kill functions refuse to run while
        // references into the arrays are held.
        _accessing = true;
        values.from[0] = extra.functions.value.get(values.target);
        _accessing = false;
        break;
    case Kind::Channel:
        _accessing = true;
        Store4(values.from, extra.functions.channel.get(values.target));
        _accessing = false;
        break;
    case Kind::Position:
    case Kind::Jump:
        Store3(values.from, object->GetPosition());
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        Store3(values.from, object->GetLocalPosition());
        break;
    case Kind::Rotation:
    case Kind::LocalRotation:
        // glm::slerp picks the near one of q and -q, so the turn takes the short way.
        StoreQuat(values.from, kind == Kind::Rotation ? object->GetRotation() : object->GetLocalRotation());
        break;
    case Kind::Scale:
        Store3(values.from, object->GetLocalScale());
        break;
    // Text has no start value to read; from[0] already holds the number of characters last shown.
    case Kind::Text:
    case Kind::Dead:
        break;
    }
}

void TweenEngine::Apply(size_t record, float eased) {
    const Values& values = _values[record];
    const Extra& extra = _extras[record];
    auto* object = static_cast<Object*>(values.target);
    Kind kind = _timing[record].kind;
    switch (kind) {
    case Kind::Field:
        *static_cast<float*>(values.target) = Mix(values.from[0], values.to[0], eased);
        break;
    case Kind::FloatAccessor:
        _accessing = true;
        extra.functions.value.set(values.target, Mix(values.from[0], values.to[0], eased));
        _accessing = false;
        break;
    case Kind::Channel: {
        Vec4 value(Mix(values.from[0], values.to[0], eased), Mix(values.from[1], values.to[1], eased),
                   Mix(values.from[2], values.to[2], eased), Mix(values.from[3], values.to[3], eased));
        _accessing = true;
        extra.functions.channel.set(values.target, value);
        _accessing = false;
        break;
    }
    case Kind::Text:
        ApplyText(record, eased);
        break;
    case Kind::Position:
        object->SetPosition(Mix3(values.from, values.to, eased));
        break;
    case Kind::LocalPosition:
        object->SetLocalPosition(Mix3(values.from, values.to, eased));
        break;
    case Kind::Rotation:
    case Kind::LocalRotation: {
        Quat from = LoadQuat(values.from);
        Quat to = LoadQuat(values.to);
        // The ends are returned as stored, because slerp may round them or give the same rotation
        // with the opposite sign.
        Quat value = eased == 0.0f ? from : (eased == 1.0f ? to : glm::slerp(from, to, eased));
        if (kind == Kind::Rotation) {
            object->SetRotation(value);
        } else {
            object->SetLocalRotation(value);
        }
        break;
    }
    case Kind::Scale:
        object->SetLocalScale(Mix3(values.from, values.to, eased));
        break;
    case Kind::Jump:
    case Kind::LocalJump: {
        // Each jump is a parabola over its share of the eased progress, so the path is the same
        // whatever the ease and only the speed along it changes.
        float phase = eased * values.from[3];
        phase -= std::floor(phase);
        Vec3 value = Mix3(values.from, values.to, eased);
        value.y += values.to[3] * 4.0f * phase * (1.0f - phase);
        if (kind == Kind::Jump) {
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

void TweenEngine::ApplyText(size_t record, float eased) {
    Values& values = _values[record];
    const Extra& extra = _extras[record];
    float total = values.to[0];
    // Clamped, since an ease may overshoot 0..1 and a negative count would not convert to size_t.
    // Ten characters at eased 0.26 show 3.
    float shown = std::round(Clamp01(eased) * total);
    // The setter is called only when the count changes, so frames that show the same text cost no
    // update of the receiver.
    if (shown == values.from[0]) {
        return;
    }
    values.from[0] = shown;
    const std::string& text = _texts[extra.functions.text.text];
    std::string_view prefix(text.data(), PrefixBytes(text, static_cast<size_t>(shown)));
    _accessing = true;
    extra.functions.text.set(values.target, prefix);
    _accessing = false;
}

// Kills and queries.

size_t TweenEngine::Find(TweenHandle handle) const {
    return IsPlaying(handle) ? _slots[handle.index].link : NotFound;
}

// Releasing a slot changes its generation, so old handles stop matching even after the slot has
// been given to another tween.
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
    // A null key matches nothing, so tweens made with one can be ended only by handle, by owner or
    // by KillAll.
    if (_accessing || key == nullptr) {
        return 0;
    }
    int killed = 0;
    // Backwards, so that a record dropped from the end does not shift the ones still to visit.
    for (size_t i = _timing.size(); i-- > 0;) {
        if (_timing[i].kind != Kind::Dead && _extras[i].key == key) {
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
    // During an update the arrays must keep their length, because Update still walks up to its
    // count. The records are only marked, and the running or the next update drops them.
    if (_updating) {
        for (size_t i = 0; i < _timing.size(); ++i) {
            if (_timing[i].kind != Kind::Dead) {
                KillRecord(i);
            }
        }
        return;
    }
    // Each slot is retired before the arrays are emptied, so that outstanding handles turn stale
    // and strings return to the pool.
    for (size_t i = 0; i < _timing.size(); ++i) {
        if (_timing[i].kind != Kind::Dead) {
            Retire(i);
        }
    }
    Truncate(0);
    _dead = 0;
}

void TweenEngine::KillRecord(size_t record) {
    Retire(record);
    // Dropping the last record at once keeps a tween that is made and killed over and over from
    // piling up dead records. Elsewhere the place stays and is counted for Update or Compact to
    // reclaim.
    if (!_updating && record + 1 == _timing.size()) {
        Truncate(record);
    } else {
        ++_dead;
    }
}

// Storage.

void TweenEngine::Retire(size_t record) {
    Timing& timing = _timing[record];
    if (timing.kind == Kind::Text) {
        _freeTexts.push_back(_extras[record].functions.text.text);
    }
    timing.kind = Kind::Dead;
    ReleaseSlot(_extras[record].slot);
}

// Must not be called with from equal to to, since the last line would kill the record it has just
// kept; callers test for that.
void TweenEngine::MoveRecord(size_t from, size_t to) {
    _timing[to] = _timing[from];
    _values[to] = _values[from];
    _extras[to] = _extras[from];
    // Reads the slot from the copied record, so it has to follow the copy of _extras.
    _slots[_extras[to].slot].link = static_cast<uint32_t>(to);
    _timing[from].kind = Kind::Dead; // the vacated place is never counted or visited again
}

void TweenEngine::Truncate(size_t count) {
    _timing.resize(count);
    _values.resize(count);
    _extras.resize(count);
}

uint32_t TweenEngine::AcquireSlot() {
    // A slot's link has two uses: the record's index while in use, the next free slot while free.
    // The slot freed last is taken first.
    if (_freeSlot != TweenHandle::NoIndex) {
        uint32_t slot = _freeSlot;
        _freeSlot = _slots[slot].link;
        return slot;
    }
    // Both arrays grow together, so one index serves slot and completion alike.
    _slots.emplace_back();
    _completions.emplace_back();
    return static_cast<uint32_t>(_slots.size() - 1);
}

void TweenEngine::ReleaseSlot(uint32_t slot) {
    Slot& entry = _slots[slot];
    // Generation 0 belongs to none handles; skip it on wrap-around.
    entry.generation = entry.generation + 1 == 0 ? 1 : entry.generation + 1;
    entry.link = _freeSlot;
    _freeSlot = slot;
    // Emptied so that the next tween in this slot does not inherit the callback.
    _completions[slot] = Callback{};
    --_active;
}

// Closes the gaps in order, so the remaining tweens keep their update order. Indices change, but
// handles stay valid through the slot links.
void TweenEngine::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _timing.size(); ++i) {
        if (_timing[i].kind == Kind::Dead) {
            continue;
        }
        if (kept != i) {
            MoveRecord(i, kept);
        }
        ++kept;
    }
    Truncate(kept);
    _dead = 0;
}

} // namespace Platform
