#pragma once
// Frame-time figures for the display benchmark: each frame's duration, the median and the 99th
// percentile, the time from start to the end of the first frame, and resident memory.

#include <chrono>
#include <string>
#include <vector>

namespace Platform {

class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameTimer(Clock::time_point started) : _started(started) { _frames.reserve(1024); }

    void BeginFrame() { _frameStart = Clock::now(); }
    void EndFrame();

    const std::vector<double>& FrameMilliseconds() const { return _frames; }
    double FirstFrameMilliseconds() const { return _firstFrame; }
    // The value below which `fraction` of the frames fall (nearest rank); 0 without frames.
    static double Percentile(std::vector<double> values, double fraction);
    // Kilobytes resident now and at the peak, from /proc; 0 where unknown.
    static void ResidentMemory(long& nowKilobytes, long& peakKilobytes);

    std::string ReportJson(const std::string& gl, int drawCalls) const;

private:
    Clock::time_point _started;
    Clock::time_point _frameStart;
    std::vector<double> _frames;
    double _firstFrame = 0.0;
};

} // namespace Platform
