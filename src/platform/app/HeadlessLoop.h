#pragma once
// Steps an engine without a window: frames of a set real duration, as many as asked or until a
// condition holds. Tests, `simulate` and scripts drive the game through it.

#include <functional>

namespace Platform {

class Engine;

class HeadlessLoop {
public:
    static constexpr float DefaultFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessLoop(Engine& engine, float frameSeconds = DefaultFrameSeconds)
        : _engine(&engine), _frameSeconds(frameSeconds) {}

    float FrameSeconds() const { return _frameSeconds; }
    void RunFrames(int count);
    // Whole frames covering at least this much real (unscaled) time.
    void RunFor(double seconds);
    // Steps until the condition holds or the real time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds);

private:
    Engine* _engine;
    float _frameSeconds;
};

} // namespace Platform
