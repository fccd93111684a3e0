/*
 * Makes and finishes sound in plain float buffers. The Add functions and Mix sum into what a
 * buffer already holds, so a sound is layered by repeated calls, and whatever runs past the end is
 * dropped, or carried round to the start where wrap is asked for. The remaining functions work on
 * the finished buffer: filtering, fading, levelling or closing it into a loop. Times are given in
 * seconds and turned into samples by Frames, so one buffer must be given the same rate throughout.
 * Envelopes and filter sweeps are Curves, read once per control block.
 */
#include "assets/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Project::Scripts {

namespace {
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// Control values (filter tunings, curve readings) are refreshed this often, in samples.
constexpr size_t ControlBlock = 32;
} // namespace

// Takes Next() as spanning -1 to 1 and maps it linearly: -1 gives min, 0 the middle and 1 max.
float SoundSynth::Noise::Uniform(float min, float max) {
    return min + (max - min) * (0.5f + 0.5f * Next());
}

// Sets a two-pole resonance: the bandwidth fixes the pole radius r, where a narrower band brings r
// closer to 1 and rings longer, and the frequency fixes the pole angle. Choosing a as 1 - b - c
// gives a gain of 1 at 0 Hz.
void SoundSynth::Resonator::Set(float frequency, float bandwidth, int rate) {
    float t = 1.0f / static_cast<float>(rate);
    // Kept below half the sample rate, beyond which the cosine would fold the frequency back down
    // to a lower one.
    frequency = std::min(frequency, 0.45f * static_cast<float>(rate));
    float r = std::exp(-std::numbers::pi_v<float> * bandwidth * t);
    c = -r * r;
    b = 2.0f * r * std::cos(TwoPi * frequency * t);
    a = 1.0f - b - c;
}

namespace {
// The terms that the three filter designs share. The frequency is capped below half the rate as in
// the resonator, and q must not be zero because alpha divides by it.
struct Cookbook {
    float cosW, alpha;
    Cookbook(float frequency, float q, int rate) {
        float w = TwoPi * std::min(frequency, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
        cosW = std::cos(w);
        alpha = std::sin(w) / (2.0f * q);
    }
};

// Divides through by a0, so the running filter can take it as 1 and needs just five coefficients.
SoundSynth::Biquad Normalised(float b0, float b1, float b2, float a0, float a1, float a2) {
    SoundSynth::Biquad q;
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
    return q;
}
} // namespace

// Passes 0 Hz at a gain of exactly 1; a q above about 0.7 adds a peak near the cutoff.
SoundSynth::Biquad SoundSynth::Biquad::LowPass(float frequency, float q, int rate) {
    Cookbook k(frequency, q, rate);
    return Normalised((1 - k.cosW) / 2, 1 - k.cosW, (1 - k.cosW) / 2, 1 + k.alpha, -2 * k.cosW, 1 - k.alpha);
}

SoundSynth::Biquad SoundSynth::Biquad::HighPass(float frequency, float q, int rate) {
    Cookbook k(frequency, q, rate);
    return Normalised((1 + k.cosW) / 2, -(1 + k.cosW), (1 + k.cosW) / 2, 1 + k.alpha, -2 * k.cosW,
                      1 - k.alpha);
}

// Scaled so that the centre frequency passes at a gain of 1 whatever the q; a larger q only
// narrows the band.
SoundSynth::Biquad SoundSynth::Biquad::BandPass(float frequency, float q, int rate) {
    Cookbook k(frequency, q, rate);
    return Normalised(k.alpha, 0.0f, -k.alpha, 1 + k.alpha, -2 * k.cosW, 1 - k.alpha);
}

// Copies the coefficients alone, so the filter's memory of past samples carries on. Replacing the
// whole object in mid-sound would reset that memory and click.
void SoundSynth::Biquad::Retune(const Biquad& tuned) {
    b0 = tuned.b0;
    b1 = tuned.b1;
    b2 = tuned.b2;
    a1 = tuned.a1;
    a2 = tuned.a2;
}

// k is the share of the remaining distance covered per sample: 10 Hz at a rate of 1000 gives about
// 0.06.
SoundSynth::Smoother SoundSynth::Smoother::Of(float frequency, int rate) {
    Smoother s;
    s.k = 1.0f - std::exp(-TwoPi * frequency / static_cast<float>(rate));
    return s;
}

// Reads the curve by straight lines between points, holding the first and last values outside
// them; an empty curve reads 0. Points must be sorted by time. With (0, 0) and (0.1, 1), a reading
// at 0.025 gives 0.25.
float SoundSynth::Curve::At(float seconds) const {
    if (points.empty()) {
        return 0.0f;
    }
    if (seconds <= points.front().first) {
        return points.front().second;
    }
    if (seconds >= points.back().first) {
        return points.back().second;
    }
    // The time now lies strictly between the first and last points, so a later point is found and
    // one before it exists.
    auto after = std::upper_bound(points.begin(), points.end(), seconds,
                                  [](float t, const std::pair<float, float>& p) { return t < p.first; });
    auto before = after - 1;
    float span = after->first - before->first;
    float f = span > 0.0f ? (seconds - before->first) / span : 1.0f;
    return before->second + (after->second - before->second) * f;
}

SoundSynth::Buffer SoundSynth::Silence(float seconds, int rate) {
    return Buffer(Frames(seconds, rate), 0.0f);
}

// Rounds to the nearest sample and treats negative times as zero, so the cast to an unsigned size
// can't wrap.
size_t SoundSynth::Frames(float seconds, int rate) {
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate)));
}

