#include "platform/app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

FramePacer::FramePacer(double refreshHz) : _interval(1.0 / (refreshHz > 1.0 ? refreshHz : DefaultRefreshHz)) {
}

float FramePacer::Delta(double measuredSeconds) {
    double measured = std::clamp(measuredSeconds, 0.0, static_cast<double>(LongestStep));
    double wanted = measured + _carried;
    double intervals = std::round(wanted / _interval);
    double snapped = intervals * _interval;
    // Close to whole refreshes: take them and carry the rest; far off (a hitch): take it as it is.
    if (intervals >= 1.0 && std::abs(wanted - snapped) < 0.25 * _interval) {
        _carried = wanted - snapped;
        return static_cast<float>(snapped);
    }
    _carried = 0.0;
    return static_cast<float>(measured);
}

double FramePacer::SleepAfterPresent(double frameSeconds) {
    // Learn slowly whether swaps wait for the display; a few quick frames do not flip it.
    bool fast = frameSeconds < 0.6 * _interval;
    _fastFrames = _fastFrames * 0.9 + (fast ? 0.1 : 0.0);
    if (_displayPaces && _fastFrames > 0.8) {
        _displayPaces = false;
    } else if (!_displayPaces && _fastFrames < 0.2) {
        _displayPaces = true;
    }
    if (_displayPaces) {
        return 0.0;
    }
    return std::max(0.0, _interval - frameSeconds);
}

void FramePacer::Reset() {
    _carried = 0.0;
}

} // namespace Platform
