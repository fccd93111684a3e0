// Sources on the silent output: what plays, for how long, and what frees a voice. The silent output
// keeps time like a real one, so these hold on every machine.

#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Ease.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Tween.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Engine, loop and scene come from the fixture. The helpers here add clips of a known length,
// sources on fresh objects, and a stopwatch, so a test can compare measured time with clip length.
class AudioSourceTest : public Support::EngineFixture {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    // The samples hold one constant value, since these tests look at time and voices and not at
    // the waveform. The sample count sets the length: Clip(0.5f) makes 0.5 * 44100 = 22050
    // samples.
    static AudioClip Clip(float seconds, std::string name = "clip") {
        return AudioClip(std::move(name), std::vector<float>(static_cast<size_t>(seconds * 44100.0f), 0.25f),
                         44100);
    }

    AudioSource& MakeSource(std::string name = "source") {
        return Make(std::move(name)).AddComponent<AudioSource>();
    }

    // Unscaled seconds until the source falls quiet (or the limit).
    double SecondsUntilQuiet(const AudioSource& source, double limit = 5.0) {
        // Reads the unscaled clock, so the result stays meaningful when a test sets the time scale
        // to 0. A source that never falls quiet gives about `limit`, which then fails the caller's
        // upper bound.
        double started = engine.time.unscaledTime;
        loop.RunUntil([&] { return !source.IsPlaying(); }, limit);
        return engine.time.unscaledTime - started;
    }

    AudioSystem& Audio() { return engine.System<AudioSystem>(); }
};

TEST_F(AudioSourceTest, OneShotOnABusySourceSetIsDropped) {
    std::vector<AudioSource*> effects;
    for (int i = 0; i < 4; ++i) {
        effects.push_back(&MakeSource("sfx" + std::to_string(i)));
    }
    // The game's lookup: the first source, in order, that is not playing.
    auto firstFree = [&]() -> AudioSource* {
        // Order matters: the test expects each play to push the lookup on by exactly one source.
        // Null means that all four are busy.
        for (AudioSource* source : effects) {
            if (!source->IsPlaying()) {
                return source;
            }
        }
        return nullptr;
    };
    AudioClip clip = Clip(0.5f);
    for (AudioSource* expected : effects) {
        AudioSource* free = firstFree();
        // An assertion that ends the test, because the next line dereferences the result and the
        // lookup can return null.
        ASSERT_EQ(free, expected);
        free->PlayOneShot(clip);
    }
    EXPECT_EQ(firstFree(), nullptr);
    // Ten frames are about 0.17 s, well inside the 0.5 s clip. This catches a source that reports
    // playing only in the frame of the call.
    Frames(10);
    EXPECT_EQ(firstFree(), nullptr) << "one-shots must keep their sources busy while they sound";
    EXPECT_EQ(Audio().ActiveVoiceCount(), 4);

    // Together with the ten frames before, about 0.67 s have passed, so all four one-shots are
    // over and the lookup starts again at the first source.
    Seconds(0.5);
    EXPECT_EQ(firstFree(), effects[0]) << "a source is free again once its one-shot has ended";
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, AVoiceEndsAfterItsLengthOverItsPitchInUnscaledTime) {
    struct Case {
        float pitch;
        float timeScale; // must not matter: audio keeps real time
    };
    const Case cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f},  {0.5f, 1.0f},
                          {1.6f, 1.0f}, {1.0f, 0.25f}, {1.6f, 0.0f}};
    AudioClip clip = Clip(0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        // All cases share one engine, so the scale set in the previous round stays until it is
        // overwritten here. At scale 0 a voice that followed scaled time would never end.
        engine.time.timeScale = c.timeScale;
        AudioSource& source = MakeSource();
        source.pitch = c.pitch;
        source.PlayOneShot(clip);
        double expected = clip.Length() / c.pitch;
        double took = SecondsUntilQuiet(source);
        // The source is looked at between frames, so the end shows up to one frame late. At pitch
        // 1.6 the sound lasts 0.3 / 1.6 = 0.1875 s, or 11.25 frames, and is seen to end after 12
        // frames, at 0.2 s. The 1e-6 absorbs rounding where the length is a whole number of
        // frames, as with 0.15 s at pitch 2.
        EXPECT_GE(took, expected - 1e-6);
        EXPECT_LT(took, expected + Frame + 1e-6);
    }
}

