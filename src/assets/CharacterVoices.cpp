/*
 * Describes each shout as a VoiceSynth::Line and has VoiceSynth::Speak render it at SampleRate.
 * Scream and Grunt work alike: settings common to their variants come first, then a switch writes
 * length, pitch, vowels, voice and breath as points in time and may override those settings. Pitch
 * is written once, for the male register, and raised by Scaled for the female one. Nothing is kept
 * between calls, and the seed follows from the arguments alone, so equal arguments give an equal
 * line.
 */
#include "assets/CharacterVoices.h"

#include "assets/VoiceSynth.h"

namespace Project::Scripts {

namespace {

using Vowel = VoiceSynth::Vowel;
using Curve = SoundSynth::Curve;

// Times the pitch points by `scale`: the female register sits near an octave above the male.
Curve Scaled(Curve curve, float scale) {
    for (auto& point : curve.points) {
        // Only the value is scaled, not the time in `first`, and on the by-value copy: at 1.9, a
        // point of 330 Hz at 0.12 s becomes 627 Hz at 0.12 s.
        point.second *= scale;
    }
    return curve;
}

} // namespace

SoundSynth::Buffer CharacterVoices::Scream(int variant, bool female) {
    VoiceSynth::Line line;
    line.female = female;
    // Taken from the variant before the remainder below: variant 1 gives 302 male and 303 female,
    // while variant 3 has the points of variant 0 but seed 306.
    line.seed = 300u + static_cast<uint32_t>(variant) * 2u + (female ? 1u : 0u);
    line.openQuotient = female ? 0.5f : 0.42f; // pressed, bright
    line.roughness = female ? 0.03f : 0.14f;
    line.jitter = female ? 0.015f : 0.025f;
    line.breathiness = 0.25f;
    line.vibratoHz = 6.0f;
    line.formantShift = 1.06f; // a wide-open mouth
    const float scale = female ? 1.9f : 1.0f;
    // A negative variant leaves a remainder of zero or less, so -1 ends up in the default case.
    switch (variant % ScreamVariants) {
    case 0: // "aaah!"
        line.seconds = 0.9f;
        line.pitch = Scaled({{0.0f, 240.0f}, {0.12f, 330.0f}, {0.6f, 305.0f}, {0.9f, 200.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Ah}};
        line.voice = {{0.0f, 0.0f}, {0.05f, 1.0f}, {0.55f, 0.9f}, {0.9f, 0.0f}};
        line.breath = {{0.0f, 0.3f}, {0.06f, 0.05f}, {0.9f, 0.0f}};
        line.vibratoDepth = 0.4f;
        break;
    case 1: // "aaaugh!"
        line.seconds = 1.1f;
        line.pitch =
            Scaled({{0.0f, 280.0f}, {0.1f, 360.0f}, {0.5f, 340.0f}, {0.8f, 260.0f}, {1.1f, 180.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Ah}, {0.5f, Vowel::Ah}, {0.9f, Vowel::Oh}};
        line.voice = {{0.0f, 0.0f}, {0.04f, 1.0f}, {0.7f, 0.85f}, {1.1f, 0.0f}};
        line.breath = {{0.0f, 0.2f}, {0.05f, 0.05f}, {0.9f, 0.05f}, {1.1f, 0.0f}};
        line.vibratoDepth = 0.3f;
        // Builds on the value set before the switch (0.14 becomes 0.182 for a male voice), so that
        // assignment has to stay ahead of it.
        line.roughness *= 1.3f;
        break;
    default: // "whoa-aah!"
        line.seconds = 1.0f;
        line.pitch =
            Scaled({{0.0f, 200.0f}, {0.2f, 300.0f}, {0.4f, 380.0f}, {0.7f, 340.0f}, {1.0f, 220.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Oo}, {0.15f, Vowel::Oh}, {0.35f, Vowel::Ah}};
        line.voice = {{0.0f, 0.0f}, {0.06f, 0.8f}, {0.4f, 1.0f}, {0.75f, 0.8f}, {1.0f, 0.0f}};
        line.breath = {{0.0f, 0.1f}, {1.0f, 0.0f}};
        line.vibratoDepth = 0.6f;
        break;
    }
    return VoiceSynth::Speak(line, SampleRate);
}

SoundSynth::Buffer CharacterVoices::Grunt(int variant, bool female) {
    VoiceSynth::Line line;
    line.female = female;
    line.seed = 700u + static_cast<uint32_t>(variant) * 2u + (female ? 1u : 0u);
    line.openQuotient = 0.45f;
    line.jitter = 0.02f;
    const float scale = female ? 1.85f : 1.0f;
    switch (variant % GruntVariants) {
    case 0: // "hup!": breath, a short vowel, lips closing
        line.seconds = 0.3f;
        line.pitch = Scaled({{0.0f, 150.0f}, {0.09f, 185.0f}, {0.2f, 150.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Uh}, {0.15f, Vowel::Uh}, {0.2f, Vowel::Oo}};
        line.breath = {{0.0f, 0.0f},  {0.01f, 0.45f}, {0.05f, 0.35f}, {0.075f, 0.0f},
                       {0.22f, 0.0f}, {0.23f, 0.06f}, {0.26f, 0.0f}};
        // Voice is zero until 0.045 s and full at 0.075 s, just when the first breath has died
        // away, so the puff leads into the vowel.
        line.voice = {{0.0f, 0.0f}, {0.045f, 0.0f}, {0.075f, 1.0f}, {0.17f, 0.9f}, {0.2f, 0.0f}};
        break;
    case 1: // "hngh": strained nasal effort, released with a push of air
        line.seconds = 0.38f;
        line.pitch = Scaled({{0.0f, 125.0f}, {0.12f, 150.0f}, {0.3f, 112.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Ng}, {0.22f, Vowel::Ng}, {0.3f, Vowel::Uh}};
        line.breath = {{0.0f, 0.04f}, {0.24f, 0.04f}, {0.28f, 0.3f}, {0.36f, 0.0f}};
        // Voice drops from 0.22 s on while the breath climbs to its peak at 0.28 s and the vowel
        // opens from Ng to Uh: together they make the release.
        line.voice = {{0.0f, 0.0f}, {0.03f, 0.9f}, {0.22f, 1.0f}, {0.3f, 0.45f}, {0.36f, 0.0f}};
        line.roughness = female ? 0.1f : 0.2f;
        line.jitter = 0.035f;
        line.openQuotient = 0.35f;
        break;
    default: // "hah!"
        line.seconds = 0.3f;
        line.pitch = Scaled({{0.0f, 165.0f}, {0.08f, 200.0f}, {0.26f, 140.0f}}, scale);
        line.vowels = {{0.0f, Vowel::Ah}};
        line.breath = {{0.0f, 0.0f}, {0.01f, 0.5f}, {0.04f, 0.4f}, {0.065f, 0.02f}, {0.3f, 0.0f}};
        line.voice = {{0.0f, 0.0f}, {0.035f, 0.0f}, {0.065f, 1.0f}, {0.15f, 0.75f}, {0.28f, 0.0f}};
        line.roughness = female ? 0.05f : 0.15f;
        break;
    }
    return VoiceSynth::Speak(line, SampleRate);
}

} // namespace Project::Scripts
