// The generated clips, as they sound through the loopback mix.

#include "assets/SoundBank.h"

#include "assets/SoundSynth.h"
#include "platform/audio/LoopbackFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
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
        if (bank.IsLoop(clip)) {
            source.clip = &clip;
            source.loop = true;
            source.Play();
            std::vector<float> mix = Render(clip.Length());
            source.Stop();
            return mix;
        }
        source.PlayOneShot(clip);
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
            for (size_t j = i + 1; j < list->size(); ++j) {
                const AudioClip& a = (*list)[i];
                const AudioClip& b = (*list)[j];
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
        EXPECT_TRUE(names.insert(clip->Name()).second) << clip->Name();
    }
}

// Energy above `hz` over the whole energy, from Hann-windowed DFT frames (only the bins above are
// summed; the whole comes from the windowed samples themselves, by Parseval).
double ShareAbove(const AudioClip& clip, double hz) {
    constexpr size_t Frame = 1024;
    const double rate = clip.SampleRate();
    const size_t firstBin = static_cast<size_t>(std::ceil(hz * Frame / rate));
    std::vector<double> window(Frame);
    for (size_t n = 0; n < Frame; ++n) {
        window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / Frame);
    }
    std::vector<double> frame(Frame);
    double above = 0.0;
    double whole = 0.0;
    for (size_t start = 0; start < clip.FrameCount(); start += Frame / 2) {
        for (size_t n = 0; n < Frame; ++n) {
            frame[n] = clip.SampleAt(start + n) * window[n];
            whole += frame[n] * frame[n];
        }
        for (size_t k = firstBin; k <= Frame / 2; ++k) {
            // One bin by Goertzel's recurrence.
            double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / Frame);
            double s1 = 0.0;
            double s2 = 0.0;
            for (double x : frame) {
                double s0 = x + coeff * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
            // Bins other than 0 and Frame / 2 stand for their mirror image too.
            above += (k == Frame / 2 ? 1.0 : 2.0) * power / Frame;
        }
    }
    return whole > 0.0 ? above / whole : 0.0;
}

TEST_F(SoundBankTest, EveryClipIsMadeAtTheMixersRateWithNothingAboveHearing) {
    for (const AudioClip* clip : bank.AllClips()) {
        SCOPED_TRACE(clip->Name());
        // A clip at a lower rate is stretched up by the mixer, which mirrors it into the top band.
        EXPECT_EQ(clip->SampleRate(), AudioClip::DefaultSampleRate);
        EXPECT_EQ(clip->SampleRate(), SoundSynth::SampleRate);
        EXPECT_LT(ShareAbove(*clip, 18000.0), 1e-5) << "more than -50 dB of the clip is above 18 kHz";
    }
}

TEST_F(SoundBankTest, ThePayoutsStackedCoinsStayBelowFullScale) {
    // A doubled reward: 40 coins, each arriving 0.62 s plus up to 0.6 s after the tap, played as the
    // audio controller plays them (volume 0.65 on the first of its eight sources that is free, else
    // dropped), over the crowd and the music at their volumes.
    constexpr int Coins = 40;
    constexpr int EffectSources = 8;
    constexpr float CoinVolume = 0.65f;
    AudioSource& crowd = MakeSource("crowd");
    crowd.clip = &bank.crowdLoop;
    crowd.loop = true;
    crowd.volume = 0.25f;
    crowd.Play();
    AudioSource& music = MakeSource("music");
    music.clip = &bank.musicLoop;
    music.loop = true;
    music.volume = 0.08f;
    music.Play();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < EffectSources; ++i) {
        effects.push_back(&MakeSource("effects" + std::to_string(i)));
    }
    SoundSynth::Noise dice(17);
    std::vector<double> arrivals(Coins);
    for (double& at : arrivals) {
        at = 0.62 + dice.Uniform(0.0f, 0.6f);
    }
    std::sort(arrivals.begin(), arrivals.end());

    std::vector<float> mix;
    std::vector<float> block(Block);
    std::vector<size_t> played; // the frames the coins that sounded started at
    size_t next = 0;
    float lowest = 1.0f;
    while (mix.size() < FramesOf(2.5)) {
        double now = static_cast<double>(mix.size()) / Rate();
        for (; next < arrivals.size() && arrivals[next] <= now; ++next) {
            auto free =
                std::find_if(effects.begin(), effects.end(), [](AudioSource* s) { return !s->IsPlaying(); });
            if (free != effects.end()) {
                (*free)->PlayOneShot(bank.rewardCoinSfx, CoinVolume);
                played.push_back(mix.size());
            }
        }
        audio->Render(block);
        lowest = std::min(lowest, audio->MasterGain());
        mix.insert(mix.end(), block.begin(), block.end());
    }
    // What those coins alone add up to with no gain watch: past full scale.
    std::vector<float> unwatched(mix.size());
    for (size_t first : played) {
        for (size_t i = 0; i < bank.rewardCoinSfx.FrameCount() && first + i < unwatched.size(); ++i) {
            unwatched[first + i] += CoinVolume * bank.rewardCoinSfx.SampleAt(i);
        }
    }
    ASSERT_GT(Peak(unwatched), 1.2f) << "the case must be one that clips unwatched";

    EXPECT_LT(Peak(mix), 1.0f) << "clips at full scale";
    EXPECT_LE(Peak(mix), AudioSystem::Ceiling + 0.03f);
    EXPECT_LT(lowest, 0.75f) << "the gain came down while the coins stacked";
    EXPECT_GT(Rms(std::span<const float>(mix).subspan(FramesOf(0.7), FramesOf(0.6))), 0.05f) << "still heard";
    // Once the coins have rung out, crowd and music play at their own volumes again.
    Render(AudioSystem::ReleaseSeconds + 0.2);
    EXPECT_FLOAT_EQ(audio->MasterGain(), 1.0f);
}

} // namespace
