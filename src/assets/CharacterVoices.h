#pragma once
// The characters' voices, in a male and a female register: screams when knocked out ("aaah!",
// "aaaugh!", "whoa-aah!") and the grunts of a racket strike ("hup!", "hngh", "hah!").

#include "assets/SoundSynth.h"

namespace Project::Scripts {

class CharacterVoices {
public:
    static constexpr int SampleRate = SoundSynth::SampleRate; // the mixer's: nothing to resample
    static constexpr int ScreamVariants = 3;
    static constexpr int GruntVariants = 3;

    static SoundSynth::Buffer Scream(int variant, bool female);
    static SoundSynth::Buffer Grunt(int variant, bool female);
};

} // namespace Project::Scripts
