#pragma once
// The background music: eight cheerful bars in C major (C G Am F C G F G) at 120 beats a minute,
// mallet lead with an echo, offbeat plucked chords, a bouncing bass and light drums. Every note is
// written modulo the loop's length, so tails that run past the end sound at the beginning and the
// loop is seamless by construction.

#include "assets/SoundSynth.h"

namespace Project::Scripts {

class MusicTrack {
public:
    static constexpr float BeatsPerMinute = 120.0f;
    static constexpr int Bars = 8;
    static constexpr int EighthsPerBar = 8;

    static float LoopSeconds() { return Bars * EighthsPerBar * EighthSeconds(); }
    static float EighthSeconds() { return 30.0f / BeatsPerMinute; }

    static SoundSynth::Buffer Compose(int rate = SoundSynth::SampleRate);

private:
    static void AddLead(SoundSynth::Buffer& out, int rate);
    static void AddChords(SoundSynth::Buffer& out, int rate);
    static void AddBass(SoundSynth::Buffer& out, int rate);
    static void AddDrums(SoundSynth::Buffer& out, int rate);
};

} // namespace Project::Scripts
