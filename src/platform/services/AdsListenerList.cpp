/*
 * Keeps ads listeners in the order added and calls them even while they add or remove listeners.
 * Removal only sets an entry's pointer to null; Compact erases such entries once no walk is
 * running, so the indices used by ForEach stay valid.
 */
#include "platform/services/AdsListenerList.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/services/IRewardedAdsListener.h"

#include <algorithm>

namespace Platform {

// Adding a listener already present keeps its place and only refreshes its owner, so it is not
// called twice.
void AdsListenerList::Add(IRewardedAdsListener& listener, const Scene* scene) {
    if (scene != nullptr) {
        for (Entry& entry : _entries) {
            if (entry.listener != nullptr && OwnerGone(entry, *scene)) {
                entry.listener = nullptr;
            }
        }
        if (_walking == 0) {
            Compact();
        }
    }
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

// Compares addresses only and does not touch the listener, so it can be called from the listener's
// own destructor.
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
    // The count is fixed up front to leave out entries added by the calls. Indexing is needed
    // because such an add may reallocate the vector.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        IRewardedAdsListener* listener = _entries[i].listener;
        if (listener == nullptr) {
            continue;
        }
        if (scene != nullptr && OwnerGone(_entries[i], *scene)) {
            _entries[i].listener = nullptr;
            continue;
        }
        call(*listener);
    }
    // Walks can nest: an inner one takes the counter from 2 to 1 and leaves the erasing to the
    // outer.
    if (--_walking == 0) {
        Compact();
    }
}

size_t AdsListenerList::Count() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const Entry& e) { return e.listener != nullptr; }));
}

bool AdsListenerList::OwnerGone(const Entry& entry, const Scene& scene) {
    if (entry.owner.IsNone()) {
        return false;
    }
    const Object* owner = scene.Resolve(entry.owner);
    return owner == nullptr || owner->IsDestroyed();
}

void AdsListenerList::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.listener == nullptr; });
}

} // namespace Platform
