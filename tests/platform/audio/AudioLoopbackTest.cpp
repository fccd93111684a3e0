// What the mix sounds like, rendered through OpenAL Soft into memory.

#include "platform/audio/LoopbackFixture.h"

using namespace Platform;

namespace {

class AudioLoopbackTest : public Support::LoopbackFixture {
protected:
    // 441 Hz: exactly 100 frames a period at 44.1 kHz, so loops of whole periods are seamless.
    static constexpr float ToneHz = 441.0f;
};

TEST_F(AudioLoopbackTest, VolumeAndPitchChangesReachTheSoundingVoice) {
    AudioClip tone = Tone(ToneHz, 0.1f, 0.5f);
    AudioSource& source = MakeSource();
    source.clip = &tone;
    source.loop = true;
    source.Play();
    float full = Rms(Render(0.1));
    // The RMS of a sine is its amplitude over the square root of two: 0.5 gives about 0.354.
    ASSERT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.01f);

    // The last volume is 0 and the pitch check then turns the same voice up again, so silence must
    // not have ended it.
    for (float volume : {0.5f, 0.25f, 1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "volume " << volume);
        source.volume = volume;
        Render(0.02); // OpenAL ramps a gain change over a few milliseconds
        EXPECT_NEAR(Rms(Render(0.1)) / full, volume, 0.01f);
    }

    source.volume = 1.0f;
    Render(0.02);
    double base = CrossingsPerSecond(Render(0.2));
    // A sine crosses zero twice a period, so 441 Hz gives 882 crossings a second, and pitch 2
    // below gives 1764.
    EXPECT_NEAR(base, 2.0 * ToneHz, 10.0);
    source.pitch = 2.0f;
    Render(0.02);
    EXPECT_NEAR(CrossingsPerSecond(Render(0.2)), 2.0 * base, 20.0);
}

