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
//
// The mix never clips: before each stretch of mixing, and whenever a voice starts, the system adds up
// what every sounding voice can reach over the next LookAheadSeconds (its gain times its clip's peak
// there) and, when the sum would pass Ceiling, lowers the master gain to keep it there. OpenAL fades a
// gain change over one mixing update but sounds a new voice at once, so a voice whose start needs
// the gain lower waits that update (a few tens of milliseconds) before it sounds; its source counts
// as playing all along. The gain comes back up over ReleaseSeconds once the crowd of sounds has
// thinned. The voices' own volumes are left as the game set them.

#include "platform/core/EngineSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class AudioBackend;
class AudioClip;
class AudioSource;
class Engine;

enum class AudioOutput : uint8_t { Silent, Device, Loopback };

class AudioSystem final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Audio;

    static constexpr int MaxVoices = 32;
    static constexpr int LoopbackSampleRate = 44100; // mono float frames
    static constexpr float MinPitch = 0.01f;
    static constexpr float MaxPitch = 10.0f;
    static constexpr float Ceiling = 0.84f;          // -1.5 dBFS: room for the resampler's overshoot
    static constexpr double LookAheadSeconds = 0.06; // longer than a frame and OpenAL's gain ramps
    static constexpr double ReleaseSeconds = 0.35;   // from the lowest gain back to 1
    static constexpr int BusCount = 4;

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
    // What the whole mix is scaled by now, 0..1.
    float MasterGain() const { return _masterGain; }
    // Every source sends its voices through one bus (AudioSource::bus), whose gain, 0..1 and 1 until
    // set, scales them on top of their own volume; a change reaches the sounding voices this frame.
    // Buses out of range read as 1 and ignore the set.
    void SetBusGain(int bus, float gain);
    float BusGain(int bus) const;

    // Sounds dropped because every voice was taken.
    int DroppedCount() const { return _dropped; }

    // How often each clip given to CountPlays has started a voice since. The table is filled while
    // the scene is built, so counting in play never allocates; other clips are not counted.
    struct PlayCount {
        uint64_t clipId;
        std::string name;
        int64_t count;
    };
    void CountPlays(const AudioClip& clip);
    std::span<const PlayCount> PlayCounts() const { return _playCounts; }
    // The clip a voice is taken for (sounding, or waiting to), null for a free voice.
    const AudioClip* VoiceClip(int index) const { return _voices[static_cast<size_t>(index)].clip; }
    int VoiceCapacity() const { return _voiceCapacity; }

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
        const AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        bool main = false;    // the source's own clip, as opposed to a one-shot
        bool waiting = false; // taken, not yet sounding: until startAt (a device) or renderAt (loopback)
        double startAt = 0.0;
        long long renderAt = 0;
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
    // Sounds a waiting voice; false, the voice freed, when the output cannot.
    bool StartWaiting(int index);
    void StartDueVoices();
    // The loudest the mix can get over the next `seconds`, at a master gain of 1.
    float ReachableLevel(double seconds) const;
    // Lowers the master gain when the mix could pass Ceiling within `seconds` (answering true), else
    // lets it rise by what `elapsed` seconds allow.
    bool WatchLevel(double seconds, double elapsed);

    Engine* _engine;
    std::unique_ptr<AudioBackend> _backend;
    std::array<Voice, MaxVoices> _voices;
    int _voiceCapacity = 0; // the backend may offer fewer than MaxVoices
    int _activeVoices = 0;
    int _dropped = 0;
    AudioOutput _output = AudioOutput::Silent;
    float _masterGain = 1.0f;
    std::array<float, BusCount> _busGains{1.0f, 1.0f, 1.0f, 1.0f};
    double _lastWatch = 0.0; // unscaled time of the last watch in the render phase
    long long _renders = 0;  // Render() calls so far
    std::vector<PlayCount> _playCounts;
};

} // namespace Platform
