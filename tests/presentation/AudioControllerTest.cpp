// The audio controller: effects on the first free source, random variants, the music and crowd
// volumes from the music setting, the cheer, and one controller for the whole run.

#include "platform/audio/AudioClip.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <string>

using namespace Project::Scripts;

namespace {

class AudioPlayback : public Support::SceneFixture {
protected:
    // Needs the game to be started, so the tests call StartGame before they use it.
    AudioController& Controller() { return *AudioController::Instance; }
    int Sounding() const {
        int sounding = 0;
        for (Platform::AudioSource* source : game.sfxSources) {
            sounding += source->IsPlaying() ? 1 : 0;
        }
        return sounding;
    }
};

TEST_F(AudioPlayback, WithSoundOffNoEffectPlaysAndNoVariantIsDrawn) {
    // The stored value runs against its name: 1 turns the effects off.
    SetStoreInt(Constants::SoundOn, 1);
    StartGame();
    Frames(1);
    // A copy of the generator, taken after the first frame so that only the calls below can move
    // the engine's own ahead of it. If one of them drew a number, the next bits of the two would
    // differ.
    Platform::Random before = engine.random;
    Controller().PlayButtonSound();
    Controller().PlayPopSound(1.3f);
    Controller().PlayExplosionSound();
    Controller().RandomizeSfx(Controller().explosionSfx, 0.4f);
    EXPECT_EQ(Sounding(), 0);
    EXPECT_EQ(engine.random.NextBits(), before.NextBits()) << "the random pick is not made";
    EXPECT_FLOAT_EQ(game.musicSource->volume, 0.08f) << "music is the music setting's";
}

TEST_F(AudioPlayback, EffectsTakeTheFirstFreeSourceInOrderAndAreDroppedWhenAllAreBusy) {
    StartGame();
    Frames(1);
    const int sources = static_cast<int>(game.sfxSources.size());
    // The first three effects are followed one by one, on sources 0, 1 and 2.
    ASSERT_GE(sources, 3);
    Controller().PlayPopSound(1.6f);
    ASSERT_TRUE(game.sfxSources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(game.sfxSources[0]->pitch, 1.6f);
    EXPECT_FLOAT_EQ(game.sfxSources[0]->volume, 0.75f);
    Controller().PlayButtonSound();
    Controller().PlayJumpSound();
    EXPECT_EQ(Sounding(), 3);
    EXPECT_FLOAT_EQ(game.sfxSources[2]->volume, 0.65f);
    EXPECT_FLOAT_EQ(game.sfxSources[2]->pitch, 1.0f);
    // Three sources are busy already, so counting from 3 fills exactly the rest.
    for (int i = 3; i < sources; ++i) {
        Controller().PlayJumpSound();
    }
    EXPECT_EQ(Sounding(), sources);

    // No other effect here uses pitch 0.5, so it would show up on any source that took this one.
    Controller().PlayPopSound(0.5f);
    for (Platform::AudioSource* source : game.sfxSources) {
        EXPECT_NE(source->pitch, 0.5f) << "dropped, not queued: no source was touched";
    }
    // Waits for the longest of the three clips. The pop plays at pitch 1.6 and ends sooner: a clip
    // of 0.8 seconds is over after 0.5.
    Seconds(std::max({Controller().popSfx->Length() / 1.6f, Controller().buttonSfx->Length(),
                      Controller().jumpSfx->Length()}) +
            0.1);
    EXPECT_EQ(Sounding(), 0) << "nothing was waiting to play";
    Controller().PlayPopSound(0.5f);
    EXPECT_FLOAT_EQ(game.sfxSources[0]->pitch, 0.5f) << "the first source is free again";
}

TEST_F(AudioPlayback, AVariantPlaysAtAPitchWithinTheRange) {
    StartGame();
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        Controller().PlayExplosionSound();
        ASSERT_TRUE(game.sfxSources[0]->IsPlaying());
        EXPECT_GE(game.sfxSources[0]->pitch, 0.95f);
        EXPECT_LE(game.sfxSources[0]->pitch, 1.05f);
        EXPECT_FLOAT_EQ(game.sfxSources[0]->volume, 0.4f);
        // Stopping frees the first source, so every round is heard on index 0 and the sources
        // never run out.
        game.sfxSources[0]->Stop();
    }
    Controller().RandomizeSfx({}, 0.5f);
    EXPECT_EQ(Sounding(), 0) << "an empty list plays nothing";
}

TEST_F(AudioPlayback, WithMusicOffTheMusicAndTheCrowdAreSilentAndACheerChangesNothing) {
    // As with the sound setting, 1 means off.
    SetStoreInt(Constants::MusicOn, 1);
    StartGame();
    // A volume of 0.5 is neither the silent nor the normal level, so the first frame has to change
    // it for the checks to pass.
    game.musicSource->volume = 0.5f;
    game.crowdSource->volume = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(game.musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.0f);
    Controller().CheerEffect();
    // With music on, a cheer is at full volume after this time, so a swell would show.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.0f);
    Controller().PlayButtonSound();
    EXPECT_EQ(Sounding(), 1) << "effects follow the sound setting only";
}

TEST_F(AudioPlayback, WithMusicOnTheFirstFrameSetsTheMusicAndTheCrowd) {
    StartGame();
    // Neither expected volume is 0.5, so both must have been set by the frame.
    game.musicSource->volume = 0.5f;
    game.crowdSource->volume = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(game.musicSource->volume, 0.08f);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f);
}

TEST_F(AudioPlayback, ACheerSwellsTheCrowdAndSettlesAndACheerDuringACheerRestartsFromAQuarter) {
    StartGame();
    Frames(1);
    Controller().CheerEffect();
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f);
    Seconds(0.1);
    float rising = game.crowdSource->volume;
    EXPECT_GT(rising, 0.25f);
    EXPECT_LT(rising, 1.0f);

    Controller().CheerEffect();
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f) << "restarted, not carried on";
    // Counted from the second cheer, the peak is reached after 0.3 seconds, and 0.6 later the
    // crowd is back at its normal 0.25. Leftover tweens of the first cheer would run 0.1 seconds
    // ahead and disturb these levels.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 1.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f);
}

TEST_F(AudioPlayback, SettingTheMusicAgainStopsACheerAndRestoresTheVolumes) {
    StartGame();
    Frames(1);
    Controller().CheerEffect();
    Seconds(0.1);
    // Takes effect at once, with no frame in between: the crowd drops from partway up the swell to
    // 0.25.
    Controller().SetMusic();
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(game.crowdSource->volume, 0.25f) << "the cheer's tweens were killed";
    EXPECT_FLOAT_EQ(game.musicSource->volume, 0.08f);
}

TEST_F(AudioPlayback, OneControllerServesTheWholeRunAcrossSceneLoads) {
    StartGame();
    AudioController* first = AudioController::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetObject().IsPersistent());
    game.controller->ChangeLevel(1);
    Seconds(0.3);
    Frames(1);

    EXPECT_EQ(AudioController::Instance, first);
    int controllers = 0;
    for (Platform::Object* root : engine.GetScene().Roots()) {
        // A destroyed object may still be listed among the roots, so it is not counted.
        if (!root->IsDestroyed() && root->GetComponent<AudioController>() != nullptr) {
            ++controllers;
        }
    }
    EXPECT_EQ(controllers, 1) << "the reloaded scene's controller removed itself";
    // Goes through the controller's own list, because the point is that its sources outlived the
    // scene they came from.
    first->PlayButtonSound();
    EXPECT_TRUE(first->sfxSources[0]->IsPlaying()) << "its sources came along";
}

} // namespace
