/*
 * Plays nothing but works out when each voice would have run out: Start stores the clip's length
 * in seconds, and Change and Advance both move the position on through CatchUp, so IsSounding is
 * only as fresh as the last of those calls.
 */
#include "platform/audio/SilentBackend.h"

#include "platform/audio/AudioClip.h"

#include <cmath>

namespace Platform {

bool SilentBackend::Start(int voice, const AudioClip& clip, const VoiceSettings& settings, double now) {
    Voice& v = _voices[voice];
    v.position = 0.0;
    v.length = static_cast<double>(clip.FrameCount()) / clip.SampleRate();
    v.updated = now;
    v.pitch = settings.pitch;
    v.loop = settings.loop;
    v.sounding = v.length > 0.0;
    return v.sounding;
}

void SilentBackend::Change(int voice, const VoiceSettings& settings, double now) {
    Voice& v = _voices[voice];
    // The old pitch held until now.
    CatchUp(v, now);
    v.pitch = settings.pitch;
    v.loop = settings.loop;
}

void SilentBackend::Advance(double now) {
    for (Voice& v : _voices) {
        CatchUp(v, now);
    }
}

void SilentBackend::CatchUp(Voice& voice, double now) {
    if (!voice.sounding) {
        return;
    }
    voice.position += (now - voice.updated) * voice.pitch;
    voice.updated = now;
    if (voice.position < voice.length) {
        return;
    }
    if (voice.loop) {
        // Keeps the overshoot, even across several loops: position 5.0 in a 2.0 second clip goes
        // on from 1.0.
        voice.position = std::fmod(voice.position, voice.length);
    } else {
        voice.sounding = false;
    }
}

} // namespace Platform
