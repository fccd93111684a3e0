/*
 * Hands out voice slots to sources and keeps the backend's sounding voices in step with them.
 * StartVoice claims a slot and starts the backend on it; each frame OnRender pushes changed
 * settings, advances the backend and frees the slots that have fallen silent. A slot is taken
 * exactly while its owner is set, and StopVoice returns it and corrects the counts in both the
 * system and the source.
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
#include <string>

namespace Platform {

AudioSystem::AudioSystem(Engine& engine)
    : _engine(&engine), _backend(std::make_unique<SilentBackend>()),
      _voiceCapacity(_backend->VoiceCapacity()) {
}

AudioSystem::~AudioSystem() {
    StopAll();
}

AudioOutput AudioSystem::Start(AudioOutput requested) {
    // Voices are stopped while the old backend and its capacity are still in place, since
    // StopVoice calls that backend and the loop runs to that capacity.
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
    if (!_backend) {
        _backend = std::make_unique<SilentBackend>();
        Log::Info("Sound is off: " + whyNot + ".");
    }
    _output = _backend->Output();
    // Capped because _voices holds only MaxVoices slots, however many the backend offers.
    _voiceCapacity = std::min(_backend->VoiceCapacity(), MaxVoices);
    return _output;
}

void AudioSystem::Preload(const AudioClip& clip) {
    _backend->Preload(clip);
}

bool AudioSystem::Render(std::span<float> out) {
    // Settings are pushed first so that changes made since the last frame are heard in this block.
    SyncAll();
    if (!_backend->Render(out)) {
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
    // Advancing before the reap lets a voice that ends at this time be returned in the same frame.
    _backend->Advance(_engine->time.unscaledTime);
    ReapFinished();
}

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
        // DroppedCount rises on every drop, but only the first one is logged.
        if (_dropped++ == 0) {
            Log::Warning("All " + std::to_string(_voiceCapacity) + " audio voices are sounding; dropped '" +
                         clip.Name() + "' (and will drop further sounds without a word).");
        }
        return NoVoice;
    }
    Voice& voice = _voices[index];
    // The owner is set before Sync, which reads volume, pitch and loop through it. Sync's answer
    // is not needed here, as Start receives the settings directly.
    voice.owner = &owner;
    voice.volumeScale = volumeScale;
    voice.main = main;
    voice.applied = Applied{};
    Sync(index);
    AudioBackend::VoiceSettings settings{voice.applied.gain, voice.applied.pitch, voice.applied.loop};
    if (!_backend->Start(index, clip, settings, _engine->time.unscaledTime)) {
        // The counts have not been raised yet, so clearing the owner is all it takes to give the
        // slot back.
        voice.owner = nullptr;
        return NoVoice;
    }
    ++owner._voiceCount;
    ++_activeVoices;
    if (main) {
        owner._mainVoice = index;
    }
    return index;
}

// Does nothing on a free slot, which lets StopAll run over the whole pool without checking.
void AudioSystem::StopVoice(int index) {
    Voice& voice = _voices[index];
    if (voice.owner == nullptr) {
        return;
    }
    _backend->Stop(index);
    --voice.owner->_voiceCount;
    if (voice.main) {
        voice.owner->_mainVoice = NoVoice;
    }
    voice.owner = nullptr;
    --_activeVoices;
}

void AudioSystem::StopVoicesOf(AudioSource& owner) {
    // Ends early once the last voice is gone, because StopVoice lowers the count being tested.
    for (int i = 0; i < _voiceCapacity && owner._voiceCount > 0; ++i) {
        if (_voices[i].owner == &owner) {
            StopVoice(i);
        }
    }
}

void AudioSystem::StopAll() {
    for (int i = 0; i < _voiceCapacity; ++i) {
        StopVoice(i);
    }
}

bool AudioSystem::Sync(int index) {
    Voice& voice = _voices[index];
    const AudioSource& owner = *voice.owner;
    Applied wanted;
    // Volume is clamped before scaling and the product again after: volume 0.5 with scale 1.5
    // gives 0.75, while volume 2 counts as 1 and with scale 3 still ends at 1.
    wanted.gain = std::clamp(std::clamp(owner.volume, 0.0f, 1.0f) * voice.volumeScale, 0.0f, 1.0f);
    wanted.pitch = std::clamp(owner.pitch, MinPitch, MaxPitch);
    // One-shots ignore the loop flag, or they would hold their slot until stopped.
    wanted.loop = voice.main && owner.loop;
    bool changed = wanted.gain != voice.applied.gain || wanted.pitch != voice.applied.pitch ||
                   wanted.loop != voice.applied.loop;
    voice.applied = wanted;
    return changed;
}

void AudioSystem::SyncAll() {
    double now = _engine->time.unscaledTime;
    for (int i = 0; i < _voiceCapacity; ++i) {
        if (_voices[i].owner != nullptr && Sync(i)) {
            const Applied& applied = _voices[i].applied;
            _backend->Change(i, {applied.gain, applied.pitch, applied.loop}, now);
        }
    }
}

void AudioSystem::ReapFinished() {
    for (int i = 0; i < _voiceCapacity; ++i) {
        if (_voices[i].owner != nullptr && !_backend->IsSounding(i)) {
            StopVoice(i);
        }
    }
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (_backend) {
        _backend->SetPaused(paused);
    }
}

} // namespace Platform
