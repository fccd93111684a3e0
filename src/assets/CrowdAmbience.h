#pragma once
// The stands' murmur: a handful of babbling voices (random syllables, each talker with a pitch and
// head size of its own) over a bed of speech-band noise that swells and ebbs like many more people
// further off, all a little muffled by distance. Rendered past its loop length and crossfaded into
// its own beginning, so it loops without a seam.

#include "assets/SoundSynth.h"

namespace Project::Scripts {

class CrowdAmbience {
public:
    static constexpr int SampleRate = SoundSynth::SampleRate; // the mixer's: nothing to resample
    static constexpr float LoopSeconds = 6.0f;
    static constexpr float OverlapSeconds = 0.6f;
    static constexpr int Talkers = 5;

    static SoundSynth::Buffer Compose(int rate = SampleRate);

private:
    static void AddTalker(SoundSynth::Buffer& out, int index, float seconds, int rate);
    static void AddMurmurBed(SoundSynth::Buffer& out, int rate);
};

} // namespace Project::Scripts
