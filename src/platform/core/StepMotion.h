#pragma once
// What the last fixed step moved, so that a frame can be drawn between the last two fixed steps:
// for every object whose local pose was set inside that step (a body written back by physics, a
// root walked by a fixed-step hook, the camera's follow), its local position and rotation before
// and after the step. Objects teleported since the step began (switched back on, out of a pool
// say, or parented elsewhere) are marked cut, so that nothing is drawn sliding from where they were.
//
// Follows are the frame's other half: an object placed every frame from where a simulated body
// stands (a ragdoll's bone, a hat on that bone) names that body and how much of it shows, the
// rest being the motion of a base (the skeleton's object for a bone).
//
// Only a renderer asks for it (Engine::RecordStepMotion); it reads poses and never writes one, so
// what the game decides is the same with or without it.

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class Object;
class Scene;

class StepMotion {
public:
    struct Move {
        ObjectRef object;
        Vec3 fromPosition{0.0f}; // local, before the step
        Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 toPosition{0.0f}; // local, as the step left it
        Quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool cut = false; // teleported: draw it where it is
    };
    struct Follow {
        ObjectRef follower;
        ObjectRef leader;
        ObjectRef base; // whose motion the rest of the follower shows; none: its parent's
        float weight;   // 0..1: how much of the leader's motion the follower shows
    };

    StepMotion();

    // Called by the engine around each fixed step; a new step forgets the moves of the last one.
    void BeginStep(uint64_t stepSerial);
    void EndStep(const Scene& scene);
    // Called by the engine as a frame begins: the follows are laid again every frame.
    void BeginFrame() { _follows.clear(); }

    // An object's local pose is about to change.
    void Note(Object& object) {
        if (_inStep) {
            NoteInStep(object);
        }
    }
    // An object was switched on or parented elsewhere.
    void Cut(Object& object);
    void AddFollow(const Object& follower, const Object& leader, float weight, const Object* base = nullptr);

    std::span<const Move> Moves() const { return _moves; }
    std::span<const Follow> Follows() const { return _follows; }

private:
    void NoteInStep(Object& object);

    std::vector<Move> _moves;
    std::vector<Follow> _follows;
    uint64_t _step = 0;
    bool _inStep = false;
};

} // namespace Platform
