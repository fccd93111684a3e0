#pragma once
// Names of animator parameters, states and events, hashed once (FNV-1a, 32 bits) so that a class can
// keep `static constexpr uint32_t Serve = AnimationName::Hash("Serve")` and never hash per frame.

#include <cstdint>
#include <string_view>

namespace Platform {

struct AnimationName {
    static constexpr uint32_t Hash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return hash;
    }
};

} // namespace Platform
