// The coin counter's numbers: any value, precision and threshold, in the three widths. Every call
// must give a non-empty text and never read outside its tables.

#include "interface/ShortScaleString.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using Project::Scripts::ShortScaleString;

namespace {

template <class T>
T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void Check(const std::string& text) {
    if (text.empty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value = Take<double>(data, size);
    const auto start = Take<double>(data, size);
    const int precision = Take<int8_t>(data, size);
    const bool useSymbol = (Take<uint8_t>(data, size) & 1) != 0;

    Check(ShortScaleString::ParseDouble(value, precision, start, useSymbol));
    Check(ShortScaleString::ParseFloat(static_cast<float>(value), precision, static_cast<float>(start),
                                       useSymbol));
    const auto intValue = static_cast<int>(static_cast<int64_t>(Take<int32_t>(data, size)));
    const int intStart = std::isfinite(start) && std::fabs(start) < 1e9 ? static_cast<int>(start) : 0;
    Check(ShortScaleString::ParseInt(intValue, precision, intStart, useSymbol));
    return 0;
}
