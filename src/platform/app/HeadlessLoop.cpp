#include "platform/app/HeadlessLoop.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace Platform {

void HeadlessLoop::RunFrames(int count) {
    for (int i = 0; i < count && !_engine->HasQuit(); ++i) {
        _engine->Step(_frameSeconds);
    }
}

void HeadlessLoop::RunFor(double seconds) {
    // A hair under a whole frame still counts as one, so 1 s at 60 Hz is exactly 60 frames.
    int frames = static_cast<int>(std::ceil(seconds / _frameSeconds - 1e-6));
    RunFrames(frames);
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    double elapsed = 0.0;
    while (!condition()) {
        if (elapsed >= timeoutSeconds || _engine->HasQuit()) {
            return false;
        }
        _engine->Step(_frameSeconds);
        elapsed += _frameSeconds;
    }
    return true;
}

} // namespace Platform