// Equal temperament from note 69 at 440 Hz: 72 gives about 523 Hz. Fractions are allowed and fall
// between the keys.
float SoundSynth::NoteHz(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

// Adds one decaying sine. It is computed in a buffer of its own, because the attack and release
// must shape this mode and not what out already holds.
void SoundSynth::AddMode(Buffer& out, float start, const Mode& mode, int rate, bool wrap) {
    if (out.empty() || mode.decay <= 0.0f) {
        return;
    }
    // e^(-t/decay) reaches -70 dB after ln(10^3.5) = 8.06 decays.
    size_t count = Frames(std::min(mode.maxSeconds, 8.06f * mode.decay), rate);
    size_t first = Frames(start, rate);
    if (!wrap) {
        count = first < out.size() ? std::min(count, out.size() - first) : 0;
    }
    if (count == 0) {
        return;
    }
    // y[n] = A r^n sin(n theta) by eight interleaved recurrences, y[n + 8] from y[n] and y[n - 8]:
    // independent chains, so the processor runs them side by side.
    constexpr size_t Lanes = 8;
    double theta = 2.0 * std::numbers::pi * mode.frequency / rate;
    double r = std::exp(-1.0 / (static_cast<double>(mode.decay) * rate));
    auto exact = [&](double n) {
        return mode.amplitude * std::pow(r, n) * std::sin(n * theta);
    };
    // From y[n + 8] = 2 r^8 cos(8 theta) y[n] - r^16 y[n - 8]. The constants and starting values
    // are worked out in double, since errors in them would build up along the recurrence.
    const float k1 = static_cast<float>(2.0 * std::pow(r, Lanes) * std::cos(Lanes * theta));
    const float k2 = static_cast<float>(-std::pow(r, 2.0 * Lanes));
    float previous[Lanes];
    float current[Lanes];
    for (size_t lane = 0; lane < Lanes; ++lane) {
        // Seeds the chains with samples -8 to -1 and 0 to 7; the negative ones are never output.
        previous[lane] = static_cast<float>(exact(static_cast<double>(lane) - Lanes));
        current[lane] = static_cast<float>(exact(static_cast<double>(lane)));
    }
    // Rounded up to whole groups of eight, so the inner loop needs no end check: 20 samples
    // compute 24, and the resize drops the extra 4.
    Buffer wave((count + Lanes - 1) / Lanes * Lanes);
    for (size_t n = 0; n < wave.size(); n += Lanes) {
        for (size_t lane = 0; lane < Lanes; ++lane) {
            wave[n + lane] = current[lane];
            float next = k1 * current[lane] + k2 * previous[lane];
            previous[lane] = current[lane];
            current[lane] = next;
        }
    }
    wave.resize(count);
    size_t attack = std::min(count, std::max<size_t>(1, Frames(mode.attack, rate)));
    for (size_t n = 0; n < attack; ++n) {
        wave[n] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(n) /
                                          static_cast<float>(attack));
    }
    // A 5 ms ramp down at the end, so a mode cut short by maxSeconds or by the end of the buffer
    // doesn't click.
    size_t release = std::min(count, Frames(0.005f, rate));
    for (size_t n = 0; n < release; ++n) {
        wave[count - 1 - n] *= static_cast<float>(n + 1) / static_cast<float>(release + 1);
    }
    Mix(out, start, wave, 1.0f, rate, wrap);
}

