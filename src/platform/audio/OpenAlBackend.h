#pragma once
// Internal to the audio module: OpenAL Soft, either on the playback device or on a loopback device
// that mixes into memory on request (ALC_SOFT_loopback). Voice slots are OpenAL sources made once,
// head-relative at the listener, so every clip plays unpanned and unattenuated; clips are uploaded
// to buffers on first use and kept by clip id. OpenAL's types stay in the .cpp.

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace Platform {

class OpenAlBackend final : public AudioBackend {
public:
    // Null when OpenAL Soft cannot give this output; the reason goes to `whyNot`.
    static std::unique_ptr<OpenAlBackend> OpenDevice(std::string& whyNot);
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string& whyNot);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    AudioOutput Output() const override;
    int VoiceCapacity() const override;
    void Preload(const AudioClip& clip) override;
    bool Start(int voice, const AudioClip& clip, const VoiceSettings& settings, double now) override;
    void Stop(int voice) override;
    void Change(int voice, const VoiceSettings& settings, double now) override;
    bool IsSounding(int voice) const override;
    size_t PlayedFrames(int voice) const override;
    bool HasMasterGain() const override { return true; }
    double GainFadeSeconds() const override;
    void SetMasterGain(float gain) override;
    bool Render(std::span<float> out) override;
    int SampleRate() const override;
    void SetPaused(bool paused) override;

private:
    struct State;

    explicit OpenAlBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

} // namespace Platform
