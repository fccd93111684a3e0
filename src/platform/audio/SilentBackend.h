#pragma once
// Internal to the audio module: an output that sounds nothing but keeps each voice's place in its
// clip, advanced by unscaled time at the voice's pitch, so that voices end when they would have.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"

#include <array>

namespace Platform {

class SilentBackend final : public AudioBackend {
public:
    AudioOutput Output() const override { return AudioOutput::Silent; }
    int VoiceCapacity() const override { return AudioSystem::MaxVoices; }
    void Preload(const AudioClip&) override {}
    bool Start(int voice, const AudioClip& clip, const VoiceSettings& settings, double now) override;
    void Stop(int voice) override { _voices[voice].sounding = false; }
    void Change(int voice, const VoiceSettings& settings, double now) override;
    void Advance(double now) override;
    bool IsSounding(int voice) const override { return _voices[voice].sounding; }

private:
    struct Voice {
        double position = 0.0; // seconds into the clip
        double length = 0.0;
        double updated = 0.0; // unscaled time `position` was last brought up to
        float pitch = 1.0f;
        bool loop = false;
        bool sounding = false;
    };

    static void CatchUp(Voice& voice, double now);

    std::array<Voice, AudioSystem::MaxVoices> _voices;
};

} // namespace Platform
