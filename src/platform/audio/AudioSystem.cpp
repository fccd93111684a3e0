/*
 * Hands out slots of a fixed voice array and keeps three records in step: the slot, the counters
 * in its source, and the backend voice of the same index. StartVoice takes a slot and either
 * sounds it at once or leaves it waiting; StopVoice frees it again, for stops, failed starts and
 * finished sounds alike. OnRender and Render follow the same order: sync the settings, start due
 * voices, watch the level, move the backend on, reap what has ended. The level is summed from the
 * synced gains, so syncing has to come first.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {

// Members initialise in the order they are declared, and _backend is declared before
// _voiceCapacity; swapping them in the class would read the capacity through a pointer not yet
// built.
AudioSystem::AudioSystem(Engine& engine)
    : _engine(&engine), _backend(std::make_unique<SilentBackend>()),
      _voiceCapacity(_backend->VoiceCapacity()) {
}

AudioSystem::~AudioSystem() {
    StopAll();
}

AudioOutput AudioSystem::Start(AudioOutput requested) {
    // Needs the old backend and the old capacity, so it runs before either is replaced.
    StopAll();
    // The old output closes first, so that two OpenAL devices never coexist.
    _backend.reset();
    std::string whyNot;
    switch (requested) {
    case AudioOutput::Device:
        _backend = OpenAlBackend::OpenDevice(whyNot);
        break;
    case AudioOutput::Loopback:
        _backend = OpenAlBackend::OpenLoopback(LoopbackSampleRate, whyNot);
        break;
    case AudioOutput::Silent:
        whyNot = "silent output was asked for";
        break;
    }
    // Reached with no backend both when opening failed and when silence was requested; whyNot
    // holds the reason in either case.
    if (!_backend) {
        _backend = std::make_unique<SilentBackend>();
        Log::Info("Sound is off: " + whyNot + ".");
    }
    _output = _backend->Output();
    // Capped so that every index below the capacity is also valid in _voices, whatever the backend
    // offers.
    _voiceCapacity = std::min(_backend->VoiceCapacity(), MaxVoices);
    _masterGain = 1.0f;
    _backend->SetMasterGain(_masterGain);
    // Restarting the watch here keeps time from before the switch out of the first gain release.
    _lastWatch = _engine->time.unscaledTime;
    return _output;
}

void AudioSystem::Preload(const AudioClip& clip) {
    _backend->Preload(clip);
}

bool AudioSystem::Render(std::span<float> out) {
    SyncAll();
    StartDueVoices();
    // Frames over rate: 4410 frames at 44100 Hz make 0.1 s, which then replaces the shorter 0.06 s
    // look-ahead. An output with no sample rate counts as 0 s.
    double seconds = SampleRate() > 0 ? static_cast<double>(out.size()) / SampleRate() : 0.0;
    // The whole stretch is mixed at one go, so the watch covers all of it.
    WatchLevel(std::max(seconds, LookAheadSeconds), seconds);
    bool rendered = _backend->Render(out);
    // Counted after the due check above, so a voice taken while _renders is 5 gets renderAt 6,
    // sits out the sixth call and starts in the seventh.
    ++_renders;
    if (!rendered) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    ReapFinished();
    return true;
}

int AudioSystem::SampleRate() const {
    return _backend->SampleRate();
}

void AudioSystem::OnRender() {
    SyncAll();
    StartDueVoices();
    double now = _engine->time.unscaledTime;
    WatchLevel(LookAheadSeconds, now - _lastWatch);
    _lastWatch = now;
    _backend->Advance(_engine->time.unscaledTime);
    ReapFinished();
}

void AudioSystem::CountPlays(const AudioClip& clip) {
    // A clip already in the table keeps its count, so registering it twice is harmless.
    for (const PlayCount& played : _playCounts) {
        if (played.clipId == clip.Id()) {
            return;
        }
    }
    _playCounts.push_back({clip.Id(), clip.Name(), 0});
}

// Picks the lowest free slot. The slot keeps bare pointers to the source and the clip, so both
// must stay alive until StopVoice has cleared them.
int AudioSystem::StartVoice(AudioSource& owner, const AudioClip& clip, float volumeScale, bool main) {
    if (clip.IsEmpty()) {
        return NoVoice;
    }
    int index = NoVoice;
    for (int i = 0; i < _voiceCapacity; ++i) {
        if (_voices[i].owner == nullptr) {
            index = i;
            break;
        }
    }
    if (index == NoVoice) {
        // The count goes up on every drop, but just the first one sees 0 and logs.
        if (_dropped++ == 0) {
            Log::Warning("All " + std::to_string(_voiceCapacity) + " audio voices are sounding; dropped '" +
                         clip.Name() + "' (and will drop further sounds without a word).");
        }
        return NoVoice;
    }
    Voice& voice = _voices[index];
    voice.owner = &owner;
    voice.clip = &clip;
    voice.volumeScale = volumeScale;
    voice.main = main;
    voice.applied = Applied{};
    // Set before the level is watched, so that ReachableLevel counts this voice from frame 0
    // instead of asking the backend about a voice it has not started.
    voice.waiting = true;
    for (PlayCount& played : _playCounts) {
        if (played.clipId == clip.Id()) {
            ++played.count;
            break;
        }
    }
    // Fills voice.applied, which both the level check and StartWaiting read.
    Sync(index);
    // These counters go up before the backend is tried, because a failed start ends in StopVoice,
    // which takes them down again.
    ++owner._voiceCount;
    ++_activeVoices;
    if (main) {
        owner._mainVoice = index;
    }
    // Counted from its first frame before it sounds: when the mix would pass the ceiling with it, the
    // gain comes down first and the voice waits until the others have faded down to it.
    if (WatchLevel(LookAheadSeconds, 0.0)) {
        voice.startAt = _engine->time.unscaledTime + _backend->GainFadeSeconds();
        voice.renderAt = _renders + 1;
        return index;
    }
    return StartWaiting(index) ? index : NoVoice;
}

// Clears the waiting flag first, so that on failure StopVoice also stops the backend's voice
// before freeing the slot.
bool AudioSystem::StartWaiting(int index) {
    Voice& voice = _voices[index];
    voice.waiting = false;
    AudioBackend::VoiceSettings settings{voice.applied.gain, voice.applied.pitch, voice.applied.loop};
    if (!_backend->Start(index, *voice.clip, settings, _engine->time.unscaledTime)) {
        StopVoice(index);
        return false;
    }
    return true;
}

void AudioSystem::StartDueVoices() {
    double now = _engine->time.unscaledTime;
    for (int i = 0; i < _voiceCapacity; ++i) {
        Voice& voice = _voices[i];
        if (voice.owner == nullptr || !voice.waiting) {
            continue;
        }
        // Loopback time moves by Render calls, not by the clock, so there the wait is counted in
        // renders.
        bool due = _output == AudioOutput::Loopback ? _renders >= voice.renderAt : now >= voice.startAt;
        if (!due) {
            continue;
        }
        if (WatchLevel(LookAheadSeconds, 0.0)) {
            // More has started meanwhile: wait for this drop too.
            voice.startAt = now + _backend->GainFadeSeconds();
            voice.renderAt = _renders + 1;
            continue;
        }
        StartWaiting(i);
    }
}

void AudioSystem::StopVoice(int index) {
    Voice& voice = _voices[index];
    if (voice.owner == nullptr) {
        return;
    }
    // A waiting voice was never handed to the backend, so there is nothing to stop there.
    if (!voice.waiting) {
        _backend->Stop(index);
    }
    voice.waiting = false;
    --voice.owner->_voiceCount;
    if (voice.main) {
        voice.owner->_mainVoice = NoVoice;
    }
    voice.owner = nullptr;
    voice.clip = nullptr;
    --_activeVoices;
}

void AudioSystem::StopVoicesOf(AudioSource& owner) {
    // Ends early once StopVoice has brought the source's own count down to 0.
    for (int i = 0; i < _voiceCapacity && owner._voiceCount > 0; ++i) {
        if (_voices[i].owner == &owner) {
            StopVoice(i);
        }
    }
}

void AudioSystem::SetBusGain(int bus, float gain) {
    if (bus >= 0 && bus < BusCount) {
        // NaN is caught separately because clamp would let it through into every gain on the bus.
        _busGains[static_cast<size_t>(bus)] = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    }
}

float AudioSystem::BusGain(int bus) const {
    return bus >= 0 && bus < BusCount ? _busGains[static_cast<size_t>(bus)] : 1.0f;
}

void AudioSystem::StopAll() {
    for (int i = 0; i < _voiceCapacity; ++i) {
        StopVoice(i);
    }
}

// The bus gain multiplies after the clamp: volume 0.8 with scale 2 gives 1.6, clamped to 1, and a
// bus at 0.5 makes it 0.5. Must be called on a taken slot, as the owner is read unchecked.
bool AudioSystem::Sync(int index) {
    Voice& voice = _voices[index];
    const AudioSource& owner = *voice.owner;
    Applied wanted;
    wanted.gain =
        std::clamp(std::clamp(owner.volume, 0.0f, 1.0f) * voice.volumeScale, 0.0f, 1.0f) * BusGain(owner.bus);
    wanted.pitch = std::clamp(owner.pitch, MinPitch, MaxPitch);
    wanted.loop = voice.main && owner.loop;
    bool changed = wanted.gain != voice.applied.gain || wanted.pitch != voice.applied.pitch ||
                   wanted.loop != voice.applied.loop;
    voice.applied = wanted;
    return changed;
}

void AudioSystem::SyncAll() {
    double now = _engine->time.unscaledTime;
    for (int i = 0; i < _voiceCapacity; ++i) {
        // Sync runs for waiting voices too, so they start with current settings; the backend hears
        // of changes just for voices it is playing.
        if (_voices[i].owner != nullptr && Sync(i) && !_voices[i].waiting) {
            const Applied& applied = _voices[i].applied;
            _backend->Change(i, {applied.gain, applied.pitch, applied.loop}, now);
        }
    }
}

void AudioSystem::ReapFinished() {
    for (int i = 0; i < _voiceCapacity; ++i) {
        // Waiting voices are skipped, since the backend would report them as not sounding and they
        // would be freed before their start.
        if (_voices[i].owner != nullptr && !_voices[i].waiting && !_backend->IsSounding(i)) {
            StopVoice(i);
        }
    }
}

// Adds up peaks as if they all fell on the same instant, so the true mix can be lower than the
// answer. At pitch 2 a 44100 Hz clip is searched about 5292 frames ahead for 0.06 s.
float AudioSystem::ReachableLevel(double seconds) const {
    float level = 0.0f;
    for (int i = 0; i < _voiceCapacity; ++i) {
        const Voice& voice = _voices[i];
        if (voice.owner == nullptr || voice.clip == nullptr || voice.applied.gain <= 0.0f) {
            continue;
        }
        // At a higher pitch the voice runs through more of its clip in the same time.
        auto ahead = static_cast<size_t>(std::ceil(seconds * voice.applied.pitch * voice.clip->SampleRate()));
        size_t played = voice.waiting ? 0 : _backend->PlayedFrames(i);
        level += voice.applied.gain * voice.clip->PeakOver(played, ahead + 1, voice.applied.loop);
    }
    return level;
}

bool AudioSystem::WatchLevel(double seconds, double elapsed) {
    if (!_backend->HasMasterGain()) {
        return false;
    }
    float level = ReachableLevel(seconds);
    // Two voices at gain 1 with peaks of 0.6 reach 1.2, so 0.84 / 1.2 allows a gain of 0.7.
    float allowed = level > Ceiling ? Ceiling / level : 1.0f;
    float gain = _masterGain;
    bool dropped = allowed < gain;
    if (dropped) {
        gain = allowed;
    } else {
        // Drops take effect in full, rises are rationed: 0.035 s elapsed adds 0.1, taking 0.7 to
        // 0.8 if that much is allowed. Callers passing 0 can lower the gain but not raise it.
        gain = std::min(allowed, gain + static_cast<float>(std::max(elapsed, 0.0) / ReleaseSeconds));
    }
    if (gain != _masterGain) {
        _masterGain = gain;
        _backend->SetMasterGain(gain);
    }
    return dropped;
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (_backend) {
        _backend->SetPaused(paused);
    }
}

} // namespace Platform
