#include "platform/physics/bullet/LayeredBroadphase.h"

#include <algorithm>
#include <bit>

namespace Platform {

namespace {

constexpr int PathBits = 64; // a leaf deeper than this sends its ray down the trees

uint32_t Bit(int group) {
    return 1u << static_cast<uint32_t>(group);
}

// Whether the ray meets a node's box, by the very operations of Bullet's own walk.
bool RayMeets(const btDbvtNode& node, const btVector3& rayFrom, const btBroadphaseRayCallback& ray,
              const btVector3& aabbMin, const btVector3& aabbMax) {
    btVector3 bounds[2] = {node.volume.Mins() - aabbMax, node.volume.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    return btRayAabb2(rayFrom, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.0f, ray.m_lambda_max);
}

} // namespace

LayeredBroadphase::LayeredBroadphase() {
    _reached.reserve(64);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // Bullet never regroups a proxy: a new group means a new proxy.
    for (uint32_t groups = static_cast<uint32_t>(proxy->m_collisionFilterGroup); groups != 0;
         groups &= groups - 1) {
        _listed[std::countr_zero(groups)].push_back(static_cast<btDbvtProxy*>(proxy));
    }
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    for (uint32_t groups = static_cast<uint32_t>(proxy->m_collisionFilterGroup); groups != 0;
         groups &= groups - 1) {
        std::erase(_listed[std::countr_zero(groups)], static_cast<btDbvtProxy*>(proxy));
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

size_t LayeredBroadphase::ListedIn(uint32_t groups) const {
    size_t count = 0;
    for (; groups != 0; groups &= groups - 1) {
        count += _listed[std::countr_zero(groups)].size();
    }
    return count;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    if (_listLimit == 0 || ListedIn(_rayGroups) > _listLimit ||
        !CollectReached(rayFrom, rayCallback, aabbMin, aabbMax)) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    for (const Reached& reached : _reached) {
        rayCallback.process(reached.proxy);
    }
}

bool LayeredBroadphase::CollectReached(const btVector3& rayFrom, const btBroadphaseRayCallback& rayCallback,
                                       const btVector3& aabbMin, const btVector3& aabbMax) {
    _reached.clear();
    for (uint32_t groups = _rayGroups; groups != 0; groups &= groups - 1) {
        int group = std::countr_zero(groups);
        // A proxy in several narrowed groups is offered once, from the lowest of them.
        uint32_t lower = _rayGroups & (Bit(group) - 1u);
        for (btDbvtProxy* proxy : _listed[group]) {
            if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & lower) != 0) {
                continue;
            }
            const btDbvtNode* node = proxy->leaf;
            if (!RayMeets(*node, rayFrom, rayCallback, aabbMin, aabbMax)) {
                continue;
            }
            // The walk only gets to a leaf through boxes that the ray meets; the way down orders it.
            uint64_t path = 0;
            int depth = 0;
            bool reached = true;
            for (const btDbvtNode* parent = node->parent; parent != nullptr; parent = parent->parent) {
                if (depth == PathBits) {
                    return false;
                }
                if (parent->childs[0] == node) {
                    path |= uint64_t{1} << depth;
                }
                ++depth;
                node = parent;
                if (!RayMeets(*node, rayFrom, rayCallback, aabbMin, aabbMax)) {
                    reached = false;
                    break;
                }
            }
            if (!reached) {
                continue;
            }
            int set = node == m_sets[0].m_root ? 0 : 1;
            _reached.push_back({proxy, set, depth == 0 ? 0 : path << (PathBits - depth)});
        }
    }
    if (_reached.size() < 2) {
        return true;
    }
    // Bullet pushes a node's first child, then its second, and so walks the second first.
    std::sort(_reached.begin(), _reached.end(), [](const Reached& a, const Reached& b) {
        return a.set != b.set ? a.set < b.set : a.path < b.path;
    });
    return true;
}

} // namespace Platform
