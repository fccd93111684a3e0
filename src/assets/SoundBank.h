#pragma once
// Every clip the game plays, made by code once at start-up: the sound effects under the names the
// audio controller gives them, the variant lists it picks from at random, and the two loops (music
// and crowd) that play on sources of their own. Clips are immutable, so one bank can serve any
// number of engines; Shared() makes the process's one on first use.

#include "platform/audio/AudioClip.h"

#include <vector>

namespace Platform {
class AudioSystem;
}

namespace Project::Scripts {

class SoundBank {
public:
    SoundBank();
    static const SoundBank& Shared();

    Platform::AudioClip buttonSfx;
    Platform::AudioClip levelCompletedSfx; // a happy jingle
    Platform::AudioClip rewardCoinSfx;
    Platform::AudioClip popSfx; // short: it is played at pitches up to 1.6
    Platform::AudioClip dripSfx;
    Platform::AudioClip failSfx; // a sad falling phrase
    Platform::AudioClip racketHitSfx;
    Platform::AudioClip jumpSfx;
    Platform::AudioClip racketBreakSfx;
    Platform::AudioClip bodyHitGroundSfx;
    std::vector<Platform::AudioClip> explosionSfx;
    std::vector<Platform::AudioClip> maleScreamSfx;
    std::vector<Platform::AudioClip> femaleScreamSfx;
    std::vector<Platform::AudioClip> maleGruntSfx;
    std::vector<Platform::AudioClip> femaleGruntSfx;
    Platform::AudioClip musicLoop; // loops seamlessly
    Platform::AudioClip crowdLoop; // loops seamlessly

    // Every clip above, loops last.
    std::vector<const Platform::AudioClip*> AllClips() const;
    bool IsLoop(const Platform::AudioClip& clip) const { return &clip == &musicLoop || &clip == &crowdLoop; }
    // Uploads every clip to the system's output, so no first play has to.
    void Preload(Platform::AudioSystem& audio) const;
};

} // namespace Project::Scripts