TEST_F(AudioSourceTest, APitchChangeMidwayChangesWhatIsLeft) {
    AudioClip clip = Clip(1.0f);
    AudioSource& source = MakeSource();
    source.PlayOneShot(clip);
    Seconds(0.5);
    source.pitch = 2.0f; // the other half of the clip now takes a quarter second
    double took = 0.5 + SecondsUntilQuiet(source);
    // A pitch read only at the start would give 1.0 s here, and one applied to the whole clip 0.5
    // s. The tolerance allows for frame rounding in both stretches of time.
    EXPECT_NEAR(took, 0.75, 2 * Frame);
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingUntilItsLoopIsCleared) {
    AudioClip clip = Clip(0.2f);
    AudioSource& source = MakeSource();
    source.clip = &clip;
    source.loop = true;
    source.Play();
    // One second is five passes of the 0.2 s clip.
    Seconds(1.0);
    EXPECT_TRUE(source.IsPlaying());
    source.loop = false;
    // Clearing the flag does not cut the sound: the pass under way runs to its end, so at most one
    // clip length is left, plus the frame in which the end is noticed.
    EXPECT_LE(SecondsUntilQuiet(source), clip.Length() + Frame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLeaveTheSourcesOwnClipAlone) {
    AudioClip music = Clip(0.5f, "music");
    AudioClip blip = Clip(0.1f, "blip");
    AudioSource& source = MakeSource();
    source.clip = &music;
    source.loop = true;
    source.Play();
    source.PlayOneShot(blip);
    source.PlayOneShot(blip);
    // One voice for the own clip and one for each one-shot: they overlap rather than replace each
    // other.
    EXPECT_EQ(Audio().ActiveVoiceCount(), 3);
    Seconds(0.2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 1) << "the one-shots ended, the own clip carries on";

    source.PlayOneShot(blip);
    source.Play(); // restarts the own clip only
    // The own clip's old voice must be given up when it restarts: own clip plus one blip is 2. A
    // count of 3 would mean the old voice was still sounding.
    EXPECT_EQ(Audio().ActiveVoiceCount(), 2);
}

TEST_F(AudioSourceTest, StopSilencesTheOwnClipAndEveryOneShot) {
    AudioClip clip = Clip(1.0f);
    AudioSource& source = MakeSource();
    source.clip = &clip;
    source.Play();
    source.PlayOneShot(clip);
    source.PlayOneShot(clip);
    // The checks straight after this call have no frame between them, so the voices must be
    // released inside Stop itself. The frame that follows shows that the next update does not
    // bring them back.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AnInactiveSourceIsSilentAndPlayOnEnableStartsItAgain) {
    AudioClip ambience = Clip(0.5f);
    Object& object = Make("crowd");
    object.SetActive(false);
    // Added while the object is inactive, so that clip, loop and playOnEnable are all set before
    // the source is first enabled.
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = &ambience;
    source.loop = true;
    source.playOnEnable = true;
    EXPECT_FALSE(source.IsPlaying());

    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    // Both ways of playing are tried, since each has to check for itself that the source is
    // active.
    source.PlayOneShot(ambience);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source plays nothing";

    object.SetActive(true);
    // Two seconds are four lengths of the clip, so the restarted sound must be looping as well.
    Seconds(2.0);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceGivesBackItsVoices) {
    AudioClip clip = Clip(1.0f);
    Object& object = Make("doomed");
    AudioSource& source = object.AddComponent<AudioSource>();
    source.PlayOneShot(clip);
    source.PlayOneShot(clip);
    GetScene().Destroy(object);
    // The count is read after a frame, so the voices may be released as late as within that frame.
    // `source` dangles once its object is gone and is not used again.
    Frames(1);
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    // The freed voices serve the next source.
    AudioSource& next = MakeSource();
    next.PlayOneShot(clip);
    EXPECT_TRUE(next.IsPlaying());
}

TEST_F(AudioSourceTest, ASpentVoicePoolDropsNewSoundsUntilVoicesEnd) {
    LogCapture log;
    AudioClip clip = Clip(0.3f);
    AudioSource& source = MakeSource();
    // One source takes every voice, which shows that the limit belongs to the whole system and not
    // to a source.
    for (int i = 0; i < AudioSystem::MaxVoices; ++i) {
        source.PlayOneShot(clip);
    }
    EXPECT_EQ(Audio().ActiveVoiceCount(), AudioSystem::MaxVoices);
    source.PlayOneShot(clip);
    source.PlayOneShot(clip);
    EXPECT_EQ(Audio().ActiveVoiceCount(), AudioSystem::MaxVoices);
    // Both refused plays are counted although only the first is logged, so the counter and not the
    // log tells how many sounds were lost.
    EXPECT_EQ(Audio().DroppedCount(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the first drop is worth a line, the rest are not";

    // All voices began together with 0.3 s to run, so 0.4 s empties the whole pool.
    Seconds(0.4);
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    source.PlayOneShot(clip);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AVolumeTweenMovesTheVolumeAndKillingItStopsItWhereItIs) {
    AudioSource& source = MakeSource();
    // The arguments are target and duration. The tween starts from the current volume, 1, and a
    // linear ease puts it at 0.5 after half of the second. The tolerance of 0.05 is worth three
    // frames of movement.
    source.TweenVolume(0.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(source.volume, 0.5f, 0.05f);
    // Returns how many tweens were ended. The volume stays where the last update left it, so the
    // later comparison can be exact.
    EXPECT_EQ(source.KillTweens(), 1);
    float held = source.volume;
    Seconds(1.0);
    EXPECT_EQ(source.volume, held);

    source.TweenVolume(1.0f, 0.2f);
    // Longer than the 0.2 s tween, so only the end value counts and the ease in use makes no
    // difference.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
}

TEST_F(AudioSourceTest, TheSystemIsSilentUntilStartedAndSaysOnceWhySoundIsOff) {
    LogCapture log;
    AudioSystem& audio = Audio();
    EXPECT_EQ(audio.Output(), AudioOutput::Silent);
    AudioClip clip = Clip(0.5f);
    MakeSource().PlayOneShot(clip);
    Frames(2);
    EXPECT_TRUE(log.Lines().empty()) << "a headless run never asked for sound";

    // Asking for the silent output is what triggers the message; running on it by default is not.
    EXPECT_EQ(audio.Start(AudioOutput::Silent), AudioOutput::Silent);
    EXPECT_EQ(log.Count(LogLevel::Information), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Sound is off"));

    // The device may or may not open here; either way the outcome is told once or not at all.
    log.Clear();
    AudioOutput got = audio.Start(AudioOutput::Device);
    if (got == AudioOutput::Device) {
        EXPECT_FALSE(log.Contains(LogLevel::Information, "Sound is off"));
    } else {
        EXPECT_EQ(got, AudioOutput::Silent);
        EXPECT_EQ(log.Count(LogLevel::Information), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Information, "Sound is off"));
    }
}

TEST_F(AudioSourceTest, StartingAnOutputStopsWhatWasSounding) {
    LogCapture log;
    AudioClip clip = Clip(1.0f);
    AudioSource& source = MakeSource();
    source.PlayOneShot(clip);
    // The output is the same kind as before, yet starting it still ends every voice. The source
    // itself stays usable and can play again at once.
    Audio().Start(AudioOutput::Silent);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    source.PlayOneShot(clip);
    EXPECT_TRUE(source.IsPlaying());
}

} // namespace

TEST_F(AudioSourceTest, PlaysAreCountedForTheClipsGivenToCountAndTheVoicesNameTheirClips) {
    AudioClip counted = Clip(0.5f, "counted");
    AudioClip copy = counted; // the same clip: one entry
    AudioClip other = Clip(0.5f, "other");
    // Has no samples. It can be registered for counting, but playing it takes no voice and adds
    // nothing to its count.
    AudioClip silent;
    Audio().CountPlays(counted);
    Audio().CountPlays(copy);
    Audio().CountPlays(silent);
    AudioSource& source = MakeSource();
    loop.RunFrames(1);
    source.PlayOneShot(counted);
    source.PlayOneShot(copy);
    source.PlayOneShot(other);
    source.PlayOneShot(silent); // nothing to sound: not a play
    // Three registrations give two entries, in the order they were made, because the copy falls
    // together with its original. The size is asserted first since the next lines index into the
    // list.
    ASSERT_EQ(Audio().PlayCounts().size(), 2u);
    EXPECT_EQ(Audio().PlayCounts()[0].name, "counted");
    EXPECT_EQ(Audio().PlayCounts()[0].count, 2);
    EXPECT_EQ(Audio().PlayCounts()[1].count, 0);

    std::vector<std::string> sounding;
    for (int i = 0; i < Audio().VoiceCapacity(); ++i) {
        // A slot that is not sounding gives null and is skipped. The comparison below also fixes
        // the order: voices fill the slots in the order of the plays, and `other` has a voice
        // although it was never registered for counting.
        if (const AudioClip* clip = Audio().VoiceClip(i)) {
            sounding.push_back(clip->Name());
        }
    }
    EXPECT_EQ(sounding, (std::vector<std::string>{"counted", "counted", "other"}));
    SecondsUntilQuiet(source);
    EXPECT_EQ(Audio().VoiceClip(0), nullptr) << "a finished voice names no clip";
    EXPECT_EQ(Audio().PlayCounts()[0].count, 2) << "counts stay after the sound";
}
