/*
 * Builds the game's audio clips from arithmetic instead of recordings. Each effect has a function
 * that layers tones, glides and filtered noise from SoundSynth into a buffer, and OneShot then
 * band-limits, fades and levels that buffer before wrapping it in a clip. The constructor runs
 * them in turn, adds the voices from CharacterVoices and takes the two loops from their own
 * composers. Noise seeds are fixed numbers, so a given effect is built from the same random draws
 * on each run. After construction the bank is only read: AllClips hands out pointers into it, and
 * Preload passes those to the audio system.
 */
#include "assets/SoundBank.h"

#include "assets/CharacterVoices.h"
#include "assets/CrowdAmbience.h"
#include "assets/MusicTrack.h"
#include "assets/SoundSynth.h"
#include "assets/VoiceSynth.h"
#include "platform/audio/AudioSystem.h"

#include <array>
#include <cmath>
#include <string>

namespace Project::Scripts {

namespace {

using Buffer = SoundSynth::Buffer;
using Curve = SoundSynth::Curve;
using Mode = SoundSynth::Mode;
constexpr int Rate = SoundSynth::SampleRate;

// Finishes a raw buffer as a clip. The order matters: filtering changes both the edges and the
// peak, so the fades come after it, and levelling comes last so that the loudest sample of the
// finished sound lands on the common peak. Because of that, levels inside the recipes only set the
// balance between layers, not the loudness of the clip. The rate must be the one the samples were
// made at, or pitch and fade lengths come out wrong.
Platform::AudioClip OneShot(std::string name, Buffer samples, int rate = Rate) {
    SoundSynth::BandLimit(samples, rate);
    SoundSynth::FadeEdges(samples, SoundSynth::EdgeFadeSeconds, rate);
    SoundSynth::Normalise(samples);
    return Platform::AudioClip(std::move(name), std::move(samples), rate);
}

// Numbers a variant within its list, from 0: "explosionSfx" and 2 give "explosionSfx/2".
std::string VariantName(const char* list, size_t index) {
    return std::string(list) + "/" + std::to_string(index);
}

// A bright bell: inharmonic upper partials that die first.
void AddBell(Buffer& out, float start, float midi, float level, float decay) {
    // The fundamental is cut at 6 decays, where it has fallen to about 0.25% of its level. The
    // partials above it get shorter decays, so the tone starts bright and mellows as it rings.
    float hz = SoundSynth::NoteHz(midi);
    SoundSynth::AddMode(out, start, Mode{hz, level, decay, 0.002f, 6.0f * decay}, Rate);
    SoundSynth::AddMode(out, start, Mode{hz * 2.0f, level * 0.35f, decay * 0.45f, 0.002f, 3.0f}, Rate);
    SoundSynth::AddMode(out, start, Mode{hz * 3.0f, level * 0.18f, decay * 0.3f, 0.001f, 3.0f}, Rate);
    SoundSynth::AddMode(out, start, Mode{hz * 4.2f, level * 0.08f, decay * 0.18f, 0.001f, 3.0f}, Rate);
}

Buffer Button() {
    Buffer out = SoundSynth::Silence(0.1f);
    // The rising glide is the body of the click; the short 1850 Hz mode laid over its start gives
    // it a hard edge.
    SoundSynth::AddGlide(out, 0.0f, 0.07f, 620.0f, 940.0f, {{0.0f, 0.0f}, {0.003f, 0.8f}, {0.07f, 0.0f}},
                         Rate);
    SoundSynth::AddMode(out, 0.0f, Mode{1850.0f, 0.25f, 0.012f, 0.001f, 0.1f}, Rate);
    return out;
}

Buffer LevelCompleted() {
    Buffer out = SoundSynth::Silence(1.6f);
    // G4 C5 E5 G5 up, then the C chord with a sparkle on top.
    constexpr std::array<float, 4> Run{67, 72, 76, 79};
    // The notes start at 0, 0.09, 0.18 and 0.27 s, so the run is over before the chord enters at
    // 0.38 s.
    for (size_t i = 0; i < Run.size(); ++i) {
        AddBell(out, 0.09f * static_cast<float>(i), Run[i], 0.45f, 0.18f);
    }
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
        AddBell(out, 0.38f, note, 0.32f, 0.32f);
    }
    constexpr std::array<float, 3> Sparkle{88, 91, 96};
    for (size_t i = 0; i < Sparkle.size(); ++i) {
        AddBell(out, 0.5f + 0.06f * static_cast<float>(i), Sparkle[i], 0.12f, 0.15f);
    }
    // The chord's fundamentals would ring until 0.38 + 6 * 0.32 = 2.3 s, past the 1.6 s buffer.
    // This fade brings them to silence instead of letting the buffer's end chop them.
    SoundSynth::FadeTail(out, 0.3f);
    return out;
}

Buffer RewardCoin() {
    Buffer out = SoundSynth::Silence(0.45f);
    // B5 then E6, the second ringing.
    SoundSynth::AddMode(out, 0.0f, Mode{987.8f, 0.5f, 0.05f, 0.001f, 0.07f}, Rate);
    // Both modes of the first note stop at 0.07 s, the moment the second note starts, so the two
    // don't blur together.
    SoundSynth::AddMode(out, 0.0f, Mode{1975.5f, 0.2f, 0.03f, 0.001f, 0.07f}, Rate);
    AddBell(out, 0.07f, 88.0f, 0.6f, 0.14f);
    SoundSynth::AddMode(out, 0.07f, Mode{5274.0f, 0.06f, 0.05f, 0.001f, 0.3f}, Rate);
    // The second note's bell is still sounding when the buffer ends, so it is faded out here.
    SoundSynth::FadeTail(out, 0.08f);
    return out;
}

Buffer Pop() {
    Buffer out = SoundSynth::Silence(0.12f);
    // A bubble's pop chirps upwards.
    SoundSynth::AddGlide(out, 0.0f, 0.115f, 340.0f, 720.0f,
                         {{0.0f, 0.0f}, {0.003f, 1.0f}, {0.025f, 0.55f}, {0.115f, 0.0f}}, Rate);
    // A 20 ms puff of noise under the chirp's start, for the burst of the bubble's skin.
    SoundSynth::AddNoiseBand(out, 0.0f, 0.02f, {{0.0f, 900.0f}}, 0.8f,
                             {{0.0f, 0.0f}, {0.001f, 0.6f}, {0.02f, 0.0f}}, 11, Rate);
    return out;
}

Buffer Drip() {
    Buffer out = SoundSynth::Silence(0.25f);
    SoundSynth::AddGlide(out, 0.0f, 0.09f, 800.0f, 2000.0f,
                         {{0.0f, 0.0f}, {0.002f, 0.9f}, {0.03f, 0.7f}, {0.09f, 0.0f}}, Rate);
    // Rings at the pitch the glide is heading for and enters before the glide has faded, so the
    // drop seems to settle into its own resonance.
    SoundSynth::AddMode(out, 0.04f, Mode{2000.0f, 0.35f, 0.05f, 0.004f, 0.2f}, Rate);
    return out;
}

Buffer Fail() {
    // "Wah, wah, wah, waaah": a muted horn is a voice saying "oo-ah" at each note.
    VoiceSynth::Line line;
    line.seconds = 1.7f;
    line.jitter = 0.003f;
    line.breathiness = 0.05f;
    line.openQuotient = 0.55f;
    line.vibratoHz = 5.0f;
    constexpr std::array<float, 4> Notes{55, 54, 53, 52}; // G3 F#3 F3 E3
    constexpr float Step = 0.32f;
    // Whatever points a new Line starts with must go first, since the loop below only appends.
    line.pitch.points.clear();
    line.voice.points.clear();
    line.vowels.clear();
    for (size_t i = 0; i < Notes.size(); ++i) {
        float t = Step * static_cast<float>(i);
        float hz = SoundSynth::NoteHz(Notes[i]);
        bool last = i + 1 == Notes.size();
        line.pitch.points.push_back({t, hz});
        // The pitch holds until 20 ms before the next note and slides during that gap. Points are
        // appended in rising time throughout, the order a curve is searched in.
        line.pitch.points.push_back({t + Step - 0.02f, hz});
        line.vowels.push_back({t, VoiceSynth::Vowel::Oo});
        line.vowels.push_back({t + 0.09f, VoiceSynth::Vowel::Ah});
        line.voice.points.push_back({t, 0.0f});
        line.voice.points.push_back({t + 0.04f, 1.0f});
        // Notes before the last close to silence 10 ms before the next begins, which separates the
        // "wah"s. The last note stays open and gets its longer ending after the loop.
        if (!last) {
            line.voice.points.push_back({t + Step - 0.06f, 0.8f});
            line.voice.points.push_back({t + Step - 0.01f, 0.0f});
        }
    }
    // Start of the fourth note, 0.96 s. The points added from here on continue that note to the
    // end of the line at 1.7 s.
    float lastStart = Step * 3.0f;
    line.pitch.points.push_back({line.seconds, SoundSynth::NoteHz(51.6f)}); // sagging at the end
    line.vowels.push_back({lastStart + 0.5f, VoiceSynth::Vowel::Ah});
    line.vowels.push_back({line.seconds, VoiceSynth::Vowel::Oo});
    line.voice.points.push_back({lastStart + 0.45f, 0.9f});
    line.voice.points.push_back({line.seconds, 0.0f});
    line.vibratoDepth = 0.0f;
    Buffer out = VoiceSynth::Speak(line, CharacterVoices::SampleRate);
    // The last note's vibrato widens: add it as a slow sway of a second, softer voice.
    line.vibratoDepth = 0.5f;
    // The second voice is silent through the first three notes and reaches half level 0.2 s into
    // the last, so the vibrato is heard only there.
    line.voice = {{0.0f, 0.0f}, {lastStart, 0.0f}, {lastStart + 0.2f, 0.5f}, {line.seconds, 0.0f}};
    Buffer sway = VoiceSynth::Speak(line, CharacterVoices::SampleRate);
    // Indexes sway by the length of out, so both lines must be spoken with the same seconds and
    // sample rate.
    for (size_t n = 0; n < out.size(); ++n) {
        out[n] += sway[n];
    }
    return out;
}

Buffer RacketHit() {
    Buffer out = SoundSynth::Silence(0.22f);
    // The strings' snap, their ring and the frame's thump.
    SoundSynth::AddNoiseBand(out, 0.0f, 0.04f, {{0.0f, 3500.0f}, {0.02f, 1500.0f}}, 0.9f,
                             {{0.0f, 0.0f}, {0.0005f, 1.0f}, {0.012f, 0.25f}, {0.04f, 0.0f}}, 21, Rate);
    SoundSynth::AddMode(out, 0.0f, Mode{620.0f, 0.5f, 0.035f, 0.0005f, 0.2f}, Rate);
    SoundSynth::AddMode(out, 0.0f, Mode{1370.0f, 0.3f, 0.02f, 0.0005f, 0.2f}, Rate);
    SoundSynth::AddMode(out, 0.0f, Mode{2950.0f, 0.15f, 0.012f, 0.0005f, 0.2f}, Rate);
    // The thump falls from 220 to 120 Hz and is the longest-lasting low layer, giving weight below
    // the ringing modes.
    SoundSynth::AddGlide(out, 0.0f, 0.07f, 220.0f, 120.0f, {{0.0f, 0.0f}, {0.001f, 0.6f}, {0.07f, 0.0f}},
                         Rate);
    return out;
}

Buffer Jump() {
    Buffer out = SoundSynth::Silence(0.45f);
    // A spring's boing, wobbling as it rises, over a whoosh of air.
    const size_t frames = SoundSynth::Frames(0.38f);
    float phase = 0.0f;
    for (size_t n = 0; n < frames; ++n) {
        float t = static_cast<float>(n) / Rate;
        float wobble = 1.0f + 0.07f * SoundSynth::Sin(17.0f * t) * std::exp(-t / 0.15f);
        // Rises by equal ratios rather than equal steps: from 170 Hz through about 297 Hz at the
        // halfway point to 520 Hz, with the wobble swinging it by up to 7% at first.
        float hz = 170.0f * std::pow(520.0f / 170.0f, t / 0.38f) * wobble;
        float level = std::min(1.0f, t / 0.006f) * std::exp(-t / 0.14f);
        out[n] += 0.55f * level * SoundSynth::Sin(phase);
        // The phase is summed step by step because the pitch changes at each sample; computing it
        // as hz * t would make the pitch jump about. It counts whole cycles, and dropping the
        // integer part keeps the float precise.
        phase += hz / Rate;
        phase -= std::floor(phase);
    }
    SoundSynth::AddNoiseBand(out, 0.0f, 0.42f, {{0.0f, 500.0f}, {0.25f, 2200.0f}, {0.42f, 900.0f}}, 2.2f,
                             {{0.0f, 0.0f}, {0.12f, 0.22f}, {0.42f, 0.0f}}, 31, Rate);
    return out;
}

Buffer RacketBreak() {
    Buffer out = SoundSynth::Silence(0.55f);
    SoundSynth::Noise dice(77);
    // The crack: a snap and two knocks of the frame giving way.
    SoundSynth::AddNoiseBand(out, 0.0f, 0.03f, {{0.0f, 2500.0f}}, 0.6f,
                             {{0.0f, 0.0f}, {0.0005f, 1.0f}, {0.006f, 0.5f}, {0.03f, 0.0f}}, 41, Rate);
    // The second knock comes 12 ms later with its modes tuned 1.2 times higher, so the ear hears
    // two cracks and not one louder one.
    for (float t : {0.0f, 0.012f}) {
        float pitch = t == 0.0f ? 1.0f : 1.2f;
        SoundSynth::AddMode(out, t, Mode{780.0f * pitch, 0.6f, 0.03f, 0.0005f, 0.3f}, Rate);
        SoundSynth::AddMode(out, t, Mode{1650.0f * pitch, 0.35f, 0.02f, 0.0005f, 0.3f}, Rate);
        SoundSynth::AddMode(out, t, Mode{3100.0f * pitch, 0.2f, 0.01f, 0.0005f, 0.3f}, Rate);
    }
    // Splinters: ever sparser ticks, high and dry.
    float t = 0.03f;
    // Stops at 16 ticks or at 0.45 s, whichever comes first, which leaves room in the buffer for
    // the last tick to die away. The dice have a fixed seed, so adding, removing or reordering
    // draws changes the ticks that follow.
    for (int i = 0; i < 16 && t < 0.45f; ++i) {
        float level = 0.35f * std::exp(-t / 0.15f) * dice.Uniform(0.5f, 1.0f);
        float length = dice.Uniform(0.002f, 0.008f);
        SoundSynth::AddNoiseBand(out, t, length * 3.0f, {{0.0f, dice.Uniform(2000.0f, 6000.0f)}}, 2.0f,
                                 {{0.0f, 0.0f}, {0.0003f, level}, {length, 0.0f}},
                                 50u + static_cast<uint32_t>(i), Rate);
        SoundSynth::AddMode(out, t, Mode{dice.Uniform(1200.0f, 3500.0f), level * 0.5f, 0.008f, 0.0003f, 0.1f},
                            Rate);
        // The gap grows with time: at 0.3 s it is 1.9 times the drawn value.
        t += dice.Uniform(0.01f, 0.045f) * (1.0f + 3.0f * t);
    }
    // Pieces landing.
    SoundSynth::AddMode(out, 0.21f, Mode{1100.0f, 0.12f, 0.015f, 0.0005f, 0.1f}, Rate);
    SoundSynth::AddMode(out, 0.34f, Mode{1500.0f, 0.07f, 0.012f, 0.0005f, 0.1f}, Rate);
    return out;
}

Buffer BodyHitGround() {
    Buffer out = SoundSynth::Silence(0.45f);
    // Three layers share the start: a deep falling thump, a dull low noise for the mass, and a
    // faint higher hiss for the scuff of the ground.
    SoundSynth::AddGlide(out, 0.0f, 0.3f, 95.0f, 42.0f,
                         {{0.0f, 0.0f}, {0.003f, 1.0f}, {0.05f, 0.5f}, {0.3f, 0.0f}}, Rate);
    SoundSynth::AddNoiseBand(out, 0.0f, 0.15f, {{0.0f, 500.0f}, {0.1f, 180.0f}}, 0.7f,
                             {{0.0f, 0.0f}, {0.002f, 0.9f}, {0.03f, 0.3f}, {0.15f, 0.0f}}, 61, Rate);
    SoundSynth::AddNoiseBand(out, 0.0f, 0.12f, {{0.0f, 2500.0f}}, 0.8f,
                             {{0.0f, 0.0f}, {0.005f, 0.15f}, {0.12f, 0.0f}}, 62, Rate);
    return out;
}

// The recipe for one explosion. The bursts have curve points fixed at up to 0.35 s, so seconds
// less echo must be more than that for the points to stay in time order.
struct Blast {
    float seconds;
    float boomFrom, boomTo; // Hz
    float brightness;       // Hz the blast's noise starts at
    float echo;             // seconds to a second, smaller blast; 0 for none
    int crackles;
    uint32_t seed;
};

Buffer Explosion(const Blast& blast) {
    const float l = blast.seconds;
    Buffer out = SoundSynth::Silence(l, Rate);
    SoundSynth::AddGlide(out, 0.0f, l, blast.boomFrom, blast.boomTo,
                         {{0.0f, 0.0f}, {0.004f, 1.0f}, {0.08f, 0.7f}, {0.6f * l, 0.15f}, {l, 0.0f}}, Rate);
    // The blast: noise whose top closes fast, from bright to a dull roar.
    auto burst = [&](float start, float level, uint32_t seed) {
        // An echo starts later but ends with the clip, so its curves are stretched over the time
        // that is left.
        float span = l - start;
        SoundSynth::AddNoise(
            out, start, span, SoundSynth::Filter::LowPass,
            {{0.0f, blast.brightness}, {0.08f, blast.brightness * 0.45f}, {0.35f, 500.0f}, {span, 140.0f}},
            0.7f,
            {{0.0f, 0.0f},
             {0.002f, 1.2f * level},
             {0.06f, 0.8f * level},
             {0.35f, 0.35f * level},
             {span, 0.0f}},
            seed, Rate);
        SoundSynth::AddNoiseBand(out, start, span, {{0.0f, 110.0f}}, 0.7f,
                                 {{0.0f, 0.0f}, {0.02f, 0.9f * level}, {span, 0.0f}}, seed + 1, Rate);
    };
    burst(0.0f, 1.0f, blast.seed);
    if (blast.echo > 0.0f) {
        // The echo is the same burst at half level, with other seeds so that its noise doesn't
        // simply repeat the first.
        burst(blast.echo, 0.5f, blast.seed + 2);
    }
    SoundSynth::Noise dice(blast.seed + 3);
    for (int i = 0; i < blast.crackles; ++i) {
        // Crackles fall between 0.05 s and 70% of the length, and later ones are quieter,
        // following the blast as it dies.
        float t = dice.Uniform(0.05f, 0.7f * l);
        float level = 0.25f * std::exp(-t / (0.4f * l));
        SoundSynth::AddNoiseBand(out, t, 0.01f, {{0.0f, dice.Uniform(3000.0f, 7000.0f)}}, 1.5f,
                                 {{0.0f, 0.0f}, {0.0005f, level}, {0.004f, 0.0f}},
                                 blast.seed + 10u + static_cast<uint32_t>(i), Rate);
    }
    // Works on the finished sum, so boom, noise and crackles are squeezed together. The fade must
    // follow it, so that its smooth slope is not bent by the saturation.
    for (float& s : out) {
        s = SoundSynth::Saturate(1.2f * s); // punch
    }
    SoundSynth::FadeTail(out, 0.1f, Rate);
    return out;
}

} // namespace

