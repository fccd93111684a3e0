#pragma once
// How a clip's events reach the component that owns the animator: by name, through a table from
// event names to the component's own operations, built once per class.
//
//   const Platform::AnimationEventTable<Player> PlayerEvents{
//       {"SpawnBall", &Player::SpawnBall}, {"RacketHit", &Player::RacketHit}};
//   myAnimator->SetEventReceiver(*this, PlayerEvents);
//
// Events the table does not name are dropped: a component answers only the events it cares about.
// Events are collected while the animators advance and handed out after the whole pass, so an
// operation may set parameters, start tweens or destroy objects freely.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationName.h"
#include "platform/core/ObjectRef.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// Where an animator sends its events: a type-erased call on an object that is skipped once the
// owner object is gone.
struct AnimationEventReceiver {
    using Thunk = void (*)(void* self, const void* table, const AnimationEvent& event);
    using Listener = void (*)(void* self, const AnimationEvent& event);

    void* self = nullptr;
    const void* table = nullptr;
    Thunk thunk = nullptr;       // a table's dispatch, or
    Listener listener = nullptr; // a plain function that hears every event
    ObjectRef owner;

    explicit operator bool() const { return thunk != nullptr || listener != nullptr; }
    void operator()(const AnimationEvent& event) const {
        if (thunk) {
            thunk(self, table, event);
        } else if (listener) {
            listener(self, event);
        }
    }
};

template <class T>
class AnimationEventTable {
public:
    using Operation = void (T::*)();
    struct Entry {
        std::string_view name;
        Operation operation;
    };

    AnimationEventTable(std::initializer_list<Entry> entries) {
        _entries.reserve(entries.size());
        for (const Entry& entry : entries) {
            _entries.emplace_back(AnimationName::Hash(entry.name), entry.operation);
        }
    }

    Operation Find(uint32_t hash) const {
        for (const auto& [key, operation] : _entries) {
            if (key == hash) {
                return operation;
            }
        }
        return nullptr;
    }

    // Calls the named operation; false when the table has none of that name.
    bool Dispatch(T& self, uint32_t hash) const {
        Operation operation = Find(hash);
        if (!operation) {
            return false;
        }
        (self.*operation)();
        return true;
    }

    AnimationEventReceiver ReceiverFor(T& self, ObjectRef owner) const {
        AnimationEventReceiver receiver;
        receiver.self = &self;
        receiver.table = this;
        receiver.thunk = [](void* target, const void* table, const AnimationEvent& event) {
            static_cast<const AnimationEventTable*>(table)->Dispatch(*static_cast<T*>(target), event.hash);
        };
        receiver.owner = owner;
        return receiver;
    }

private:
    std::vector<std::pair<uint32_t, Operation>> _entries;
};

} // namespace Platform
