#include "platform/core/InstanceRegistry.h"

#include <atomic>

namespace Platform {

size_t InstanceRegistry::NextKey() {
    // Process-wide, so that a type has the same key in every engine.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

} // namespace Platform
