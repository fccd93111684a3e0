#pragma once
// A component that sounds clips: its own clip (Play, Stop, looping for music and ambience) and any
// number of overlapping one-shots that leave the own clip alone. Volume and pitch are read every
// frame, so changing them, or tweening the volume, changes what is sounding. A disabled source is
// silent: disabling stops everything it plays, and enabling plays its clip when playOnEnable is set.

#include "platform/core/Component.h"
#include "platform/core/Tween.h"

#include <cstdint>

namespace Platform {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
public:
    const AudioClip* clip = nullptr; // the source's own clip
    float volume = 1.0f;             // 0..1, also scales one-shots
    float pitch = 1.0f;              // playback rate: 2 sounds an octave up and lasts half as long
    bool loop = false;               // of the own clip
    bool playOnEnable = false;
    uint8_t bus = 0; // the AudioSystem bus whose gain scales everything it plays

    ~AudioSource() override;

    // (Re)starts the own clip from its beginning; one-shots carry on.
    void Play();
    // Silences the own clip and every one-shot.
    void Stop();
    // Plays `oneShot` once at volume * volumeScale; dropped when no voice is free.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // While the own clip or any one-shot sounds.
    bool IsPlaying() const { return _voiceCount > 0; }

    // A tween of `volume` keyed on this source, in scaled time like every tween (chain .Unscaled()
    // for real time).
    Tween TweenVolume(float to, float duration);
    // Kills the tweens keyed on this source, where they stand; returns how many.
    int KillTweens();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    AudioSystem& System();

    AudioSystem* _system = nullptr;
    int _voiceCount = 0;
    int _mainVoice = -1;
};

} // namespace Platform
