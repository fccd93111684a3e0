#pragma once
// The pieces of a debris object as they were built. A knock-out's broken floors and broken racket
// are meant as new objects each time; they come from the Debris pool instead, since nothing may be
// allocated in steady play, and the reuse must not show. So each piece's local pose, scale and
// material are put back, and its body set at rest, before the piece comes out again, and its push is
// drawn anew on its next first frame (RandomForce): the same timings and the same draws from the
// engine's generator, in the same order, as for a new piece.

#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
class Object;
class RigidBody;
} // namespace Platform

namespace Project::Scripts {

class PooledDebris {
public:
    // Remembers the root's direct children as they are now, as built.
    void Record(const Platform::Object& root);
    // Puts every remembered piece back. Call it while the pieces are still inactive, so that their
    // bodies enter the simulation from rest at the built pose, as new ones would.
    void Restore() const;
    // Back to the Debris pool it came from; one built outside the pool is destroyed.
    static void Return(Platform::Object& root);

private:
    struct Piece {
        Platform::Object* object;
        Platform::Vec3 position;
        Platform::Quat rotation;
        Platform::Vec3 scale;
        Platform::MeshRenderer* renderer;
        std::shared_ptr<Platform::Material> material;
        Platform::RigidBody* body;
    };
    std::vector<Piece> _pieces;
};

} // namespace Project::Scripts
