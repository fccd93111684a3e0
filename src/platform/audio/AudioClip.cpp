/*
 * Builds clips from float or 16-bit samples and reads both back on one scale. The constructor used
 * fixes the format, which decides the vector that FrameCount and SampleAt look at.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Assert.h"

#include <atomic>

namespace Platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _float(std::move(samples)), _sampleRate(sampleRate),
      _format(SampleFormat::Float32), _id(NextId()) {
    PLATFORM_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)), _int16(std::move(samples)), _sampleRate(sampleRate),
      _format(SampleFormat::Int16), _id(NextId()) {
    PLATFORM_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
}

float AudioClip::Length() const {
    // 22050 frames at 44100 Hz give 0.5 s; the division is done in double.
    return _sampleRate > 0 ? static_cast<float>(static_cast<double>(FrameCount()) / _sampleRate) : 0.0f;
}

float AudioClip::SampleAt(size_t frame) const {
    if (frame >= FrameCount()) {
        return 0.0f;
    }
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1.
    return _format == SampleFormat::Float32 ? _float[frame] : static_cast<float>(_int16[frame]) / 32768.0f;
}

uint64_t AudioClip::NextId() {
    // Ids only name contents for upload caches; clips may be made by any engine, so the count is shared.
    static std::atomic<uint64_t> next{1};
    // Only uniqueness matters, so relaxed order is enough; counting from 1 leaves 0 to
    // default-made clips.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Platform
