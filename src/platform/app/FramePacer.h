#pragma once
// A steady frame pace. With vsync the swap waits for the display and each frame's measured time is
// snapped to whole refresh intervals, with the rounding carried over so game time keeps up with
// real time: a jitter of a millisecond never shows as a speed wobble. Where swaps do not wait
// (vsync refused, or a virtual display that ignores it), the pacer asks for a sleep up to the next
// refresh instead of spinning.

namespace Platform {

class FramePacer {
public:
    static constexpr double DefaultRefreshHz = 60.0;
    static constexpr float LongestStep = 0.1f; // seconds; a stall beyond this is not caught up

    explicit FramePacer(double refreshHz = DefaultRefreshHz);

    double Interval() const { return _interval; }
    // The delta time to step the engine with, from the real seconds since the last frame.
    float Delta(double measuredSeconds);
    // After presenting, with the seconds the frame took from its start to the end of the swap:
    // how long to sleep before the next one (0 when the display is pacing the loop).
    double SleepAfterPresent(double frameSeconds);
    bool DisplayPaces() const { return _displayPaces; }
    // After a pause: the next delta starts afresh.
    void Reset();

private:
    double _interval;
    double _carried = 0.0;
    double _fastFrames = 0.0; // running share of frames that came back well before a refresh
    bool _displayPaces = true;
};

} // namespace Platform
