#pragma once
// Tweens of transforms, floats, channels of up to four floats and text, advanced once a frame by
// the engine. Each tween has an owner object (it dies silently when that object goes stale) and a
// kill key (the Object* for transform tweens, otherwise the key it was given, usually a component).
//
// Storage: slots with generation counts and an intrusive free list name the tweens; the running
// ones sit in dense arrays in creation order, so a later tween of the same value wins. Nothing is
// allocated once the arrays have grown to the game's load. Completions may make and kill tweens
// during Update: records are only marked dead there and compacted as the pass goes by.

#include "platform/core/Callback.h"
#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Tween.h"
#include "platform/core/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Component;
class Object;
class ObjectRegistry;

class TweenEngine {
public:
    // Accessors of a value that is not a plain field. Getters are read when the tween starts,
    // setters every update; neither may make or kill tweens.
    struct FloatAccess {
        float (*get)(void* context) = nullptr;
        void (*set)(void* context, float value) = nullptr;
        void* context = nullptr;
    };
    // Colour, alpha, anchored position, field of view, volume: lanes a module does not use are
    // interpolated all the same, and its setter ignores them.
    struct ChannelAccess {
        Vec4 (*get)(void* context) = nullptr;
        void (*set)(void* context, Vec4 value) = nullptr;
        void* context = nullptr;
    };
    struct TextAccess {
        void (*set)(void* context, std::string_view text) = nullptr;
        void* context = nullptr;
    };

    explicit TweenEngine(const ObjectRegistry& registry);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Transforms; the object is both owner and kill key.
    Tween Move(Object& object, Vec3 to, float duration);
    Tween LocalMove(Object& object, Vec3 to, float duration);
    // Shortest way from the rotation at the start; Euler angles in degrees.
    Tween Rotate(Object& object, Vec3 eulerDegrees, float duration);
    Tween Rotate(Object& object, Quat to, float duration);
    Tween LocalRotate(Object& object, Vec3 eulerDegrees, float duration);
    Tween LocalRotate(Object& object, Quat to, float duration);
    // Local scale.
    Tween Scale(Object& object, Vec3 to, float duration);
    Tween Scale(Object& object, float uniform, float duration);
    // Straight to `to` with `jumps` arcs of height `power` above that line, landing on `to`.
    Tween Jump(Object& object, Vec3 to, float power, int jumps, float duration);
    Tween LocalJump(Object& object, Vec3 to, float power, int jumps, float duration);

    // Floats and channels. The Component overloads use the component's object as owner and the
    // component's address as key. A none owner is never stale: only for values that outlive
    // every scene.
    Tween Float(ObjectRef owner, const void* key, float& field, float to, float duration);
    Tween Float(Component& owner, float& field, float to, float duration);
    Tween Float(ObjectRef owner, const void* key, FloatAccess access, float to, float duration);
    Tween Float(Component& owner, FloatAccess access, float to, float duration);
    Tween Channel(ObjectRef owner, const void* key, ChannelAccess access, Vec4 to, float duration);
    Tween Channel(Component& owner, ChannelAccess access, Vec4 to, float duration);
    // Writes `to` in over the duration: a prefix growing with the eased progress, whole UTF-8
    // characters at a time.
    Tween Text(ObjectRef owner, const void* key, TextAccess access, std::string_view to, float duration);
    Tween Text(Component& owner, TextAccess access, std::string_view to, float duration);

    // Advances every tween made before this call: scaled time, or real time for unscaled tweens.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Stops where it is, without completion. Harmless on a finished, killed or none handle.
    void Kill(TweenHandle handle);
    // Kills every running tween with this key; returns how many.
    int KillByKey(const void* key);
    void KillAll();
    // From creation, delay included, until completion or kill.
    bool IsPlaying(TweenHandle handle) const;
    size_t ActiveCount() const { return _active; }

    // The ease of tweens made from now on that name none.
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }

    // Grows the storage for this many tweens at once, so play does not allocate.
    void Reserve(size_t count);

private:
    friend class Tween;

    enum class Kind : uint8_t {
        Dead,
        Field,
        FloatAccessor,
        Channel,
        Text,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Scale,
        Jump,
        LocalJump,
    };
    enum Flag : uint8_t {
        Started = 1 << 0,  // past its delay, start value captured
        Unscaled = 1 << 1, // real time
        Instant = 1 << 2,  // zero duration: every pass ends at once
        Yoyo = 1 << 3,
        Backward = 1 << 4, // in a yo-yo's return pass
    };
    enum class Outcome : uint8_t { Running, Finished, Stale };

    struct FloatFunctions {
        float (*get)(void*);
        void (*set)(void*, float);
    };
    struct ChannelFunctions {
        Vec4 (*get)(void*);
        void (*set)(void*, Vec4);
    };
    struct TextFunctions {
        void (*set)(void*, std::string_view);
        uint32_t text; // index into _texts
    };
    union Functions {
        FloatFunctions value;
        ChannelFunctions channel;
        TextFunctions text;
    };

    // A running tween is one entry at the same index in each of three dense arrays, split by how
    // often an update touches them: timing is read and written, values only read, extras rarely.
    struct Timing {
        float time = 0.0f; // seconds of delay left before the start, then progress through the pass, 0..1
        float rate = 0.0f; // passes per second
        int32_t passesLeft = 1; // the current one included; negative forever
        Kind kind = Kind::Dead;
        Ease ease = Ease::Linear;
        uint8_t flags = 0;
    };
    struct Values {
        // A float in [0], Vec3 in [0..2], Vec4 and Quat (x, y, z, w) in all four; a jump keeps its
        // power in to[3] and its count in from[3]; a text its length in characters in to[0] and the
        // characters last written in from[0].
        float from[4] = {};
        float to[4] = {};
        void* target = nullptr; // Object*, float* or an accessor's context
        ObjectRef owner;
    };
    struct Extra {
        const void* key = nullptr;
        Functions functions = {};
        uint32_t slot = 0;
    };
    struct Slot {
        uint32_t generation = 1;
        uint32_t link = 0; // the record while in use, the next free slot while free
    };
    static constexpr size_t NotFound = ~size_t{0};

    size_t Make(Kind kind, ObjectRef owner, const void* key, void* target, float duration);
    Tween HandleOf(size_t record);
    Tween MakeTransform(Kind kind, Object& object, Vec4 to, float duration);
    size_t Find(TweenHandle handle) const;
    Outcome Advance(size_t record, float deltaTime);
    bool EndPasses(Timing& timing, float& progress);
    void Capture(size_t record);
    void Apply(size_t record, float eased);
    void ApplyText(size_t record, float eased);
    void KillRecord(size_t record);
    void Retire(size_t record);
    void MoveRecord(size_t from, size_t to);
    void Truncate(size_t count);
    uint32_t AcquireSlot();
    void ReleaseSlot(uint32_t slot);
    void Compact();

    const ObjectRegistry* _registry;
    std::vector<Timing> _timing;
    std::vector<Values> _values;
    std::vector<Extra> _extras;
    std::vector<Slot> _slots;
    std::vector<Callback> _completions; // per slot
    // Destinations of text tweens, pooled apart from the slots so that each string's capacity
    // serves the next text tween.
    std::vector<std::string> _texts;
    std::vector<uint32_t> _freeTexts;
    uint32_t _freeSlot = TweenHandle::NoIndex;
    size_t _active = 0;
    size_t _dead = 0; // killed records still in the dense arrays
    Ease _defaultEase = Ease::OutQuad;
    bool _updating = false;
    bool _accessing = false; // inside a getter or setter
};

} // namespace Platform
