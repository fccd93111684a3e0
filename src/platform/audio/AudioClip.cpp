/*
 * Holds a clip's samples in one of two formats and sums them up as one peak per block, so that
 * PeakOver looks at blocks instead of samples. The peaks are measured once, in the constructors,
 * after the samples have been moved in.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _float(std::move(samples)), _sampleRate(sampleRate),
      _format(SampleFormat::Float32), _id(NextId()) {
    PLATFORM_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
    MeasureBlockPeaks();
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)), _int16(std::move(samples)), _sampleRate(sampleRate),
      _format(SampleFormat::Int16), _id(NextId()) {
    PLATFORM_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
    MeasureBlockPeaks();
}

float AudioClip::Length() const {
    return _sampleRate > 0 ? static_cast<float>(static_cast<double>(FrameCount()) / _sampleRate) : 0.0f;
}

float AudioClip::SampleAt(size_t frame) const {
    if (frame >= FrameCount()) {
        return 0.0f;
    }
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    return _format == SampleFormat::Float32 ? _float[frame] : static_cast<float>(_int16[frame]) / 32768.0f;
}

void AudioClip::MeasureBlockPeaks() {
    size_t frames = FrameCount();
    // Rounds up so a partial last block counts: 600 frames give 855 / 256 = 3 blocks.
    _blockPeaks.assign((frames + PeakBlock - 1) / PeakBlock, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        float& peak = _blockPeaks[i / PeakBlock];
        peak = std::max(peak, std::fabs(SampleAt(i)));
    }
}

float AudioClip::PeakOver(size_t from, size_t frames, bool wrap) const {
    const size_t blocks = _blockPeaks.size();
    // No frames must leave here, as the subtraction below would wrap around at from 0.
    if (blocks == 0 || frames == 0) {
        return 0.0f;
    }
    size_t first = from / PeakBlock;
    // Counts the blocks touched: 100 frames from 200 end at frame 299, so blocks 0 and 1, count 2.
    size_t count = (from + frames - 1) / PeakBlock - first + 1;
    if (!wrap && first >= blocks) {
        return 0.0f;
    }
    if (wrap) {
        first %= blocks;
        count = std::min(count, blocks);
    } else {
        count = std::min(count, blocks - first);
    }
    float peak = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        peak = std::max(peak, _blockPeaks[(first + i) % blocks]);
    }
    return peak;
}

uint64_t AudioClip::NextId() {
    // Ids only name contents for upload caches; clips may be made by any engine, so the count is shared.
    static std::atomic<uint64_t> next{1};
    // Only uniqueness matters, so relaxed order is enough. Counting from 1 leaves 0 to
    // default-made clips.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Platform
