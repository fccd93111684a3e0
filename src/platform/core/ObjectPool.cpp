/*
 * Recycles scene objects by item name, with a stack of idle instances per item and one list of
 * those handed out. Take pops an idle instance or builds a new one, and Spawn then places and
 * activates it. Despawn undoes this and returns the instance to the stack of the item recorded
 * with it.
 */
#include "platform/core/ObjectPool.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

// Members initialise in declaration order, so _name is ready when the root is named; the parameter
// has been moved from by then.
ObjectPool::ObjectPool(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _root(&scene.CreateObject("Pool " + _name)) {
}

ObjectPool::Item* ObjectPool::FindItem(std::string_view itemName) const {
    for (const auto& item : _items) {
        if (item->name == itemName) {
            return item.get();
        }
    }
    return nullptr;
}

void ObjectPool::AddItem(std::string itemName, Template build, int preload) {
    if (FindItem(itemName)) {
        Log::Warning("pool " + _name + ": item " + itemName + " added twice; the first template stays");
        return;
    }
    // Held by pointer so that an Item keeps its address while _items grows; the entries in
    // _spawned point to it.
    auto item = std::make_unique<Item>();
    item->name = std::move(itemName);
    item->build = std::move(build);
    Item& added = *item;
    _items.push_back(std::move(item));
    Preload(added.name, preload);
}

void ObjectPool::Preload(std::string_view itemName, int count) {
    Item* item = FindItem(itemName);
    if (!item) {
        return;
    }
    // One build covers the whole batch, so creation hooks wait until all its instances exist and
    // are inactive.
    _scene->Build([&] {
        for (int i = 0; i < count; ++i) {
            item->idle.push_back(&MakeInstance(*item));
        }
    });
    // Handing out all that is held never grows the list of those out.
    _spawned.reserve(InstanceCount());
}

Object& ObjectPool::MakeInstance(Item& item) {
    Object& instance = item.build(*_scene, *_root);
    if (instance.GetParent() != _root) {
        // Keeps the local pose the template gave, now relative to the pool's root.
        instance.SetParent(_root, false);
    }
    // Inactive before the creation hooks run, so the first enable hook comes with the first spawn.
    instance.SetActive(false);
    ++item.instances;
    return instance;
}

Object* ObjectPool::Take(std::string_view itemName) {
    Item* item = FindItem(itemName);
    if (!item) {
        Log::Error("pool " + _name + " has no item " + std::string(itemName));
        return nullptr;
    }
    Object* object = nullptr;
    while (!item->idle.empty() && object == nullptr) {
        // The instance returned last goes out first.
        object = item->idle.back();
        item->idle.pop_back();
        if (object->IsDestroyed()) {
            object = nullptr;
        }
    }
    if (object == nullptr) {
        _scene->Build([&] { object = &MakeInstance(*item); });
    }
    // Recorded before Spawn activates it, so IsSpawned is already true when enable hooks run.
    _spawned.push_back({object, item});
    return object;
}

Object* ObjectPool::Spawn(std::string_view itemName, Vec3 position, Quat rotation) {
    Object* object = Take(itemName);
    if (object) {
        object->SetParent(_root, false);
        object->SetPosition(position);
        object->SetRotation(rotation);
        // Activated last, so enable hooks see the final parent and pose.
        object->SetActive(true);
    }
    return object;
}

Object* ObjectPool::Spawn(std::string_view itemName, Object& parent) {
    Object* object = Take(itemName);
    if (object) {
        object->SetParent(&parent, false);
        object->SetLocalPosition(Vec3(0.0f));
        object->SetLocalRotation(QuatIdentity());
        object->SetActive(true);
    }
    return object;
}

void ObjectPool::Despawn(Object& object) {
    auto found = std::find_if(_spawned.begin(), _spawned.end(),
                              [&](const Spawned& spawned) { return spawned.object == &object; });
    if (found == _spawned.end()) {
        Log::Warning("pool " + _name + ": " + object.name + " was not spawned from it");
        return;
    }
    // Read before the last entry overwrites this one. That way of removing avoids shifting the
    // list but does not keep its order.
    Item* item = found->item;
    *found = _spawned.back();
    _spawned.pop_back();
    // Deactivated before the move, so an object under an inactive parent does not briefly become
    // active under the root.
    object.SetActive(false);
    object.SetParent(_root, false);
    // Old handles go stale before the instance can be taken again.
    _scene->Renew(object);
    item->idle.push_back(&object);
}

void ObjectPool::DespawnAll() {
    // Each Despawn removes the entry it was given, so the loop ends.
    while (!_spawned.empty()) {
        Despawn(*_spawned.back().object);
    }
}

bool ObjectPool::IsSpawned(const Object& object) const {
    return std::any_of(_spawned.begin(), _spawned.end(),
                       [&](const Spawned& spawned) { return spawned.object == &object; });
}

// Counts instances made, idle or handed out.
size_t ObjectPool::InstanceCount() const {
    size_t count = 0;
    for (const auto& item : _items) {
        count += item->instances;
    }
    return count;
}

} // namespace Platform
