#pragma once
// The fluent settings of a tween just made: engine.Tweens().LocalMove(object, to, 0.4f).Delay(0.5f)
// .SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo).OnComplete(...). Make the settings before the next
// update; a builder whose tween has already ended changes nothing.

#include "platform/core/Callback.h"
#include "platform/core/Ease.h"
#include "platform/core/TweenHandle.h"

#include <cstdint>

namespace Platform {

class TweenEngine;

// Restart jumps back to the start value after each pass; Yoyo runs every other pass backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
public:
    Tween(TweenEngine& engine, TweenHandle handle) : _engine(&engine), _handle(handle) {}

    // Seconds before the tween starts and captures its start value.
    Tween& Delay(float seconds);
    Tween& SetEase(Ease ease);
    // Passes in all: 2 with Yoyo goes there and back once. -1 (any negative) runs until killed.
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    // Called once after the last pass, unless the callback's object is gone by then.
    Tween& OnComplete(Callback callback);
    // Runs in real time, ignoring the time scale.
    Tween& Unscaled(bool unscaled = true);

    TweenHandle Handle() const { return _handle; }
    operator TweenHandle() const { return _handle; }

private:
    TweenEngine* _engine;
    TweenHandle _handle;
};

} // namespace Platform