// Adds a sine whose pitch moves by a constant ratio per sample, so 340 to 720 Hz passes about 495
// Hz halfway. Both frequencies must be above zero for the logarithm. The ratio comes from the full
// length, so a glide cut off by the buffer keeps its course.
void SoundSynth::AddGlide(Buffer& out, float start, float seconds, float from, float to,
                          const Curve& envelope, int rate) {
    size_t first = Frames(start, rate);
    size_t count = std::min(Frames(seconds, rate), out.size() > first ? out.size() - first : 0);
    float step = std::exp(std::log(to / from) / (seconds * static_cast<float>(rate)));
    float frequency = from / static_cast<float>(rate); // cycles per sample
    float phase = 0.0f;
    float level = 0.0f;
    float slope = 0.0f;
    for (size_t n = 0; n < count; ++n) {
        if (n % ControlBlock == 0) {
            level = envelope.At(static_cast<float>(n) / static_cast<float>(rate));
            // The envelope is read at both ends of the block and stepped linearly between, which
            // avoids a stair-step buzz. A corner that falls inside a block is passed over.
            float next = envelope.At(static_cast<float>(n + ControlBlock) / static_cast<float>(rate));
            slope = (next - level) / static_cast<float>(ControlBlock);
        }
        out[first + n] += level * Sin(phase);
        level += slope;
        phase += frequency;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        frequency *= step;
    }
}

void SoundSynth::AddNoise(Buffer& out, float start, float seconds, Filter filter, const Curve& frequency,
                          float q, const Curve& envelope, uint32_t seed, int rate) {
    size_t first = Frames(start, rate);
    size_t count = std::min(Frames(seconds, rate), out.size() > first ? out.size() - first : 0);
    // Designs the filter for a moment in the sweep; the band-pass case leaves the switch for the
    // final return.
    auto tuned = [&](float t) {
        switch (filter) {
        case Filter::LowPass:
            return Biquad::LowPass(frequency.At(t), q, rate);
        case Filter::HighPass:
            return Biquad::HighPass(frequency.At(t), q, rate);
        case Filter::BandPass:
            break;
        }
        return Biquad::BandPass(frequency.At(t), q, rate);
    };
    Noise noise(seed);
    Biquad shaping = tuned(0.0f);
    float level = 0.0f;
    float slope = 0.0f;
    for (size_t n = 0; n < count; ++n) {
        if (n % ControlBlock == 0) {
            float t = static_cast<float>(n) / static_cast<float>(rate);
            // The sweep moves the filter once per block, because a new design costs trigonometry
            // that would be too dear per sample.
            shaping.Retune(tuned(t));
            level = envelope.At(t);
            slope = (envelope.At(t + static_cast<float>(ControlBlock) / static_cast<float>(rate)) - level) /
                    static_cast<float>(ControlBlock);
        }
        out[first + n] += level * shaping.Process(noise.Next());
        level += slope;
    }
}

void SoundSynth::Mix(Buffer& out, float start, std::span<const float> in, float gain, int rate, bool wrap) {
    if (out.empty()) {
        return;
    }
    size_t first = Frames(start, rate);
    size_t count = in.size();
    if (!wrap) {
        count = first < out.size() ? std::min(count, out.size() - first) : 0;
    }
    // Copies in unbroken runs up to the end of out, then goes on from its start. With wrap, 30
    // samples placed at 90 in a buffer of 100 go in as 10 and then 20; input longer than out goes
    // round again and adds up.
    for (size_t done = 0; done < count;) {
        size_t at = (first + done) % out.size();
        size_t run = std::min(count - done, out.size() - at);
        for (size_t n = 0; n < run; ++n) {
            out[at + n] += gain * in[done + n];
        }
        done += run;
    }
}

