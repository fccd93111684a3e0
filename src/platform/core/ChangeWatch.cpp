#include "platform/core/ChangeWatch.h"

#include "platform/core/Object.h"

#include <algorithm>

namespace Platform {

void ChangeWatch::Start(Object& object, std::vector<ChangeWatch*>& list) {
    if (_object == &object && _list == &list) {
        return;
    }
    Stop();
    _object = &object;
    _list = &list;
    _next = object._watches;
    object._watches = this;
}

void ChangeWatch::Stop() {
    if (!_object) {
        return;
    }
    for (ChangeWatch** link = &_object->_watches; *link; link = &(*link)->_next) {
        if (*link == this) {
            *link = _next;
            break;
        }
    }
    _next = nullptr;
    _object = nullptr;
    _listed = false;
    // Copies passed over are on the list too; none may outlive the watch.
    std::erase(*_list, this);
}

} // namespace Platform
