#include "platform/effects/ColorGradient.h"

#include "platform/core/Assert.h"

namespace Platform {

ColorGradient::ColorGradient(std::initializer_list<Key> keys) {
    PLATFORM_ASSERT(keys.size() <= MaxKeys, "a gradient holds at most eight keys");
    for (const Key& key : keys) {
        if (_count == MaxKeys) {
            break;
        }
        size_t at = _count++;
        while (at > 0 && _keys[at - 1].time > key.time) {
            _keys[at] = _keys[at - 1];
            --at;
        }
        _keys[at] = key;
    }
}

Vec4 ColorGradient::Evaluate(float time) const {
    if (_count == 0) {
        return Vec4(1.0f);
    }
    if (time <= _keys[0].time) {
        return _keys[0].color;
    }
    for (size_t i = 1; i < _count; ++i) {
        if (time <= _keys[i].time) {
            const Key& a = _keys[i - 1];
            const Key& b = _keys[i];
            float span = b.time - a.time;
            return glm::mix(a.color, b.color, span > 0.0f ? (time - a.time) / span : 1.0f);
        }
    }
    return _keys[_count - 1].color;
}

} // namespace Platform
