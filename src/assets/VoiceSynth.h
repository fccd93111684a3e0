#pragma once
// A small source-filter voice for the characters' screams and grunts and the crowd's babble: a
// glottal pulse train (Rosenberg's pulse, differentiated) with a pitch contour, vibrato, jitter and
// strain, plus breath noise, through a cascade of four formant resonators that glide between vowel
// targets. Nasal murmur ("ng") closes the mouth by blending in a low-passed copy. The output has
// no offset to remove: the pulse's slope and the noise both average zero.

#include "assets/SoundSynth.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Project::Scripts {

class VoiceSynth {
public:
    enum class Vowel : uint8_t { Ah, Uh, Oh, Oo, Eh, Ee, Ng };

    struct Line {
        float seconds = 1.0f;
        bool female = false;
        SoundSynth::Curve pitch{{0.0f, 120.0f}};                        // fundamental, Hz
        std::vector<std::pair<float, Vowel>> vowels{{0.0f, Vowel::Ah}}; // targets; glides in between
        SoundSynth::Curve voice{{0.0f, 1.0f}};                          // level of the voiced source
        SoundSynth::Curve breath{{0.0f, 0.0f}}; // level of breath noise ("h", exhaling)
        float breathiness = 0.15f;              // noise riding on the open glottis
        float vibratoHz = 5.5f;
        float vibratoDepth = 0.0f; // semitones
        float jitter = 0.01f;      // random change of each period, as a fraction
        float roughness = 0.0f;    // every other pulse this much weaker: the subharmonic of strain
        float openQuotient = 0.6f; // part of each period the glottis is open; lower is more pressed
        float formantShift = 1.0f; // scales every formant: small heads, wide-open screams
        uint32_t seed = 1;
    };

    static SoundSynth::Buffer Speak(const Line& line, int rate = SoundSynth::SampleRate);

private:
    struct Shape {
        float frequency[4];
        float bandwidth[4];
        float nasal; // 0 open mouth, 1 closed
    };

    static Shape ShapeOf(Vowel vowel, bool female);
    static Shape ShapeAt(const Line& line, float seconds);
};

} // namespace Project::Scripts
