#pragma once
// The poses a frame is drawn with: what the fixed steps move (bodies, the camera's follow, walking
// roots) is drawn between the last two fixed steps, by the accumulator's fraction of the current
// fixed step, so a 50 Hz simulation moves smoothly on a 60 Hz screen; what frame code moves
// (tweens, animation, the camera's own moves) is drawn where it is, neither lagged nor moved twice.
//
// Capture() reads the engine's StepMotion once a frame. An object the last step moved is drawn at
// its interpolated local pose under its parent's drawn pose, ending where it now stands when frame
// code has nudged it since by no more than the step's own travel (a touch constraint at a wall);
// one moved further since, or teleported, is drawn where it stands. Everything beneath
// an interpolated object follows it (the fuse under the bomb, the meshes of a walking character),
// and a follower (a ragdoll's bone) shows its leader's motion by its weight. The result of each
// object is a correction, a world transform from where the object stands to where it is drawn.
//
// Read-only toward the scene: the game's state is the same whether or not a frame is drawn.
// Storage is made once and kept, so a frame allocates nothing.

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Engine;
class Object;

class PoseSnapshot {
public:
    PoseSnapshot();

    // Takes this frame's motion; without a recorded step motion every object is drawn as it stands.
    void Capture(Engine& engine);
    // The accumulator's fraction of the current fixed step, 0..1: 0 draws the step before last.
    float Blend() const { return _blend; }
    // How far behind the last fixed step the interpolated objects are drawn, in scaled seconds.
    float Lag() const { return _lag; }

    // Where an object's transform is drawn this frame.
    Mat4 LocalToWorld(const Object& object) const;
    Vec3 Position(const Object& object) const;
    Quat Rotation(const Object& object) const;
    // The world transform from where the object stands to where it is drawn; the identity for
    // most objects.
    Mat4 Correction(const Object& object) const;

private:
    enum class State : uint8_t { Pending, Working, Done };
    struct Entry {
        const Object* object = nullptr;
        int move = -1; // index into the motion's moves
        const Object* leader = nullptr;
        const Object* base = nullptr; // null: the parent
        float weight = 0.0f;
        State state = State::Pending;
        bool identity = true;
        Mat4 correction{1.0f};
    };

    Entry* Find(const Object* object) const;
    Entry& Insert(const Object* object);
    // The correction of the nearest object at or above this one that has an entry.
    const Entry* Nearest(const Object* object) const;
    Mat4 CorrectionOf(const Object* object) const;
    void Resolve(Entry& entry) const;

    const Engine* _engine = nullptr;
    float _blend = 1.0f;
    float _lag = 0.0f;
    mutable std::vector<Entry> _entries;
    std::vector<int32_t> _table; // open addressing over _entries; -1 is free
};

} // namespace Platform
