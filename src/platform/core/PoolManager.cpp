/*
 * Owns the scene's pools and finds them by linear search on name, so creating an existing name
 * returns that pool.
 */
#include "platform/core/PoolManager.h"

#include "platform/core/Assert.h"

#include <stdexcept>
#include <string>

namespace Platform {

ObjectPool& PoolManager::CreatePool(std::string name) {
    if (ObjectPool* existing = Find(name)) {
        return *existing;
    }
    // Held by pointer, so references handed out survive growth of the list, until Clear.
    _pools.push_back(std::make_unique<ObjectPool>(*_scene, std::move(name)));
    return *_pools.back();
}

ObjectPool* PoolManager::Find(std::string_view name) const {
    for (const auto& pool : _pools) {
        if (pool->Name() == name) {
            return pool.get();
        }
    }
    return nullptr;
}

ObjectPool& PoolManager::Get(std::string_view name) const {
    ObjectPool* pool = Find(name);
    PLATFORM_ASSERT(pool != nullptr, "no pool named " + std::string(name));
    // A reference cannot be null, so a missing pool throws.
    if (!pool) {
        throw std::out_of_range("no pool named " + std::string(name));
    }
    return *pool;
}

} // namespace Platform
