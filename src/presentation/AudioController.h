#pragma once
// Plays the sound effects through a small set of sources, sets the music's and the crowd's volumes
// and swells the crowd when it cheers. Effects follow the sound setting, music and crowd the music
// setting, both read from the game controller at every call. Lists of variants play a random one at
// a random pitch. One controller serves the whole run: its object stays across scene loads (so it
// must be a root object, with its sources beneath it), and a controller in a reloaded scene removes
// itself.

#include "platform/core/Component.h"
#include "platform/core/EngineInstance.h"

#include <cstdint>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
} // namespace Platform

namespace Project::Scripts {

class AudioController final : public Platform::Component {
public:
    using Clips = std::vector<const Platform::AudioClip*>;

    static Platform::EngineInstance<AudioController> Instance;
    // The music and the crowd share a bus, as they share the music setting; every effect has the other.
    static constexpr uint8_t EffectsBus = 0;
    static constexpr uint8_t MusicBus = 1;

    ~AudioController() override;

    std::vector<Platform::AudioSource*>
        sfxSources; // tried in order: as many effects as sources sound at once
    Platform::AudioSource* musicSource = nullptr;
    Platform::AudioSource* crowdSource = nullptr;
    float lowPitchRange = 0.95f; // pitch range of a random variant, both ends included
    float highPitchRange = 1.05f;
    const Platform::AudioClip* buttonSfx = nullptr;
    const Platform::AudioClip* levelCompletedSfx = nullptr;
    const Platform::AudioClip* rewardCoinSfx = nullptr;
    const Platform::AudioClip* popSfx = nullptr;
    const Platform::AudioClip* dripSfx = nullptr;
    const Platform::AudioClip* failSfx = nullptr;
    const Platform::AudioClip* racketHitSfx = nullptr;
    const Platform::AudioClip* jumpSfx = nullptr;
    const Platform::AudioClip* racketBreakSfx = nullptr;
    const Platform::AudioClip* bodyHitGroundSfx = nullptr;
    Clips explosionSfx;
    Clips maleScreamSfx;
    Clips femaleScreamSfx;
    Clips maleGruntSfx;
    Clips femaleGruntSfx;

    void OnCreate() override;
    void OnFirstFrame() override;

    void PlayButtonSound();
    void PlayLevelCompletedSound();
    void PlayFailSound();
    void PlayRewardCoinSound();
    void PlayPopSound(float pitch);
    void PlayRacketHitSound();
    void PlayJumpSound();
    void PlayDripSound();
    void PlayRacketBreakSound();
    void PlayBodyHitGroundSound();
    void PlayExplosionSound();
    void PlayMaleScreamSound();
    void PlayFemaleScreamSound();
    void PlayMaleGruntSound();
    void PlayFemaleGruntSound();

    void PlaySingle(const Platform::AudioClip* clip, float volume, float pitch);
    void RandomizeSfx(const Clips& clips, float volume);
    void SetMusic();
    // The volumes of the settings' second page, 0..1, on top of the toggles and of every volume the
    // game sets: live, on what sounds already.
    void SetVolumes(float music, float effects);
    void CheerEffect();
    // On the first effect source that is not playing; dropped when every one is.
    void PlayClip(float pitch, float volume, const Platform::AudioClip* clip);
};

} // namespace Project::Scripts
