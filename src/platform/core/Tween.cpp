#include "platform/core/Tween.h"

#include "platform/core/Assert.h"
#include "platform/core/TweenEngine.h"

namespace Platform {

Tween& Tween::Delay(float seconds) {
    if (auto* record = _engine->Find(_handle)) {
        PLATFORM_ASSERT(!(record->flags & TweenEngine::Started), "delay set on a tween that has started");
        record->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* record = _engine->Find(_handle)) {
        record->ease = ease;
    }
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    if (auto* record = _engine->Find(_handle)) {
        record->passesLeft = count < 0 ? -1 : (count == 0 ? 1 : count);
        if (type == LoopType::Yoyo) {
            record->flags |= TweenEngine::Yoyo;
        } else {
            record->flags &= static_cast<uint8_t>(~TweenEngine::Yoyo);
        }
    }
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (_engine->Find(_handle) != nullptr) {
        _engine->_completions[_handle.index] = callback;
    }
    return *this;
}

Tween& Tween::Unscaled(bool unscaled) {
    if (auto* record = _engine->Find(_handle)) {
        if (unscaled) {
            record->flags |= TweenEngine::Unscaled;
        } else {
            record->flags &= static_cast<uint8_t>(~TweenEngine::Unscaled);
        }
    }
    return *this;
}

} // namespace Platform
