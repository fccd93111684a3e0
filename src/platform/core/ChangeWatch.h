#pragma once
// A keeper's watch on one object: the first change to the object's world pose, scale or layer
// after the keeper last looked puts the watch on the keeper's list, once, so the keeper visits
// what changed instead of every object it keeps. The object's pose is cached, and a change only
// walks the poses that were read since they last changed, so a keeper that takes a watch off its
// list must read the object's pose (or scale) before anything else runs: that read is what lets
// the next change reach the watch.

#include <vector>

namespace Platform {

class Object;

class ChangeWatch {
public:
    ChangeWatch() = default;
    ~ChangeWatch() { Stop(); }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Watching starts unlisted: the keeper has just looked.
    void Start(Object& object, std::vector<ChangeWatch*>& list);
    void Stop();
    bool IsWatching() const { return _object != nullptr; }

    bool IsListed() const { return _listed; }
    // On the list now, as a change would put it (a force waiting for the next step, say).
    void List() {
        if (!_listed && _object) {
            _listed = true;
            _list->push_back(this);
        }
    }
    // The keeper has looked. A copy left on the list is passed over by the next keeper's walk.
    void Unlist() {
        if (_listed && _list->back() == this) {
            _list->pop_back();
        }
        _listed = false;
    }

private:
    friend class Object;

    std::vector<ChangeWatch*>* _list = nullptr;
    Object* _object = nullptr;
    ChangeWatch* _next = nullptr; // the object's next watch: watching a pooled object never allocates
    bool _listed = false;
};

} // namespace Platform
