#pragma once
// Frame-time figures for the display benchmark: each frame's duration, the median and the 99th
// percentile, the time from start to the end of the first frame, resident memory, and the median
// frame's draw calls and triangles.

#include <chrono>
#include <string>
#include <vector>

namespace Platform {

class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameTimer(Clock::time_point started) : _started(started) {
        _frames.reserve(1024);
        _drawCalls.reserve(1024);
        _triangles.reserve(1024);
    }

    void BeginFrame() { _frameStart = Clock::now(); }
    // What the frame drew; call before EndFrame.
    void CountWork(int drawCalls, int triangles) {
        _drawCalls.push_back(drawCalls);
        _triangles.push_back(triangles);
    }
    void EndFrame();

    const std::vector<double>& FrameMilliseconds() const { return _frames; }
    double FirstFrameMilliseconds() const { return _firstFrame; }
    // The value below which `fraction` of the frames fall (nearest rank); 0 without frames.
    static double Percentile(std::vector<double> values, double fraction);
    // Kilobytes resident now and at the peak, from /proc; 0 where unknown.
    static void ResidentMemory(long& nowKilobytes, long& peakKilobytes);

    std::string ReportJson(const std::string& gl) const;

private:
    Clock::time_point _started;
    Clock::time_point _frameStart;
    std::vector<double> _frames;
    std::vector<double> _drawCalls;
    std::vector<double> _triangles;
    double _firstFrame = 0.0;
};

} // namespace Platform
