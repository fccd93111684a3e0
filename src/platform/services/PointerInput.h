#pragma once
// Whether the primary pointer (the left mouse button or the first finger) went down in this frame,
// wherever it landed and whatever took it: the window's input reports every press, tests and
// tools may too, and the press counts for the frame that runs next.

#include "platform/core/EngineSystem.h"

namespace Platform {

class Engine;

class PointerInput final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Input;

    explicit PointerInput(Engine&) {}

    // A press since the last frame began; read by the frame that runs next.
    void Press() { _pending = true; }
    // The primary pointer went down in this frame.
    bool PrimaryWentDown() const { return _down; }

    void OnInput() override {
        _down = _pending;
        _pending = false;
    }

private:
    bool _pending = false;
    bool _down = false;
};

} // namespace Platform
