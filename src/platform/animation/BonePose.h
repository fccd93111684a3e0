#pragma once
// One bone's local pose, and the blends an animator makes of whole poses (one BonePose per bone of
// a skeleton, in the skeleton's order).

#include "platform/core/Math.h"

#include <span>

namespace Platform {

struct BonePose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};

    // From a toward b by t in [0, 1]; rotations the short way round.
    static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
        BonePose out;
        out.position = a.position + (b.position - a.position) * t;
        out.scale = a.scale + (b.scale - a.scale) * t;
        out.rotation =
            glm::slerp(a.rotation, glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation, t);
        return out;
    }
};

// into = into blended toward other by t.
inline void BlendPoses(std::span<BonePose> into, std::span<const BonePose> other, float t) {
    size_t count = into.size() < other.size() ? into.size() : other.size();
    for (size_t i = 0; i < count; ++i) {
        into[i] = BonePose::Blend(into[i], other[i], t);
    }
}

} // namespace Platform
