#pragma once
// Frame-time figures for the display benchmark: each frame's duration, the median and the 99th
// percentile, the time from start to the end of the first frame, resident memory, the median
// frame's draw calls and triangles, and where a frame's time goes: the median game step, the median
// submission of the draws (a software driver does its vertex work and triangle set-up there, on the
// calling thread) and the median present (the swap waits for the rasteriser threads to finish).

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
        for (std::vector<double>& phase : _phases) {
            phase.reserve(1024);
        }
    }

    void BeginFrame() { _frameStart = _stepped = _submitted = Clock::now(); }
    // The game has stepped; then the draws are submitted. A phase not marked counts as taking no
    // time, the rest of the frame going to the present.
    void MarkStepped() { _stepped = _submitted = Clock::now(); }
    void MarkSubmitted() { _submitted = Clock::now(); }
    // What the frame drew; call before EndFrame.
    void CountWork(int drawCalls, int triangles) {
        _drawCalls.push_back(drawCalls);
        _triangles.push_back(triangles);
    }
    void EndFrame();

    const std::vector<double>& FrameMilliseconds() const { return _frames; }
    enum Phase { Step, Submit, Present, PhaseCount };
    const std::vector<double>& PhaseMilliseconds(Phase phase) const { return _phases[phase]; }
    double FirstFrameMilliseconds() const { return _firstFrame; }
    // The value below which `fraction` of the frames fall (nearest rank); 0 without frames.
    static double Percentile(std::vector<double> values, double fraction);
    // Kilobytes resident now and at the peak, from /proc; 0 where unknown.
    static void ResidentMemory(long& nowKilobytes, long& peakKilobytes);

    std::string ReportJson(const std::string& gl) const;

private:
    Clock::time_point _started;
    Clock::time_point _frameStart;
    Clock::time_point _stepped;
    Clock::time_point _submitted;
    std::vector<double> _phases[PhaseCount];
    std::vector<double> _frames;
    std::vector<double> _drawCalls;
    std::vector<double> _triangles;
    double _firstFrame = 0.0;
};

} // namespace Platform
