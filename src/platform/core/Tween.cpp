/*
 * Applies the chained settings to a tween's stored record. Each setter looks the record up again
 * through the handle, because records move when the engine packs them, and does nothing once the
 * tween has ended. All return the same builder, so calls can be chained in any order before the
 * first update.
 */
#include "platform/core/Tween.h"

#include "platform/core/Assert.h"
#include "platform/core/TweenEngine.h"

namespace Platform {

Tween& Tween::Delay(float seconds) {
    size_t record = _engine->Find(_handle);
    if (record != TweenEngine::NotFound) {
        TweenEngine::Timing& timing = _engine->_timing[record];
        PLATFORM_ASSERT(!(timing.flags & TweenEngine::Started), "delay set on a tween that has started");
        if (!(timing.flags & TweenEngine::Started)) {
            // Until the start this field counts the delay down in seconds; afterwards it holds
            // progress through the pass.
            timing.time = seconds > 0.0f ? seconds : 0.0f;
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    size_t record = _engine->Find(_handle);
    if (record != TweenEngine::NotFound) {
        _engine->_timing[record].ease = ease;
    }
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    size_t record = _engine->Find(_handle);
    if (record != TweenEngine::NotFound) {
        TweenEngine::Timing& timing = _engine->_timing[record];
        // A count of 0 becomes one pass, and -5 becomes -1, endless.
        timing.passesLeft = count < 0 ? -1 : (count == 0 ? 1 : count);
        if (type == LoopType::Yoyo) {
            timing.flags |= TweenEngine::Yoyo;
        } else {
            timing.flags &= static_cast<uint8_t>(~TweenEngine::Yoyo);
        }
    }
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (_engine->IsPlaying(_handle)) {
        // Stored by slot, not by record, so packing need not move it.
        _engine->_completions[_handle.index] = callback;
    }
    return *this;
}

Tween& Tween::Unscaled(bool unscaled) {
    size_t record = _engine->Find(_handle);
    if (record != TweenEngine::NotFound) {
        TweenEngine::Timing& timing = _engine->_timing[record];
        if (unscaled) {
            timing.flags |= TweenEngine::Unscaled;
        } else {
            timing.flags &= static_cast<uint8_t>(~TweenEngine::Unscaled);
        }
    }
    return *this;
}

} // namespace Platform
