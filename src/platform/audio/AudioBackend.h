#pragma once
// Internal to the audio module: what the audio system asks of an output. The system owns the voices
// and their bookkeeping; a backend only sounds voice slots 0..VoiceCapacity()-1 as it is told.

#include "platform/audio/AudioSystem.h"

#include <cstddef>
#include <span>

namespace Platform {

class AudioClip;

class AudioBackend {
public:
    struct VoiceSettings {
        float gain = 1.0f;  // 0..1
        float pitch = 1.0f; // within the system's pitch range
        bool loop = false;
    };

    virtual ~AudioBackend() = default;

    virtual AudioOutput Output() const = 0;
    virtual int VoiceCapacity() const = 0;
    virtual void Preload(const AudioClip& clip) = 0;
    // `now` is unscaled seconds. False when the voice cannot sound the clip.
    virtual bool Start(int voice, const AudioClip& clip, const VoiceSettings& settings, double now) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Change(int voice, const VoiceSettings& settings, double now) = 0;
    // Once a frame, before finished voices are collected.
    virtual void Advance(double now) { (void)now; }
    virtual bool IsSounding(int voice) const = 0;
    // Loopback: mono frames at SampleRate(); others answer false.
    virtual bool Render(std::span<float> out) {
        (void)out;
        return false;
    }
    virtual int SampleRate() const { return 0; }
    // Frames of its clip the voice has played (wrapped within a loop); outputs that sound nothing
    // answer 0 and take no master gain.
    virtual size_t PlayedFrames(int voice) const {
        (void)voice;
        return 0;
    }
    virtual bool HasMasterGain() const { return false; }
    // How long a change of the master gain takes to reach what is sounding (a loopback: until the
    // next Render()).
    virtual double GainFadeSeconds() const { return 0.0; }
    // Scales the whole mix, 0..1.
    virtual void SetMasterGain(float gain) { (void)gain; }
    // Holds every voice where it is while the application is in the background.
    virtual void SetPaused(bool paused) { (void)paused; }
};

} // namespace Platform