TEST_F(AudioLoopbackTest, AVoiceAtVolumeZeroRendersSilenceYetPlays) {
    AudioClip tone = Tone(ToneHz, 0.3f, 0.8f);
    AudioSource& source = MakeSource();
    source.volume = 0.0f;
    source.PlayOneShot(tone);
    // Exactly zero, not merely quiet. The clip lasts 0.3 s and only 0.1 s has been rendered, so
    // the source must still report that it plays.
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioLoopbackTest, AStoppedSourceIsSilent) {
    AudioClip tone = Tone(ToneHz, 0.1f, 0.4f); // two of them stay under the mixer's ceiling
    AudioSource& source = MakeSource();
    source.clip = &tone;
    source.loop = true;
    source.Play();
    source.PlayOneShot(tone);
    // One voice alone peaks at 0.4, so passing 0.5 proves that the loop and the one-shot both
    // sound. The silence after Stop then covers both kinds.
    EXPECT_GT(Peak(Render(0.05)), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    std::vector<float> after = Render(0.1);
    EXPECT_EQ(Peak(after), 0.0f);
}

TEST_F(AudioLoopbackTest, ALoopingSourceKeepsSounding) {
    AudioClip tone = Tone(ToneHz, 0.1f, 0.5f);
    AudioSource& source = MakeSource();
    source.clip = &tone;
    source.loop = true;
    source.Play();
    float first = Rms(Render(0.1));
    // Ten times the clip's length, so a source that played it once, or a few times, would have
    // fallen silent.
    Render(1.0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(Rms(Render(0.1)), first, 0.01f);
}

TEST_F(AudioLoopbackTest, TheRenderedLengthFollowsThePitch) {
    AudioClip tone = Tone(ToneHz, 0.2f, 0.5f);
    // The 0.2 s clip should last 0.4, 0.2, 0.125 and 0.1 s at these pitches, all well inside the 2
    // s allowed for rendering.
    for (float pitch : {0.5f, 1.0f, 1.6f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        AudioSource& source = MakeSource();
        source.pitch = pitch;
        source.PlayOneShot(tone);
        std::vector<float> mix = RenderUntilStopped(source, 2.0);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_NEAR(AudibleSeconds(mix), tone.Length() / pitch, 0.003);
        // The source stops within the block that finished its clip.
        EXPECT_LT(static_cast<double>(mix.size()) / Rate(), tone.Length() / pitch + 2.0 * Block / Rate());
    }
}

TEST_F(AudioLoopbackTest, OneShotsOverlapAndTheSourceVolumeScalesThem) {
    AudioClip tone = Tone(ToneHz, 0.3f, 0.8f);
    struct Case {
        float volume;
        float firstScale, secondScale;
    };
    // Expected peaks are 0.8 * 1 * 0.75 = 0.6, 0.8 * 0.5 * 0.75 = 0.3, and 0.8 with the second
    // voice at scale 0. None goes above 0.8, a level the mixer leaves untouched, so the sums stay
    // exact.
    const Case cases[] = {{1.0f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.25f}, {1.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << ", scales " << c.firstScale << " and " << c.secondScale);
        AudioSource& source = MakeSource();
        source.volume = c.volume;
        source.PlayOneShot(tone, c.firstScale);
        source.PlayOneShot(tone, c.secondScale);
        // Started on the same frame, the two are in phase: their amplitudes add.
        EXPECT_NEAR(Peak(Render(0.05)), 0.8f * c.volume * (c.firstScale + c.secondScale), 0.01f);
        // Only 0.05 s of the 0.3 s clip has been heard; left running, its voices would add to the
        // next case's peak.
        source.Stop();
    }
}

TEST_F(AudioLoopbackTest, SixteenBitAndFloatClipsSoundAlike) {
    AudioClip asFloat = Tone(ToneHz, 0.1f, 0.6f);
    std::vector<int16_t> pcm(asFloat.FrameCount());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // A sample of 0.6 becomes 19660. Rounding costs at most half a step, about 0.000015, far
        // less than the 0.001 allowed below.
        pcm[i] = static_cast<int16_t>(std::lround(asFloat.SampleAt(i) * 32767.0f));
    }
    AudioClip asInt16("tone16", std::move(pcm), 44100);
    AudioSource& source = MakeSource();
    source.PlayOneShot(asFloat);
    std::vector<float> fromFloat = RenderUntilStopped(source, 1.0);
    // Played only after the first has stopped, so each recording holds one clip and both start
    // from a quiet mix.
    source.PlayOneShot(asInt16);
    std::vector<float> fromInt16 = RenderUntilStopped(source, 1.0);
    // An assertion that ends the test, because the loop below indexes both recordings by the
    // length of the first.
    ASSERT_EQ(fromFloat.size(), fromInt16.size());
    float worst = 0.0f;
    for (size_t i = 0; i < fromFloat.size(); ++i) {
        worst = std::max(worst, std::fabs(fromFloat[i] - fromInt16[i]));
    }
    EXPECT_LT(worst, 1e-3f);
    // Two silent recordings would also be alike; this makes sure that there was a tone to compare.
    EXPECT_GT(Peak(fromInt16), 0.55f);
}

TEST_F(AudioLoopbackTest, TheMixIsHeldBelowFullScaleOnlyWhileItWouldPassIt) {
    AudioClip tone = Tone(ToneHz, 0.4f, 0.4f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(&MakeSource("voice" + std::to_string(i)));
    }
    // Two voices reach 0.8 together: under the ceiling, so nothing is touched.
    sources[0]->PlayOneShot(tone);
    sources[1]->PlayOneShot(tone);
    // Uses 0.1 s of the 0.4 s clips, so both voices are still sounding when the other four join.
    std::vector<float> two = Render(0.1);
    EXPECT_FLOAT_EQ(audio->MasterGain(), 1.0f);
    EXPECT_NEAR(Peak(two), 0.8f, 0.02f);
    // Four more in phase would make 2.4: the gain drops as they start, before a frame of them is heard.
    for (int i = 2; i < 6; ++i) {
        sources[i]->PlayOneShot(tone);
    }
    // The last source started is the one waited for: all play the same clip at the same pitch, so
    // when it ends the earlier ones have ended too.
    std::vector<float> six = RenderUntilStopped(*sources[5], 1.0);
    EXPECT_LT(Peak(six), 1.0f);
    EXPECT_LE(Peak(six), AudioSystem::Ceiling + 0.02f);
    EXPECT_GT(Peak(six), AudioSystem::Ceiling - 0.1f) << "held at the ceiling, not far below it";
    // Silence again: the gain climbs back over the release time, not at once.
    Render(AudioSystem::ReleaseSeconds * 0.25);
    EXPECT_LT(audio->MasterGain(), 1.0f);
    // With the quarter rendered above this makes 1.25 release times of silence, enough for the
    // gain to be back at exactly 1.
    Render(AudioSystem::ReleaseSeconds);
    EXPECT_FLOAT_EQ(audio->MasterGain(), 1.0f);
}

} // namespace

TEST_F(AudioLoopbackTest, ABusGainScalesItsSourcesLiveAndLeavesTheOtherBusesAlone) {
    AudioClip tone = Tone(ToneHz, 0.1f, 0.5f);
    AudioSource& music = MakeSource("music");
    // Only the music is moved; the effects source stays on bus 0, where it starts.
    music.bus = 1;
    AudioSource& effects = MakeSource("effects");
    for (AudioSource* source : {&music, &effects}) {
        source->clip = &tone;
        source->loop = true;
    }
    music.Play();
    // Measured with the music alone at full gain, and the reference for both sources, which play
    // the same clip.
    const float full = Rms(Render(0.1));
    ASSERT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.01f);

    // Zero comes before 1, so the voice has to live through a muted bus and return at its old
    // level.
    for (float gain : {0.4f, 0.0f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "bus gain " << gain);
        audio->SetBusGain(1, gain);
        Render(0.02);
        EXPECT_NEAR(Rms(Render(0.1)) / full, gain, 0.01f);
        EXPECT_TRUE(music.IsPlaying());
    }

    // The same tone on bus 0 while bus 1 is turned down: only the music is scaled.
    audio->SetBusGain(1, 0.4f);
    // Stopped so that the level measured next is the effects source's alone; a bus 1 gain leaking
    // into it would show as 0.4.
    music.Stop();
    effects.Play();
    Render(0.02);
    EXPECT_NEAR(Rms(Render(0.1)) / full, 1.0f, 0.01f);

    // Both numbers lie just outside the valid buses, 0 to BusCount - 1. Setting them must change
    // nothing, and asking for the gain of such a bus gives 1.
    audio->SetBusGain(AudioSystem::BusCount, 0.0f);
    audio->SetBusGain(-1, 0.0f);
    EXPECT_EQ(audio->BusGain(AudioSystem::BusCount), 1.0f);
    EXPECT_EQ(audio->BusGain(0), 1.0f);
}
