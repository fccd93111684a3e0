/*
 * Collects wall-clock times per frame, split into step, submit and present, and sums them up as
 * one line of JSON. EndFrame closes a frame using the time points _frameStart, _stepped and
 * _submitted, which must have been set in that order during the same frame for the phases to add
 * up to the total. The report takes percentiles of the samples and reads memory use at the moment
 * it is made.
 */
#include "platform/app/FrameTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Platform {

void FrameTimer::EndFrame() {
    Clock::time_point now = Clock::now();
    // Measured from _started rather than the frame's own start, so it includes whatever ran before
    // the first frame.
    if (_frames.empty()) {
        _firstFrame = std::chrono::duration<double, std::milli>(now - _started).count();
    }
    _frames.push_back(std::chrono::duration<double, std::milli>(now - _frameStart).count());
    _phases[Step].push_back(std::chrono::duration<double, std::milli>(_stepped - _frameStart).count());
    _phases[Submit].push_back(std::chrono::duration<double, std::milli>(_submitted - _stepped).count());
    _phases[Present].push_back(std::chrono::duration<double, std::milli>(now - _submitted).count());
}

// Nearest rank, without interpolation: for 4 values, 0.5 gives rank 2, the lower middle one, and
// 1.0 gives the largest. The vector is taken by value so that sorting leaves the recorded order
// alone.
double FrameTimer::Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    auto rank =
        static_cast<size_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size())));
    return values[rank == 0 ? 0 : rank - 1];
}

void FrameTimer::ResidentMemory(long& nowKilobytes, long& peakKilobytes) {
    nowKilobytes = peakKilobytes = 0;
    // This file exists on Linux; where it cannot be opened the loop does not run and both figures
    // stay 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        fields >> key >> value;
        if (key == "VmRSS:") {
            nowKilobytes = value;
        } else if (key == "VmHWM:") {
            peakKilobytes = value;
        }
    }
}

std::string FrameTimer::ReportJson(const std::string& gl) const {
    long rss = 0;
    long peak = 0;
    ResidentMemory(rss, peak);
    std::string escaped;
    for (char c : gl) {
        // An unescaped quote or backslash would end or alter the JSON string.
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    char buffer[640];
    // Memory arrives in kilobytes, so 204800 is reported as 200.0.
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%zu,\"medianMs\":%.3f,\"p99Ms\":%.3f,\"maxMs\":%.3f,\"firstFrameMs\":%.1f,"
                  "\"rssMb\":%.1f,\"peakRssMb\":%.1f,\"drawCalls\":%.0f,\"triangles\":%.0f,"
                  "\"maxTriangles\":%.0f,\"stepMs\":%.3f,\"submitMs\":%.3f,\"presentMs\":%.3f,\"gl\":\"%s\"}",
                  _frames.size(), Percentile(_frames, 0.5), Percentile(_frames, 0.99),
                  Percentile(_frames, 1.0), _firstFrame, static_cast<double>(rss) / 1024.0,
                  static_cast<double>(peak) / 1024.0, Percentile(_drawCalls, 0.5),
                  Percentile(_triangles, 0.5), Percentile(_triangles, 1.0), Percentile(_phases[Step], 0.5),
                  Percentile(_phases[Submit], 0.5), Percentile(_phases[Present], 0.5), escaped.c_str());
    return buffer;
}

} // namespace Platform
