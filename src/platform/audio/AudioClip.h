#pragma once
// A sound held in memory: mono PCM samples, float or 16-bit, at a sample rate of its own. Clips
// are immutable once made, so a backend may upload one once and keep it by its id.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

enum class SampleFormat : uint8_t { Float32, Int16 };

class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    AudioClip() = default; // empty: plays nothing
    // Float samples in [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = DefaultSampleRate);
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = DefaultSampleRate);

    const std::string& Name() const { return _name; }
    SampleFormat Format() const { return _format; }
    int SampleRate() const { return _sampleRate; }
    size_t FrameCount() const { return _format == SampleFormat::Float32 ? _float.size() : _int16.size(); }
    bool IsEmpty() const { return FrameCount() == 0; }
    // Seconds at pitch 1.
    float Length() const;
    // One of the two is empty, as the format says.
    std::span<const float> FloatSamples() const { return _float; }
    std::span<const int16_t> Int16Samples() const { return _int16; }
    // Either format, in [-1, 1].
    float SampleAt(size_t frame) const;
    // The largest |sample| among `frames` frames from `from` on, read a block at a time (so it may
    // take in up to a block more on either side, never less); past the end nothing, or with `wrap`
    // the beginning again, as a loop plays on. What the mixer's gain watch reads ahead.
    float PeakOver(size_t from, size_t frames, bool wrap) const;
    // Same id, same samples: copies share it, every new clip gets its own.
    uint64_t Id() const { return _id; }

private:
    static uint64_t NextId();
    void MeasureBlockPeaks();

    static constexpr size_t PeakBlock = 256; // frames a block of _blockPeaks covers

    std::string _name;
    std::vector<float> _float;
    std::vector<int16_t> _int16;
    std::vector<float> _blockPeaks; // the largest |sample| of each PeakBlock frames
    int _sampleRate = DefaultSampleRate;
    SampleFormat _format = SampleFormat::Float32;
    uint64_t _id = 0;
};

} // namespace Platform
