#include "assets/VoiceSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Project::Scripts {

namespace {
// Pitch, levels and formants are read this often, in samples (under 3 ms at 22 kHz), and ramped
// linearly in between.
constexpr size_t ControlBlock = 64;
} // namespace

VoiceSynth::Shape VoiceSynth::ShapeOf(Vowel vowel, bool female) {
    // Peterson and Barney's averages for F1..F3; F4 and the bandwidths are typical values.
    switch (vowel) {
    case Vowel::Ah:
        return female ? Shape{{850, 1220, 2810, 4000}, {90, 110, 170, 250}, 0}
                      : Shape{{730, 1090, 2440, 3400}, {80, 100, 150, 250}, 0};
    case Vowel::Uh:
        return female ? Shape{{760, 1400, 2780, 4000}, {90, 110, 170, 250}, 0}
                      : Shape{{640, 1190, 2390, 3400}, {80, 100, 150, 250}, 0};
    case Vowel::Oh:
        return female ? Shape{{590, 920, 2710, 4000}, {90, 100, 170, 250}, 0}
                      : Shape{{570, 840, 2410, 3400}, {80, 90, 150, 250}, 0};
    case Vowel::Oo:
        return female ? Shape{{370, 950, 2670, 4000}, {70, 100, 170, 250}, 0}
                      : Shape{{300, 870, 2240, 3400}, {60, 90, 150, 250}, 0};
    case Vowel::Eh:
        return female ? Shape{{610, 2330, 2990, 4000}, {80, 120, 170, 250}, 0}
                      : Shape{{530, 1840, 2480, 3400}, {70, 110, 150, 250}, 0};
    case Vowel::Ee:
        return female ? Shape{{310, 2790, 3310, 4200}, {60, 120, 170, 250}, 0}
                      : Shape{{270, 2290, 3010, 3600}, {50, 110, 150, 250}, 0};
    case Vowel::Ng:
        return female ? Shape{{320, 1500, 2700, 4000}, {110, 300, 350, 400}, 1}
                      : Shape{{280, 1300, 2300, 3400}, {100, 300, 350, 400}, 1};
    }
    return ShapeOf(Vowel::Ah, female);
}

VoiceSynth::Shape VoiceSynth::ShapeAt(const Line& line, float seconds) {
    const auto& targets = line.vowels;
    if (targets.empty()) {
        return ShapeOf(Vowel::Ah, line.female);
    }
    size_t after = 0;
    while (after < targets.size() && targets[after].first <= seconds) {
        ++after;
    }
    if (after == 0 || after == targets.size()) {
        return ShapeOf(targets[after == 0 ? 0 : targets.size() - 1].second, line.female);
    }
    const auto& [t0, v0] = targets[after - 1];
    const auto& [t1, v1] = targets[after];
    Shape a = ShapeOf(v0, line.female);
    Shape b = ShapeOf(v1, line.female);
    float f = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0f;
    Shape mixed{};
    for (int i = 0; i < 4; ++i) {
        mixed.frequency[i] = a.frequency[i] + (b.frequency[i] - a.frequency[i]) * f;
        mixed.bandwidth[i] = a.bandwidth[i] + (b.bandwidth[i] - a.bandwidth[i]) * f;
    }
    mixed.nasal = a.nasal + (b.nasal - a.nasal) * f;
    return mixed;
}

