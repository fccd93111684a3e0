#pragma once
// Building blocks of the procedural sounds: deterministic noise, damped modes, glides, filters,
// breakpoint curves and the finishing steps every clip goes through (a band limit, edge fades,
// seamless loops, peak normalisation). Every clip is made at the mixer's own rate, SampleRate: a
// clip at a lower rate would be stretched up by OpenAL's resampler, which mirrors its sound into
// tones at the top of the band. Everything is plain arithmetic on float buffers, so the whole bank is made
// in milliseconds and comes out the same on every run.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace Project::Scripts {

class SoundSynth {
public:
    static constexpr int SampleRate = 44100;
    static constexpr float PeakLevel = 0.89f;        // normalised peak: headroom for resampling
    static constexpr float EdgeFadeSeconds = 0.004f; // no click where a one-shot starts or ends
    // Flat to 12 kHz, -3 dB here, -50 dB and more from 18 kHz: nothing out of hearing reaches the mix.
    static constexpr float TopFrequency = 14000.0f;

    using Buffer = std::vector<float>;

    // White noise in [-1, 1] from a seed of its own (xorshift32).
    struct Noise {
        explicit Noise(uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
        float Next() {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
        }
        float Uniform(float min, float max); // for choices while composing
        uint32_t state;
    };

    // Two-pole resonance of unit gain at 0 Hz (Klatt's formant resonator).
    struct Resonator {
        void Set(float frequency, float bandwidth, int rate);
        float Process(float x) {
            float y = a * x + b * y1 + c * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
        float a = 1.0f, b = 0.0f, c = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    // A second-order section (the audio cookbook's filters), direct form I.
    struct Biquad {
        static Biquad LowPass(float frequency, float q, int rate);
        static Biquad HighPass(float frequency, float q, int rate);
        static Biquad BandPass(float frequency, float q, int rate); // 0 dB at the centre
        // Retunes in place, keeping the state, for sweeps.
        void Retune(const Biquad& tuned);
        float Process(float x) {
            float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    // First-order low-pass: y += k (x - y).
    struct Smoother {
        static Smoother Of(float frequency, int rate);
        float Process(float x) {
            y += k * (x - y);
            return y;
        }
        float k = 1.0f, y = 0.0f;
    };

    // Piecewise-linear curve through (seconds, value) points, flat beyond its ends.
    struct Curve {
        Curve() = default;
        Curve(std::initializer_list<std::pair<float, float>> knots) : points(knots) {}
        float At(float seconds) const;
        float EndTime() const { return points.empty() ? 0.0f : points.back().first; }
        std::vector<std::pair<float, float>> points;
    };

    static Buffer Silence(float seconds, int rate = SampleRate);
    static size_t Frames(float seconds, int rate = SampleRate);
    static float NoteHz(float midiNote); // 69 is A4, 440 Hz
    // Sine of a phase in cycles, within 4e-6 of std::sin at a fraction of its cost.
    static float Sin(float cycles) {
        // Nearest whole cycle by truncation, which compiles to one instruction.
        float x = cycles - static_cast<float>(static_cast<int32_t>(cycles + (cycles >= 0.0f ? 0.5f : -0.5f)));
        if (x > 0.25f) {
            x = 0.5f - x;
        } else if (x < -0.25f) {
            x = -0.5f - x;
        }
        float t = 6.28318531f * x; // [-pi/2, pi/2]
        float t2 = t * t;
        return t * (1.0f + t2 * (-1.0f / 6 + t2 * (1.0f / 120 + t2 * (-1.0f / 5040 + t2 * (1.0f / 362880)))));
    }

    // amplitude * e^(-t / decay) * sin(2 pi f t) from `start` seconds, by recurrence, with a short
    // raised-cosine attack; stops at -70 dB or after `maxSeconds` (faded), whichever is first. With
    // `wrap`, samples past the end continue from the beginning (loops).
    struct Mode {
        float frequency = 440.0f;
        float amplitude = 1.0f;
        float decay = 0.2f; // seconds to fall by 1/e
        float attack = 0.002f;
        float maxSeconds = 4.0f;
    };
    static void AddMode(Buffer& out, float start, const Mode& mode, int rate = SampleRate, bool wrap = false);

    // A sine gliding exponentially from `from` to `to` Hz over its length, shaped by `envelope`
    // (seconds from its own start).
    static void AddGlide(Buffer& out, float start, float seconds, float from, float to, const Curve& envelope,
                         int rate = SampleRate);

    enum class Filter : uint8_t { LowPass, BandPass, HighPass };
    // Noise through a filter whose corner or centre follows `frequency` (Hz), at level `envelope`.
    static void AddNoise(Buffer& out, float start, float seconds, Filter filter, const Curve& frequency,
                         float q, const Curve& envelope, uint32_t seed, int rate = SampleRate);
    static void AddNoiseBand(Buffer& out, float start, float seconds, const Curve& centre, float q,
                             const Curve& envelope, uint32_t seed, int rate = SampleRate) {
        AddNoise(out, start, seconds, Filter::BandPass, centre, q, envelope, seed, rate);
    }

    // Adds `in` times `gain` into `out` from `start` seconds; with `wrap`, what runs past the end
    // continues from the beginning.
    static void Mix(Buffer& out, float start, std::span<const float> in, float gain, int rate = SampleRate,
                    bool wrap = false);
    // The modes summed into a buffer just long enough to hold them.
    static Buffer Render(std::span<const Mode> modes, int rate = SampleRate);

    // Finishing.
    static float Peak(std::span<const float> samples);
    static void Normalise(Buffer& samples, float peak = PeakLevel);
    static void FadeEdges(Buffer& samples, float seconds = EdgeFadeSeconds, int rate = SampleRate);
    // A longer raised-cosine release over the last `seconds`, for tails cut by the clip's end.
    static void FadeTail(Buffer& samples, float seconds, int rate = SampleRate);
    // Treats everything past `loopFrames` as the continuation of the loop's end and crossfades it
    // into the beginning, then cuts there: the last sample runs on into the first.
    static void CloseLoop(Buffer& samples, size_t loopFrames);
    // An eighth-order Butterworth low-pass at TopFrequency. With `loop`, the filter starts from the
    // state the loop's end leaves it in, so the join stays as seamless as it was.
    static void BandLimit(Buffer& samples, int rate = SampleRate, bool loop = false);
    // Removes any offset from 0, so that a signal sits centred (a one-pole high-pass at `frequency`).
    static void RemoveDc(Buffer& samples, float frequency, int rate = SampleRate);
    // Soft saturation for grit, still odd and bounded by 1.
    static float Saturate(float x) { return x / (1.0f + (x < 0.0f ? -x : x)); }
};

} // namespace Project::Scripts