// The single effects are built in the initialiser list and the variant lists are filled in the
// body. The two loops skip OneShot on purpose: its edge fades would leave a dip at each repeat.
// The scream, grunt and fail clips carry the voices' own sample rate.
SoundBank::SoundBank()
    : buttonSfx(OneShot("buttonSfx", Button())),
      levelCompletedSfx(OneShot("levelCompletedSfx", LevelCompleted())),
      rewardCoinSfx(OneShot("rewardCoinSfx", RewardCoin())), popSfx(OneShot("popSfx", Pop())),
      dripSfx(OneShot("dripSfx", Drip())), failSfx(OneShot("failSfx", Fail(), CharacterVoices::SampleRate)),
      racketHitSfx(OneShot("racketHitSfx", RacketHit())), jumpSfx(OneShot("jumpSfx", Jump())),
      racketBreakSfx(OneShot("racketBreakSfx", RacketBreak())),
      bodyHitGroundSfx(OneShot("bodyHitGroundSfx", BodyHitGround())),
      musicLoop("musicLoop", MusicTrack::Compose(), Rate),
      crowdLoop("crowdLoop", CrowdAmbience::Compose(), CrowdAmbience::SampleRate) {
    // Short and bright, long and dark, and one with a second blast.
    constexpr std::array<Blast, 4> Blasts{{{0.9f, 110.0f, 40.0f, 3500.0f, 0.0f, 6, 1000},
                                           {1.4f, 90.0f, 32.0f, 2200.0f, 0.0f, 10, 2000},
                                           {2.0f, 70.0f, 28.0f, 1500.0f, 0.0f, 18, 3000},
                                           {1.2f, 100.0f, 35.0f, 2800.0f, 0.13f, 8, 4000}}};
    // A blast uses a run of seeds counted up from its own, so the starting seeds stand well apart:
    // the third, with 18 crackles, reaches 3027.
    for (size_t i = 0; i < Blasts.size(); ++i) {
        explosionSfx.push_back(OneShot(VariantName("explosionSfx", i), Explosion(Blasts[i]), Rate));
    }
    for (int i = 0; i < CharacterVoices::ScreamVariants; ++i) {
        maleScreamSfx.push_back(OneShot(VariantName("maleScreamSfx", i), CharacterVoices::Scream(i, false),
                                        CharacterVoices::SampleRate));
        femaleScreamSfx.push_back(OneShot(VariantName("femaleScreamSfx", i), CharacterVoices::Scream(i, true),
                                          CharacterVoices::SampleRate));
    }
    for (int i = 0; i < CharacterVoices::GruntVariants; ++i) {
        maleGruntSfx.push_back(OneShot(VariantName("maleGruntSfx", i), CharacterVoices::Grunt(i, false),
                                       CharacterVoices::SampleRate));
        femaleGruntSfx.push_back(OneShot(VariantName("femaleGruntSfx", i), CharacterVoices::Grunt(i, true),
                                         CharacterVoices::SampleRate));
    }
}

