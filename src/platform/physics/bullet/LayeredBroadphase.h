#pragma once
// Bullet's tree broadphase, with its proxies also listed by collision group (a layer bit). A ray test
// narrowed to a few listed proxies tests those directly instead of walking both trees: of them it
// offers the ray callback exactly the leaves the walk would have reached, in the order the walk
// would have reached them. A callback that turns down every proxy outside the narrowed groups thus
// gets the very same calls as from the walk, and so the very same hit, ties included.

#include "platform/physics/bullet/BulletIncludes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class LayeredBroadphase final : public btDbvtBroadphase {
public:
    static constexpr int GroupCount = 32;
    static constexpr uint32_t AllGroups = 0xffffffffu;

    LayeredBroadphase();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;

    // Ray tests until the next call offer only proxies of these groups; the callback must turn down
    // all others. AllGroups offers every proxy, which is right for any callback.
    void NarrowRays(uint32_t groups) { _rayGroups = groups; }
    // Ray tests whose groups hold at most this many proxies skip the trees; 0: always walk them.
    void SetListLimit(size_t proxies) { _listLimit = proxies; }
    size_t GetListLimit() const { return _listLimit; }
    // Proxies listed under these groups (one in several of them counts in each).
    size_t ListedIn(uint32_t groups) const;

private:
    struct Reached {
        btDbvtProxy* proxy;
        int set;       // the dynamic tree is walked before the fixed one
        uint64_t path; // from the root down, a 0 for the child walked first, the rest zero
    };

    // False when a leaf lies too deep to order: the trees are walked then.
    bool CollectReached(const btVector3& rayFrom, const btBroadphaseRayCallback& rayCallback,
                        const btVector3& aabbMin, const btVector3& aabbMax);

    std::vector<btDbvtProxy*> _listed[GroupCount];
    std::vector<Reached> _reached;
    uint32_t _rayGroups = AllGroups;
    size_t _listLimit = 0;
};

} // namespace Platform
