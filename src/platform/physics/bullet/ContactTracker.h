#pragma once
// Turns Bullet's contact manifolds into begin events: after each step, the collider pairs touching
// now are compared with those of the step before, and each new pair is queued for delivery to both
// objects. The buffers are reused, so a warm step allocates nothing.

#include "platform/core/Contact.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/bullet/BulletIncludes.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Collider;
class Scene;

class ContactTracker {
public:
    void Reserve(size_t pairs);
    void Gather(btDispatcher& dispatcher, const btAlignedObjectArray<btPersistentManifold*>& predictive);
    // Through Scene::DeliverContact, skipping pairs of which either object has gone or is inactive.
    void Dispatch(Scene& scene);
    void Clear();
    size_t TouchingCount() const { return _previous.size(); }

private:
    struct Touch {
        uint64_t key = 0;
        Collider* a = nullptr; // the collider with the lower id
        Collider* b = nullptr;
        Vec3 pointOnA{0.0f};
        Vec3 pointOnB{0.0f};
        Vec3 normalTowardA{0.0f};
        float distance = 0.0f;
        float impulse = 0.0f;
    };
    struct Begin {
        ObjectRef a;
        ObjectRef b;
        Contact forA;
        Contact forB;
    };

    void Collect(const btPersistentManifold& manifold);
    void MergeTouches();

    std::vector<Touch> _touches;
    std::vector<uint64_t> _previous; // sorted keys of the last step's pairs
    std::vector<uint64_t> _keys;
    std::vector<Begin> _begins;
};

} // namespace Platform
