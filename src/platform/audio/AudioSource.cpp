/*
 * Turns play and stop requests into voices of the engine's AudioSystem, which it looks up on first
 * use and keeps. The system writes _voiceCount and _mainVoice back as voices start and end, so
 * this code only reads them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TweenEngine.h"

#include <algorithm>

namespace Platform {

// A source that never reached the system holds no voices and needs no lookup here. Otherwise its
// voices must go now, since they point back at it.
AudioSource::~AudioSource() {
    if (_system != nullptr) {
        _system->StopVoicesOf(*this);
    }
}

AudioSystem& AudioSource::System() {
    if (_system == nullptr) {
        _system = &GetEngine().System<AudioSystem>();
    }
    return *_system;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    AudioSystem& system = System();
    // StopVoice also resets _mainVoice, so a null clip leaves the source without a main voice.
    if (_mainVoice != AudioSystem::NoVoice) {
        system.StopVoice(_mainVoice);
    }
    if (clip != nullptr) {
        system.StartVoice(*this, *clip, 1.0f, true);
    }
}

void AudioSource::Stop() {
    if (_voiceCount > 0) {
        System().StopVoicesOf(*this);
    }
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    System().StartVoice(*this, oneShot, std::max(0.0f, volumeScale), false);
}

Tween AudioSource::TweenVolume(float to, float duration) {
    return GetEngine().Tweens().Float(*this, volume, to, duration);
}

int AudioSource::KillTweens() {
    return GetEngine().Tweens().KillByKey(this);
}

void AudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Platform
