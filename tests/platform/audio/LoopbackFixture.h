#pragma once
// An engine whose audio mixes into memory, and the measurements audio tests take of the mix. A test
// on a machine whose OpenAL Soft cannot render to memory is skipped, saying so.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace Support {

class LoopbackFixture : public EngineFixture {
protected:
    static constexpr size_t Block = 256; // frames rendered between looks at the sources

    void SetUp() override {
        audio = &engine.System<Platform::AudioSystem>();
        if (audio->Start(Platform::AudioOutput::Loopback) != Platform::AudioOutput::Loopback) {
            GTEST_SKIP() << "OpenAL Soft cannot render to memory on this machine (no ALC_SOFT_loopback)";
        }
    }

    int Rate() const { return audio->SampleRate(); }
    size_t FramesOf(double seconds) const { return static_cast<size_t>(std::lround(seconds * Rate())); }

    Platform::AudioSource& MakeSource(std::string name = "source") {
        return Make(std::move(name)).AddComponent<Platform::AudioSource>();
    }

    std::vector<float> Render(double seconds) {
        std::vector<float> mix(FramesOf(seconds));
        EXPECT_TRUE(audio->Render(mix));
        return mix;
    }

    // Everything rendered until the source went quiet, or `limit` seconds.
    std::vector<float> RenderUntilStopped(const Platform::AudioSource& source, double limit) {
        std::vector<float> mix;
        std::vector<float> block(Block);
        while (source.IsPlaying() && mix.size() < FramesOf(limit)) {
            audio->Render(block);
            mix.insert(mix.end(), block.begin(), block.end());
        }
        return mix;
    }

    // Seconds from the first frame to the last one louder than `threshold`.
    double AudibleSeconds(std::span<const float> mix, float threshold = 1e-3f) const {
        for (size_t i = mix.size(); i > 0; --i) {
            if (std::fabs(mix[i - 1]) > threshold) {
                return static_cast<double>(i) / Rate();
            }
        }
        return 0.0;
    }

    static float Peak(std::span<const float> mix) {
        float peak = 0.0f;
        for (float s : mix) {
            peak = std::max(peak, std::fabs(s));
        }
        return peak;
    }

    static float Rms(std::span<const float> mix) {
        double sum = 0.0;
        for (float s : mix) {
            sum += static_cast<double>(s) * s;
        }
        return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
    }

    // Sign changes per second: twice the frequency of a pure tone.
    double CrossingsPerSecond(std::span<const float> mix) const {
        int crossings = 0;
        for (size_t i = 1; i < mix.size(); ++i) {
            crossings += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f) ? 1 : 0;
        }
        return crossings * static_cast<double>(Rate()) / static_cast<double>(mix.size());
    }

    // A sine of `hz` that starts at 0; a whole number of periods when `seconds` allows.
    static Platform::AudioClip Tone(float hz, float seconds, float amplitude, int rate = 44100) {
        std::vector<float> samples(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                                              static_cast<float>(rate));
        }
        return Platform::AudioClip("tone", std::move(samples), rate);
    }

    Platform::AudioSystem* audio = nullptr;
};

} // namespace Support
