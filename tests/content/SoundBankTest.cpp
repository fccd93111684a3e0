// The generated clips, as they sound through the loopback mix.

#include "content/SoundBank.h"

#include "content/SoundSynth.h"
#include "platform/audio/LoopbackFixture.h"

#include <set>

using namespace Platform;
using Project::Scripts::SoundBank;
using Project::Scripts::SoundSynth;

namespace {

class SoundBankTest : public Support::LoopbackFixture {
protected:
    const SoundBank& bank = SoundBank::Shared();

    // The whole clip, once: one-shots until they end, loops for one pass.
    std::vector<float> RenderClip(const AudioClip& clip, float pitch = 1.0f) {
        AudioSource& source = MakeSource(clip.Name());
        source.pitch = pitch;
        // A loop does not end by itself, so it is rendered for a fixed time and then stopped,
        // which keeps it out of the next clip's mix. One clip length is one pass only at pitch 1,
        // which is how loops are rendered here.
        if (bank.IsLoop(clip)) {
            source.clip = &clip;
            source.loop = true;
            source.Play();
            std::vector<float> mix = Render(clip.Length());
            source.Stop();
            return mix;
        }
        source.PlayOneShot(clip);
        // A higher pitch shortens the playing time, so the length is divided by it, with one
        // second added as margin: 0.15 s at pitch 1.6 gives about 0.094 s plus 1 s.
        return RenderUntilStopped(source, clip.Length() / pitch + 1.0);
    }
};

TEST_F(SoundBankTest, EveryClipRendersThroughTheLoopbackWithoutClipping) {
    const auto clips = bank.AllClips();
    EXPECT_GE(clips.size(), 27u);
    for (const AudioClip* clip : clips) {
        SCOPED_TRACE(clip->Name());
        ASSERT_FALSE(clip->IsEmpty());
        float own = 0.0f;
        // The clip's own peak is taken from its raw samples, apart from the mix, so a failure
        // tells whether the clip or the playback is too loud.
        for (size_t i = 0; i < clip->FrameCount(); ++i) {
            own = std::max(own, std::fabs(clip->SampleAt(i)));
        }
        EXPECT_LE(own, SoundSynth::PeakLevel + 1e-6f);
        std::vector<float> mix = RenderClip(*clip);
        EXPECT_LT(Peak(mix), 1.0f) << "clips at full scale";
        EXPECT_GT(Rms(mix), 0.03f) << "hardly anything to hear";
    }
}

TEST_F(SoundBankTest, OneShotsStartAndEndInSilenceAndLoopsJoinWithoutASeam) {
    for (const AudioClip* clip : bank.AllClips()) {
        SCOPED_TRACE(clip->Name());
        const size_t last = clip->FrameCount() - 1;
        if (!bank.IsLoop(*clip)) {
            EXPECT_LT(std::fabs(clip->SampleAt(0)), 1e-3f);
            EXPECT_LT(std::fabs(clip->SampleAt(last)), 1e-3f);
            continue;
        }
        // Running from the last sample into the first must be no bigger a step than the sound
        // takes anywhere near the join.
        float nearby = 0.0f;
        // Collects the largest step between neighbouring samples over 512 steps at each end of the
        // clip. If that is 0.02, a jump of 0.05 from the last sample to the first fails.
        for (size_t i = 0; i < 512; ++i) {
            nearby = std::max(nearby, std::fabs(clip->SampleAt(i + 1) - clip->SampleAt(i)));
            nearby = std::max(nearby, std::fabs(clip->SampleAt(last - i) - clip->SampleAt(last - i - 1)));
        }
        EXPECT_LE(std::fabs(clip->SampleAt(0) - clip->SampleAt(last)), nearby);
    }
}

TEST_F(SoundBankTest, PopAtPitchOnePointSixIsShorterThanAtPitchOne) {
    double normal = AudibleSeconds(RenderClip(bank.popSfx, 1.0f));
    double raised = AudibleSeconds(RenderClip(bank.popSfx, 1.6f));
    EXPECT_NEAR(normal, bank.popSfx.Length(), 0.01);
    EXPECT_LE(bank.popSfx.Length(), 0.15f) << "the pop is played often and must stay short";
    EXPECT_LT(raised, normal);
    // 1 / 1.6 is 0.625, so the raised pop may last between 0.575 and 0.675 of the normal one.
    EXPECT_NEAR(raised / normal, 1.0 / 1.6, 0.05);
}

TEST_F(SoundBankTest, VariantListsHoldDistinctClipsAndEveryNameIsUnique) {
    EXPECT_GE(bank.explosionSfx.size(), 3u);
    for (const auto* list :
         {&bank.maleScreamSfx, &bank.femaleScreamSfx, &bank.maleGruntSfx, &bank.femaleGruntSfx}) {
        EXPECT_GE(list->size(), 2u);
    }
    for (const auto* list : {&bank.explosionSfx, &bank.maleScreamSfx, &bank.femaleScreamSfx,
                             &bank.maleGruntSfx, &bank.femaleGruntSfx}) {
        for (size_t i = 0; i < list->size(); ++i) {
            // Starting at i + 1 compares each pair once and no clip with itself: three clips give
            // the pairs 0-1, 0-2 and 1-2.
            for (size_t j = i + 1; j < list->size(); ++j) {
                const AudioClip& a = (*list)[i];
                const AudioClip& b = (*list)[j];
                // Clips of different lengths already differ. Checking this first also keeps the
                // sample loop within both clips, and the loop stops at the first sample that is
                // not equal.
                bool same = a.FrameCount() == b.FrameCount();
                for (size_t f = 0; same && f < a.FrameCount(); ++f) {
                    same = a.SampleAt(f) == b.SampleAt(f);
                }
                EXPECT_FALSE(same) << a.Name() << " repeats " << b.Name();
            }
        }
    }
    std::set<std::string> names;
    for (const AudioClip* clip : bank.AllClips()) {
        // The insert reports false in second when the name is already in the set, so a repeated
        // name fails here and is printed.
        EXPECT_TRUE(names.insert(clip->Name()).second) << clip->Name();
    }
}

} // namespace