SoundSynth::Buffer VoiceSynth::Speak(const Line& line, int rate) {
    SoundSynth::Buffer out = SoundSynth::Silence(line.seconds, rate);
    SoundSynth::Noise noise(line.seed);
    const float perSample = 1.0f / static_cast<float>(rate);
    // One period of Rosenberg's glottal flow and its slope (scaled so the closing peak is -1),
    // tabulated once per line and read with linear interpolation.
    constexpr size_t TableSize = 512;
    const float opening = line.openQuotient * 0.65f;
    const float closing = line.openQuotient * 0.35f;
    std::array<float, TableSize + 1> flowTable{};
    std::array<float, TableSize + 1> slopeTable{};
    for (size_t i = 0; i < TableSize; ++i) {
        float p = static_cast<float>(i) / TableSize;
        if (p < opening) {
            float x = p / opening;
            flowTable[i] = 0.5f - 0.5f * SoundSynth::Sin(0.5f * x + 0.25f);
            slopeTable[i] = (closing / opening) * SoundSynth::Sin(0.5f * x);
        } else if (p < opening + closing) {
            float x = (p - opening) / closing;
            flowTable[i] = SoundSynth::Sin(0.25f * x + 0.25f);
            slopeTable[i] = -SoundSynth::Sin(0.25f * x);
        }
    }
    flowTable[TableSize] = flowTable[0];
    slopeTable[TableSize] = slopeTable[0];
    const float breathiness = line.breathiness;
    const float jitter = line.jitter;
    const float roughness = line.roughness;
    const float mouthK = SoundSynth::Smoother::Of(700.0f, rate).k;

    // Filter state in plain locals, out of reach of the stores to `out`, so it stays in registers.
    // The cascade runs skewed: each sample, stage k filters what stage k - 1 made the sample before,
    // so the four recurrences do not wait on one another; the output comes three samples late.
    constexpr size_t Skew = 3;
    float a[4] = {}, b[4] = {}, c[4] = {};
    float y1[4] = {};
    float y2[4] = {};
    float stage[3] = {}; // outputs of stages 1 to 3 from the sample before
    float mouth = 0.0f;
    float nasal = 0.0f;
    auto filter = [&](float x, size_t n) {
        float s1 = (b[0] * y1[0] + c[0] * y2[0]) + a[0] * x;
        float s2 = (b[1] * y1[1] + c[1] * y2[1]) + a[1] * stage[0];
        float s3 = (b[2] * y1[2] + c[2] * y2[2]) + a[2] * stage[1];
        float s4 = (b[3] * y1[3] + c[3] * y2[3]) + a[3] * stage[2];
        y2[0] = y1[0], y2[1] = y1[1], y2[2] = y1[2], y2[3] = y1[3];
        y1[0] = s1, y1[1] = s2, y1[2] = s3, y1[3] = s4;
        stage[0] = s1, stage[1] = s2, stage[2] = s3;
        mouth += mouthK * (s4 - mouth);
        if (n >= Skew) {
            out[n - Skew] = s4 + (mouth - s4) * nasal;
        }
    };
    float phase = 0.0f;
    float periodScale = 1.0f; // jitter of the current period
    float pulseGain = 1.0f;
    bool oddPulse = false;
    auto pitchAt = [&](float t) {
        float vibrato = line.vibratoDepth * SoundSynth::Sin(line.vibratoHz * t) / 12.0f;
        return line.pitch.At(t) * std::exp2(vibrato);
    };
    for (size_t start = 0; start < out.size(); start += ControlBlock) {
        const size_t end = std::min(out.size(), start + ControlBlock);
        const float t = static_cast<float>(start) * perSample;
        const float next = t + static_cast<float>(ControlBlock) * perSample;
        const float steps = static_cast<float>(ControlBlock);
        float frequency = pitchAt(t) * perSample;
        const float frequencyStep = (pitchAt(next) * perSample - frequency) / steps;
        float voice = line.voice.At(t);
        const float voiceStep = (line.voice.At(next) - voice) / steps;
        float breath = line.breath.At(t);
        const float breathStep = (line.breath.At(next) - breath) / steps;
        // Between phrases the filters have rung out: skip the silence, and never reach denormals.
        bool quiet = voice == 0.0f && voiceStep == 0.0f && breath == 0.0f && breathStep == 0.0f;
        if (quiet && std::fabs(y1[3]) + std::fabs(y2[3]) + std::fabs(stage[2]) < 1e-7f) {
            continue;
        }
        const Shape shape = ShapeAt(line, t);
        // A high voice opens the jaw until the first formant rides above the fundamental (singers
        // and screamers do), and its resonances are broader.
        const float fundamental = frequency * static_cast<float>(rate);
        const float broaden = std::sqrt(std::max(1.0f, fundamental / 300.0f));
        for (int i = 0; i < 4; ++i) {
            float formant = shape.frequency[i] * line.formantShift;
            if (i == 0) {
                formant = std::max(formant, 1.15f * fundamental);
            }
            SoundSynth::Resonator tuned;
            tuned.Set(formant, shape.bandwidth[i] * broaden, rate);
            a[i] = tuned.a;
            b[i] = tuned.b;
            c[i] = tuned.c;
        }
        nasal = shape.nasal;

        for (size_t n = start; n < end; ++n) {
            phase += frequency * periodScale;
            if (phase >= 1.0f) {
                phase -= 1.0f;
                periodScale = 1.0f + jitter * noise.Next();
                oddPulse = !oddPulse;
                pulseGain = (oddPulse ? 1.0f - roughness : 1.0f) * (1.0f + 0.5f * jitter * noise.Next());
            }
            float where = phase * TableSize;
            auto index = static_cast<int32_t>(where); // a signed conversion is one instruction
            float fraction = where - static_cast<float>(index);
            float flow = flowTable[index] + (flowTable[index + 1] - flowTable[index]) * fraction;
            float slope = slopeTable[index] + (slopeTable[index + 1] - slopeTable[index]) * fraction;
            float white = noise.Next();
            filter(voice * pulseGain * (slope + breathiness * flow * white) + breath * white, n);

            voice += voiceStep;
            breath += breathStep;
            frequency += frequencyStep;
        }
    }
    for (size_t n = out.size(); n < out.size() + Skew; ++n) {
        filter(0.0f, n);
    }
    return out;
}

} // namespace Project::Scripts
