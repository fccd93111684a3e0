/*
 * Synthesises the looping music from tables of notes and chords. Compose makes a silent buffer one
 * loop long, lets the lead, chords, bass and drums each add themselves to it, then filters and
 * normalises the sum. The parts share only that buffer and the chord table, which both the chords
 * and the bass read. Inside a part each distinct sound is rendered once and mixed in wherever it
 * falls, with At turning a bar and an eighth into seconds.
 */
#include "assets/MusicTrack.h"

#include <array>
#include <map>
#include <utility>

namespace Project::Scripts {

namespace {

using Mode = SoundSynth::Mode;

// One melody note on a grid of eighths. Bar and eighth both count from 0, so {3, 6, 74, 1} starts
// on the seventh eighth of the fourth bar. The table need not be in time order, as each note is
// mixed at its own start; the pick-ups at its end rely on that.
struct Note {
    int bar;
    int eighth;
    int pitch;   // MIDI
    int eighths; // length
};

// The tune: a rising call in bars 1-4, answered an octave-ish higher in 5-8, leading back to bar 1.
constexpr std::array<Note, 52> Melody{{
    {0, 0, 76, 1}, {0, 1, 79, 1}, {0, 2, 84, 2}, {0, 4, 79, 1}, {0, 5, 81, 1}, {0, 6, 79, 2}, {1, 0, 74, 1},
    {1, 1, 79, 1}, {1, 2, 83, 2}, {1, 4, 81, 1}, {1, 5, 79, 1}, {1, 6, 74, 2}, {2, 0, 76, 1}, {2, 1, 81, 1},
    {2, 2, 84, 2}, {2, 4, 83, 1}, {2, 5, 81, 1}, {2, 6, 76, 2}, {3, 0, 77, 1}, {3, 1, 76, 1}, {3, 2, 74, 1},
    {3, 3, 72, 1}, {3, 4, 72, 2}, {3, 6, 74, 1}, {3, 7, 76, 1}, {4, 0, 79, 1}, {4, 1, 84, 1}, {4, 2, 88, 2},
    {4, 4, 86, 1}, {4, 5, 84, 1}, {4, 6, 79, 2}, {5, 0, 83, 1}, {5, 1, 81, 1}, {5, 2, 79, 2}, {5, 4, 74, 1},
    {5, 5, 79, 1}, {5, 6, 83, 2}, {6, 0, 81, 1}, {6, 1, 77, 1}, {6, 2, 72, 2}, {6, 4, 77, 1}, {6, 5, 81, 1},
    {6, 6, 84, 2}, {7, 0, 83, 2}, {7, 2, 79, 1}, {7, 3, 81, 1}, {7, 4, 83, 2}, {7, 6, 79, 1}, {7, 7, 74, 1},
    {7, 7, 67, 1}, {3, 7, 67, 1}, {5, 7, 71, 1}, // pick-up notes an octave below, for lift
}};

// Per bar: the chord's three voices (near one another, for smooth motion) and the bass root.
struct Chord {
    // MIDI pitches, strummed in this order; the first is also part of the cache key in AddChords.
    std::array<int, 3> voices;
    // A MIDI pitch too, the one the bass pattern's intervals are added to.
    int root;
};
constexpr std::array<Chord, 8> Chords{{
    {{60, 64, 67}, 48}, // C
    {{59, 62, 67}, 43}, // G
    {{60, 64, 69}, 45}, // Am
    {{60, 65, 69}, 41}, // F
    {{60, 64, 67}, 48}, // C
    {{59, 62, 67}, 43}, // G
    {{60, 65, 69}, 41}, // F
    {{59, 62, 67}, 43}, // G, back to C
}};

// Seconds from the start of the loop. Bar 3, eighth 6 is 30 eighths in, which at 0.25 s each gives
// 7.5 s.
float At(int bar, float eighth) {
    return (static_cast<float>(bar * MusicTrack::EighthsPerBar) + eighth) * MusicTrack::EighthSeconds();
}

} // namespace

SoundSynth::Buffer MusicTrack::Compose(int rate) {
    // 64 eighths of 0.25 s make 16 s. The mixes wrap at this length, so it must be exactly one
    // loop.
    SoundSynth::Buffer out = SoundSynth::Silence(LoopSeconds(), rate);
    AddLead(out, rate);
    AddChords(out, rate);
    AddBass(out, rate);
    AddDrums(out, rate);
    // Filtering and normalising come after the last part because they have to work on the finished
    // sum, not on one voice.
    SoundSynth::BandLimit(out, rate, true);
    SoundSynth::Normalise(out);
    return out;
}

// Each distinct note is rendered once and mixed in wherever it sounds.
void MusicTrack::AddLead(SoundSynth::Buffer& out, int rate) {
    std::map<std::pair<int, int>, SoundSynth::Buffer> rendered;
    for (const Note& note : Melody) {
        auto [found, made] = rendered.try_emplace({note.pitch, note.eighths});
        if (made) {
            // A mallet: the fundamental rings, the fourth partial gives the wooden knock.
            float hz = SoundSynth::NoteHz(static_cast<float>(note.pitch));
            // The sound outlasts its written length by 0.3 s, so notes overlap instead of stopping
            // dead: a single eighth rings for 0.55 s.
            float ring = static_cast<float>(note.eighths) * EighthSeconds() + 0.3f;
            const Mode modes[] = {{hz, 1.0f, 0.38f, 0.003f, ring},
                                  {hz * 4.0f, 0.3f, 0.05f, 0.001f, ring},
                                  {hz * 2.0f, 0.18f, 0.12f, 0.002f, ring}};
            found->second = SoundSynth::Render(modes, rate);
        }
        float start = At(note.bar, static_cast<float>(note.eighth));
        // Only the pick-up notes, 67 and 71, lie below 72, so they stay quieter than the tune they
        // lead into.
        float level = note.pitch < 72 ? 0.22f : 0.34f;
        // The final true makes Mix wrap at the end of the buffer. The echo of a note on the last
        // eighth needs it: 15.75 s plus 0.75 s is 16.5 s, heard 0.5 s into the loop.
        SoundSynth::Mix(out, start, found->second, level, rate, true);
        // A dotted-eighth echo, quiet, for space.
        SoundSynth::Mix(out, start + 3.0f * EighthSeconds(), found->second, level * 0.22f, rate, true);
    }
}

void MusicTrack::AddChords(SoundSynth::Buffer& out, int rate) {
    // Plucked strings on every offbeat, strummed a few milliseconds apart.
    std::map<int, SoundSynth::Buffer> rendered; // by the chord's lowest voice and root
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = Chords[static_cast<size_t>(bar)];
        // The root keeps apart chords with the same lowest voice: C is 60 * 128 + 48 = 7728, Am
        // 7725 and F 7721. Two chords alike in both but with other upper voices would share the
        // first one's sound, so such a chord needs a wider key.
        auto [found, made] = rendered.try_emplace(chord.voices[0] * 128 + chord.root);
        if (made) {
            // Room for the whole strum: the third string starts at 0.014 s and lasts up to 0.6 s,
            // so it ends by 0.614 s.
            found->second = SoundSynth::Silence(0.65f, rate);
            for (size_t v = 0; v < chord.voices.size(); ++v) {
                float hz = SoundSynth::NoteHz(static_cast<float>(chord.voices[v]));
                const Mode modes[] = {{hz, 1.0f, 0.16f, 0.002f, 0.6f},
                                      {hz * 2.0f, 0.45f, 0.09f, 0.002f, 0.4f},
                                      {hz * 3.0f, 0.2f, 0.05f, 0.001f, 0.3f}};
                SoundSynth::Mix(found->second, 0.007f * static_cast<float>(v),
                                SoundSynth::Render(modes, rate), 1.0f, rate);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            // Beats 0 to 3 land on eighths 1, 3, 5 and 7; the second and fourth plucks are a
            // little louder.
            float level = beat % 2 == 1 ? 0.15f : 0.12f;
            SoundSynth::Mix(out, At(bar, static_cast<float>(beat * 2 + 1)), found->second, level, rate, true);
        }
    }
}

void MusicTrack::AddBass(SoundSynth::Buffer& out, int rate) {
    // Root, octave, root, fifth, octave, fifth: a bounce on the eighths.
    struct Step {
        int eighth;
        // Semitones above the chord's root: 12 is the octave, 7 the fifth.
        int interval;
        int eighths;
    };
    // The lengths add up to 8 eighths, so the pattern fills its bar exactly. Over a root of 48 it
    // plays 48, 60, 48, 55, 60, 55.
    constexpr std::array<Step, 6> Pattern{
        {{0, 0, 2}, {2, 12, 1}, {3, 0, 1}, {4, 7, 2}, {6, 12, 1}, {7, 7, 1}}};
    // Length is in the key because it is built into the sound: the root comes both as two eighths
    // and as one.
    std::map<std::pair<int, int>, SoundSynth::Buffer> rendered;
    for (int bar = 0; bar < Bars; ++bar) {
        for (const Step& step : Pattern) {
            int pitch = Chords[static_cast<size_t>(bar)].root + step.interval;
            auto [found, made] = rendered.try_emplace({pitch, step.eighths});
            if (made) {
                float hz = SoundSynth::NoteHz(static_cast<float>(pitch));
                float length = static_cast<float>(step.eighths) * EighthSeconds();
                const Mode modes[] = {{hz, 0.33f, 0.3f, 0.004f, length},
                                      {hz * 2.0f, 0.17f, 0.12f, 0.003f, length},
                                      {hz * 3.0f, 0.06f, 0.06f, 0.002f, length}};
                found->second = SoundSynth::Render(modes, rate);
            }
            SoundSynth::Mix(out, At(bar, static_cast<float>(step.eighth)), found->second, 1.0f, rate, true);
        }
    }
}

void MusicTrack::AddDrums(SoundSynth::Buffer& out, int rate) {
    SoundSynth::Buffer kick = SoundSynth::Silence(0.2f, rate);
    // The pitch drops from 150 to 46 Hz. The level starts and ends at zero, as in the noise
    // envelopes below, so a hit neither begins nor stops with a click.
    SoundSynth::AddGlide(kick, 0.0f, 0.2f, 150.0f, 46.0f,
                         {{0.0f, 0.0f}, {0.003f, 0.5f}, {0.06f, 0.3f}, {0.2f, 0.0f}}, rate);
    SoundSynth::Buffer snare = SoundSynth::Silence(0.2f, rate);
    SoundSynth::AddMode(snare, 0.0f, Mode{190.0f, 0.16f, 0.04f, 0.001f, 0.2f}, rate);
    SoundSynth::AddNoiseBand(snare, 0.0f, 0.18f, {{0.0f, 3000.0f}, {0.18f, 1800.0f}}, 0.7f,
                             {{0.0f, 0.0f}, {0.002f, 0.3f}, {0.03f, 0.14f}, {0.18f, 0.0f}}, 101, rate);
    // Two hats taken in turn, so the noise does not repeat on every eighth.
    std::array<SoundSynth::Buffer, 2> hats;
    for (size_t i = 0; i < hats.size(); ++i) {
        hats[i] = SoundSynth::Silence(0.05f, rate);
        // The hats are alike but for the 202 or 203, which gives each its own noise.
        SoundSynth::AddNoiseBand(hats[i], 0.0f, 0.05f, {{0.0f, 8500.0f}}, 1.2f,
                                 {{0.0f, 0.0f}, {0.001f, 1.0f}, {0.05f, 0.0f}},
                                 202 + static_cast<uint32_t>(i), rate);
    }
    for (int bar = 0; bar < Bars; ++bar) {
        // Kick on the first and third beats, snare on the second and fourth.
        SoundSynth::Mix(out, At(bar, 0.0f), kick, 1.0f, rate, true);
        SoundSynth::Mix(out, At(bar, 4.0f), kick, 1.0f, rate, true);
        // True for bars 3 and 7, the last of each four-bar phrase.
        if (bar % 4 == 3) {
            SoundSynth::Mix(out, At(bar, 7.0f), kick, 0.8f, rate, true); // a push into the next phrase
        }
        SoundSynth::Mix(out, At(bar, 2.0f), snare, 1.0f, rate, true);
        SoundSynth::Mix(out, At(bar, 6.0f), snare, 1.0f, rate, true);
        // Even eighths take the first hat quietly, odd ones the second at nearly twice the level,
        // which stresses the offbeats.
        for (int eighth = 0; eighth < EighthsPerBar; ++eighth) {
            SoundSynth::Mix(out, At(bar, static_cast<float>(eighth)), hats[static_cast<size_t>(eighth % 2)],
                            eighth % 2 == 1 ? 0.11f : 0.06f, rate, true);
        }
    }
}

} // namespace Project::Scripts
