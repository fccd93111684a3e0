#pragma once
// Mixes every audio source of an engine through one output, chosen by Start():
//   Device    the OpenAL Soft playback device;
//   Loopback  OpenAL Soft rendering into memory, driven by Render() (tests inspect the mix);
//   Silent    no output, but voices still run their course in unscaled time, so IsPlaying reads the
//             same everywhere and headless runs stay deterministic.
// Until Start() is called the system is silent without a word: headless runs never open a device.
//
// Voices come from a fixed pool shared by all sources; a sound that finds none free is dropped.
// Sources push their volume, pitch and loop flag to their voices in the render phase, and finished
// voices are returned there (and after each Render()). Audio ignores the game's time scale.

#include "platform/core/EngineSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Platform {

class AudioBackend;
class AudioClip;
class AudioSource;
class Engine;

enum class AudioOutput : uint8_t { Silent, Device, Loopback };

class AudioSystem final : public EngineSystem {
public:
    static constexpr int MaxVoices = 32;
    static constexpr int LoopbackSampleRate = 44100; // mono float frames
    static constexpr float MinPitch = 0.01f;
    static constexpr float MaxPitch = 10.0f;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the requested output; when it cannot, goes silent and logs one information line saying
    // why. Voices sounding at the switch are stopped, so start before the scene plays anything.
    AudioOutput Start(AudioOutput requested);
    AudioOutput Output() const { return _output; }

    // Uploads a clip now, so that its first play does not.
    void Preload(const AudioClip& clip);

    // Loopback only: mixes the next out.size() frames into `out` and advances the voices by them.
    // On other outputs `out` is zeroed and the answer is false.
    bool Render(std::span<float> out);
    int SampleRate() const;

    int ActiveVoiceCount() const { return _activeVoices; }
    // Sounds dropped because every voice was taken.
    int DroppedCount() const { return _dropped; }

    void OnRender() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;

    static constexpr int NoVoice = -1;

    struct Applied {
        float gain = -1.0f; // impossible values, so the first sync always writes
        float pitch = -1.0f;
        bool loop = false;
    };
    struct Voice {
        AudioSource* owner = nullptr; // null while free
        float volumeScale = 1.0f;
        bool main = false; // the source's own clip, as opposed to a one-shot
        Applied applied;
    };

    // NoVoice when the pool is spent or the clip cannot sound.
    int StartVoice(AudioSource& owner, const AudioClip& clip, float volumeScale, bool main);
    void StopVoice(int index);
    void StopVoicesOf(AudioSource& owner);
    void StopAll();
    bool Sync(int index);
    void SyncAll();
    void ReapFinished();

    Engine* _engine;
    std::unique_ptr<AudioBackend> _backend;
    std::array<Voice, MaxVoices> _voices;
    int _voiceCapacity = 0; // the backend may offer fewer than MaxVoices
    int _activeVoices = 0;
    int _dropped = 0;
    AudioOutput _output = AudioOutput::Silent;
};

} // namespace Platform