SoundSynth::Buffer SoundSynth::Render(std::span<const Mode> modes, int rate) {
    float seconds = 0.0f;
    for (const Mode& mode : modes) {
        // The same length limit as in AddMode, so the buffer just holds the longest mode.
        seconds = std::max(seconds, std::min(mode.maxSeconds, 8.06f * mode.decay));
    }
    Buffer out = Silence(seconds, rate);
    for (const Mode& mode : modes) {
        AddMode(out, 0.0f, mode, rate);
    }
    return out;
}

float SoundSynth::Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void SoundSynth::Normalise(Buffer& samples, float peak) {
    float found = Peak(samples);
    // Silence has no peak to scale from and would divide by zero, so it is left as it is.
    if (found <= 0.0f) {
        return;
    }
    float gain = peak / found;
    for (float& s : samples) {
        s *= gain;
    }
}

void SoundSynth::FadeEdges(Buffer& samples, float seconds, int rate) {
    // Limited to half the buffer, so that in a very short sound the two fades meet without
    // overlapping.
    size_t count = std::min(Frames(seconds, rate), samples.size() / 2);
    for (size_t n = 0; n < count; ++n) {
        float gain = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(n) /
                                            static_cast<float>(count));
        samples[n] *= gain;
        samples[samples.size() - 1 - n] *= gain;
    }
}

void SoundSynth::FadeTail(Buffer& samples, float seconds, int rate) {
    size_t count = std::min(Frames(seconds, rate), samples.size());
    for (size_t n = 0; n < count; ++n) {
        float gain = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(n) /
                                            static_cast<float>(count));
        samples[samples.size() - 1 - n] *= gain;
    }
}

// Turns a recording longer than the loop into a seamless one by blending the part beyond
// loopFrames into the beginning. The first sample becomes samples[loopFrames], the natural
// successor of the last one kept, and the blend then moves over to the original beginning. With
// nothing beyond loopFrames, the buffer is left alone.
void SoundSynth::CloseLoop(Buffer& samples, size_t loopFrames) {
    if (loopFrames >= samples.size()) {
        return;
    }
    size_t overlap = std::min(samples.size() - loopFrames, loopFrames);
    // Equal power: the parts are unrelated sound, so their energies add.
    for (size_t n = 0; n < overlap; ++n) {
        float w = 0.5f * std::numbers::pi_v<float> * static_cast<float>(n) / static_cast<float>(overlap);
        samples[n] = samples[n] * std::sin(w) + samples[loopFrames + n] * std::cos(w);
    }
    samples.resize(loopFrames);
}

// Removes content above TopFrequency, and does nothing when that is too near half the rate for the
// filter to be useful.
void SoundSynth::BandLimit(Buffer& samples, int rate, bool loop) {
    if (samples.empty() || TopFrequency >= 0.45f * static_cast<float>(rate)) {
        return;
    }
    // The quality factors of the four sections of an eighth-order Butterworth filter.
    constexpr std::array<float, 4> Qs{0.50980f, 0.60134f, 0.89998f, 2.56292f};
    std::array<Biquad, 4> sections;
    for (size_t i = 0; i < Qs.size(); ++i) {
        sections[i] = Biquad::LowPass(TopFrequency, Qs[i], rate);
    }
    auto run = [&](float x) {
        for (Biquad& section : sections) {
            x = section.Process(x);
        }
        return x;
    };
    if (loop) {
        // The filter forgets within a few milliseconds; a fifth of a second of the end is plenty.
        size_t warm = std::min(samples.size(), Frames(0.2f, rate));
        // The output is thrown away; the run only fills the filters' memory, so the first sample
        // is filtered as though the loop had just come round.
        for (size_t i = samples.size() - warm; i < samples.size(); ++i) {
            run(samples[i]);
        }
    }
    for (float& s : samples) {
        s = run(s);
    }
}

// Subtracts the previous input and feeds back most of the previous output, so a constant offset
// dies away while faster movement passes. A lower frequency puts k closer to 1 and removes the
// offset more slowly. It starts from zero, so the first sample passes unchanged.
void SoundSynth::RemoveDc(Buffer& samples, float frequency, int rate) {
    float k = std::exp(-TwoPi * frequency / static_cast<float>(rate));
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& s : samples) {
        float y = s - previousIn + k * previousOut;
        previousIn = s;
        previousOut = y;
        s = y;
    }
}

} // namespace Project::Scripts
