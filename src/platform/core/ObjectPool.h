#pragma once
// A named pool of named items. An item's template builds one instance; instances are made ahead
// (preload) or on demand, handed out active and taken back inactive. Taking an instance back makes
// every handle to it stale, so a late tween or call meant for its last use does nothing.

#include "platform/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Object;
class Scene;

class ObjectPool {
public:
    // Builds one instance under the given parent and returns its root object.
    using Template = std::function<Object&(Scene&, Object& parent)>;

    ObjectPool(Scene& scene, std::string name);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const std::string& Name() const { return _name; }
    Object& Root() const { return *_root; }

    void AddItem(std::string itemName, Template build, int preload = 0);
    bool HasItem(std::string_view itemName) const { return FindItem(itemName) != nullptr; }
    void Preload(std::string_view itemName, int count);

    // At a world position and rotation, under the pool's root.
    Object* Spawn(std::string_view itemName, Vec3 position, Quat rotation);
    // Under a parent, at the parent's origin.
    Object* Spawn(std::string_view itemName, Object& parent);
    void Despawn(Object& object);
    void DespawnAll();
    bool IsSpawned(const Object& object) const;

    size_t SpawnedCount() const { return _spawned.size(); }
    // Calls visit(object, itemName) for every instance out of the pool now, wherever it was
    // re-parented, in the order they came out.
    template <typename Visit>
    void ForEachSpawned(Visit&& visit) const {
        for (const Spawned& spawned : _spawned) {
            visit(*spawned.object, std::string_view(spawned.item->name));
        }
    }
    size_t InstanceCount() const;

private:
    struct Item {
        std::string name;
        Template build;
        std::vector<Object*> idle;
        size_t instances = 0;
    };
    struct Spawned {
        Object* object;
        Item* item;
    };

    Item* FindItem(std::string_view itemName) const;
    Object* Take(std::string_view itemName);
    Object& MakeInstance(Item& item);

    Scene* _scene;
    std::string _name;
    Object* _root;
    std::vector<std::unique_ptr<Item>> _items;
    std::vector<Spawned> _spawned;
};

} // namespace Platform
