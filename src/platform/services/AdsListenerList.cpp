#include "platform/services/AdsListenerList.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/services/IRewardedAdsListener.h"

#include <algorithm>

namespace Platform {

void AdsListenerList::Add(IRewardedAdsListener& listener) {
    ObjectRef owner;
    if (const auto* component = dynamic_cast<const Component*>(&listener)) {
        owner = component->GetObjectRef();
    }
    for (Entry& entry : _entries) {
        if (entry.listener == &listener) {
            // Same address: the same listener, or a new one where a freed one lived, whose handle
            // must not be kept.
            entry.owner = owner;
            return;
        }
    }
    _entries.push_back(Entry{&listener, owner});
}

void AdsListenerList::Remove(IRewardedAdsListener& listener) {
    for (Entry& entry : _entries) {
        if (entry.listener == &listener) {
            entry.listener = nullptr;
        }
    }
    if (_walking == 0) {
        Compact();
    }
}

void AdsListenerList::ForEach(const Scene* scene, const std::function<void(IRewardedAdsListener&)>& call) {
    ++_walking;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        IRewardedAdsListener* listener = _entries[i].listener;
        if (listener == nullptr) {
            continue;
        }
        if (scene != nullptr && !_entries[i].owner.IsNone()) {
            // The pointer may dangle once the object is freed: only the handle is looked at.
            const Object* owner = scene->Resolve(_entries[i].owner);
            if (owner == nullptr || owner->IsDestroyed()) {
                _entries[i].listener = nullptr;
                continue;
            }
        }
        call(*listener);
    }
    if (--_walking == 0) {
        Compact();
    }
}

size_t AdsListenerList::Count() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const Entry& e) { return e.listener != nullptr; }));
}

void AdsListenerList::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.listener == nullptr; });
}

} // namespace Platform
