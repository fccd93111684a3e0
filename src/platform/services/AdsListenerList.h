#pragma once
// The listeners of an ads service, shared by its implementations. A listener that is also a
// component remembers its object's handle, and is dropped instead of called once that object is
// gone: the game's button registers once and never removes itself, and a scene load destroys it.

#include "platform/core/ObjectRef.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Platform {

class IRewardedAdsListener;
class Scene;

class AdsListenerList {
public:
    // With a scene, listeners whose objects are gone are dropped first: a list that outlives its
    // scenes does not grow with every load.
    void Add(IRewardedAdsListener& listener, const Scene* scene = nullptr);
    void Remove(IRewardedAdsListener& listener);
    // Calls each live listener, in the order added. With no scene, owners are not checked. Listeners
    // added during the walk wait for the next; removed ones are skipped.
    void ForEach(const Scene* scene, const std::function<void(IRewardedAdsListener&)>& call);
    // Live listeners; a component's counts until a walk or an add finds its object gone.
    size_t Count() const;

private:
    struct Entry {
        IRewardedAdsListener* listener = nullptr; // null once removed
        ObjectRef owner;                          // none for a listener that is no component
    };

    // Whether the entry's component has lost its object; the pointer may dangle by then, so only
    // the handle is looked at.
    static bool OwnerGone(const Entry& entry, const Scene& scene);
    void Compact();

    std::vector<Entry> _entries;
    int _walking = 0;
};

} // namespace Platform
