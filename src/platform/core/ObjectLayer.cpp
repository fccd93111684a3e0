/*
 * Stores a layer and alerts the owner's watches only when the number really changes.
 */
#include "platform/core/ObjectLayer.h"

#include "platform/core/Object.h"

namespace Platform {

ObjectLayer& ObjectLayer::operator=(int value) {
    if (value != _value) {
        _value = value;
        _owner->ListWatches();
    }
    return *this;
}

} // namespace Platform
