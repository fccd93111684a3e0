/*
 * Renders a loop of crowd noise in one pass: Compose starts from silence, lets AddTalker and then
 * AddMurmurBed add onto the same buffer, and finishes the mix as a whole. The buffer is longer
 * than the loop by OverlapSeconds, 6.6 s for a loop of 6 s, and CloseLoop needs that tail. The
 * random choices come from generators with fixed seeds, so the talkers' lines and the bed's levels
 * are the same on each run at a given rate.
 */
#include "assets/CrowdAmbience.h"

#include "assets/VoiceSynth.h"

#include <array>
#include <cmath>

namespace Project::Scripts {

SoundSynth::Buffer CrowdAmbience::Compose(int rate) {
    const float seconds = LoopSeconds + OverlapSeconds;
    SoundSynth::Buffer out = SoundSynth::Silence(seconds, rate);
    for (int i = 0; i < Talkers; ++i) {
        AddTalker(out, i, seconds, rate);
    }
    AddMurmurBed(out, rate);
    // The filter starts from rest, so it runs over the long buffer before CloseLoop; run
    // afterwards, its start-up would sit at the loop's beginning and not match the end.
    SoundSynth::Biquad distance = SoundSynth::Biquad::LowPass(3200.0f, 0.7f, rate);
    for (float& s : out) {
        s = distance.Process(s);
    }
    SoundSynth::RemoveDc(out, 80.0f, rate);
    SoundSynth::CloseLoop(out, SoundSynth::Frames(LoopSeconds, rate));
    SoundSynth::BandLimit(out, rate, true);
    SoundSynth::Normalise(out);
    return out;
}

void CrowdAmbience::AddTalker(SoundSynth::Buffer& out, int index, float seconds, int rate) {
    using Vowel = VoiceSynth::Vowel;
    constexpr std::array<Vowel, 6> Vowels{Vowel::Ah, Vowel::Uh, Vowel::Oh, Vowel::Eh, Vowel::Ee, Vowel::Oo};
    // One generator per talker supplies its choices in sequence, so an added or moved draw changes
    // those that follow it.
    SoundSynth::Noise choice(0xc0ffee + static_cast<uint32_t>(index) * 7919u);

    VoiceSynth::Line line;
    line.seconds = seconds;
    line.female = index % 2 == 1;
    line.seed = 17u + static_cast<uint32_t>(index);
    line.jitter = 0.02f;
    line.breathiness = 0.3f;
    line.openQuotient = 0.65f;
    line.formantShift = choice.Uniform(0.94f, 1.08f);
    // The points are appended below, so whatever a new Line holds is cleared first.
    line.pitch.points.clear();
    line.voice.points.clear();
    line.vowels.clear();
    float base = line.female ? choice.Uniform(185.0f, 240.0f) : choice.Uniform(95.0f, 140.0f);
    // Phrases of a few syllables with a falling line, then a breath.
    float t = choice.Uniform(0.0f, 0.4f);
    line.voice.points.push_back({0.0f, 0.0f});
    while (t < seconds) {
        int syllables = static_cast<int>(choice.Uniform(3.0f, 9.0f));
        float phrasePitch = base * choice.Uniform(1.0f, 1.25f);
        for (int s = 0; s < syllables && t < seconds; ++s) {
            float length = choice.Uniform(0.11f, 0.26f);
            // Each syllable starts 3% of the phrase pitch lower, before the random spread: the
            // fifth (s = 4) is at 0.88 of it.
            float pitch = phrasePitch * (1.0f - 0.03f * static_cast<float>(s)) * choice.Uniform(0.92f, 1.1f);
            line.pitch.points.push_back({t, pitch});
            line.vowels.push_back(
                {t + 0.3f * length, Vowels[static_cast<size_t>(choice.Uniform(0.0f, 5.99f))]});
            line.voice.points.push_back({t, 0.05f});
            // A syllable of 0.2 s starting at 1.0 s peaks at 1.06 s and is down to 0.25 at 1.17 s,
            // before the next one starts at 1.2 s.
            line.voice.points.push_back({t + 0.3f * length, choice.Uniform(0.6f, 1.0f)});
            line.voice.points.push_back({t + 0.85f * length, 0.25f});
            t += length;
        }
        // The pause added next is at least 0.15 s, so this closing zero stays ahead of the next
        // phrase and the points keep their time order.
        line.voice.points.push_back({t + 0.05f, 0.0f});
        t += choice.Uniform(0.15f, 0.6f);
    }
    SoundSynth::Buffer voice = VoiceSynth::Speak(line, rate);
    float gain = choice.Uniform(0.5f, 1.0f);
    for (size_t n = 0; n < out.size() && n < voice.size(); ++n) {
        out[n] += gain * voice[n];
    }
}

void CrowdAmbience::AddMurmurBed(SoundSynth::Buffer& out, int rate) {
    // Many far voices blur into noise shaped like speech (most energy 300 Hz to 2 kHz), rising
    // and falling at a syllable-ish rate in a few independent bands.
    struct Band {
        float centre;
        float q;
        float level;
        float wobbleHz;
    };
    constexpr std::array<Band, 4> Bands{{{350.0f, 1.2f, 0.8f, 3.1f},
                                         {700.0f, 1.4f, 1.0f, 4.3f},
                                         {1300.0f, 1.6f, 0.6f, 3.7f},
                                         {2400.0f, 1.8f, 0.3f, 5.2f}}};
    SoundSynth::Noise noise(4242);
    std::array<SoundSynth::Biquad, Bands.size()> filters;
    std::array<SoundSynth::Smoother, Bands.size()> wobble;
    std::array<float, Bands.size()> targets{};
    for (size_t b = 0; b < Bands.size(); ++b) {
        filters[b] = SoundSynth::Biquad::BandPass(Bands[b].centre, Bands[b].q, rate);
        wobble[b] = SoundSynth::Smoother::Of(Bands[b].wobbleHz, rate);
    }
    // A new random level for each band every so often, smoothed into a babble-like flutter.
    const size_t hold = static_cast<size_t>(rate / 12);
    for (size_t n = 0; n < out.size(); ++n) {
        float sum = 0.0f;
        float white = noise.Next();
        for (size_t b = 0; b < Bands.size(); ++b) {
            // The bands change level in turn, a quarter of a hold apart: at 48000 Hz the hold is
            // 4000 frames and the bands change at 0, 1000, 2000 and 3000. The rate must be at
            // least 12, or the hold is zero and the remainder undefined.
            if (n % hold == b * hold / Bands.size()) {
                // For noise between -1 and 1 the target lies between 0.35 and 1, so a band never
                // aims at silence once it has had its first target.
                targets[b] = 0.35f + 0.65f * (0.5f + 0.5f * noise.Next());
            }
            float level = wobble[b].Process(targets[b]);
            sum += Bands[b].level * level * filters[b].Process(white);
        }
        out[n] += 0.9f * sum;
    }
}

} // namespace Project::Scripts