// Built on the first call, which therefore bears the cost of the whole synthesis. The language
// makes this initialisation happen once even when several threads arrive together.
const SoundBank& SoundBank::Shared() {
    static const SoundBank bank;
    return bank;
}

// Returns pointers to this bank's own members and list elements, so they are valid only as long as
// the bank lives and its lists are not resized. IsLoop compares addresses too, so it recognises
// these pointers but not copies of the clips.
std::vector<const Platform::AudioClip*> SoundBank::AllClips() const {
    std::vector<const Platform::AudioClip*> all{&buttonSfx,      &levelCompletedSfx, &rewardCoinSfx, &popSfx,
                                                &dripSfx,        &failSfx,           &racketHitSfx,  &jumpSfx,
                                                &racketBreakSfx, &bodyHitGroundSfx};
    for (const auto* list :
         {&explosionSfx, &maleScreamSfx, &femaleScreamSfx, &maleGruntSfx, &femaleGruntSfx}) {
        // Bound by reference, so the address stored is that of the list's element and not of a
        // temporary copy.
        for (const Platform::AudioClip& clip : *list) {
            all.push_back(&clip);
        }
    }
    all.push_back(&musicLoop);
    all.push_back(&crowdLoop);
    return all;
}

void SoundBank::Preload(Platform::AudioSystem& audio) const {
    for (const Platform::AudioClip* clip : AllClips()) {
        audio.Preload(*clip);
    }
}

} // namespace Project::Scripts
