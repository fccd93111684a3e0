/*
 * Turns game events into sound. The named effect methods differ only in clip, volume and pitch:
 * they go through PlaySingle or RandomizeSfx, which check the sound setting, and end in PlayClip,
 * which looks for an idle source. The music and the crowd take another path: their sources are
 * never started or stopped here, only their volumes move. SetMusic reads the setting just when it
 * is called, so it has to be called again after the setting changes.
 */
#include "presentation/AudioController.h"

#include "flow/GameController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace Project::Scripts {

Platform::EngineInstance<AudioController> AudioController::Instance;

namespace {
// Without a game controller the settings cannot be read, and nothing sounds.
bool SoundOn() {
    return GameController::Instance != nullptr && GameController::Instance->GetSoundOn();
}
bool MusicOn() {
    return GameController::Instance != nullptr && GameController::Instance->GetMusicOn();
}
} // namespace

AudioController::~AudioController() {
    // A duplicate that removed itself is destructed too, and must not clear the entry of the
    // controller that stays.
    if (Instance.In(GetEngine()) == this) {
        Instance.Set(GetEngine(), nullptr);
    }
}

void AudioController::OnCreate() {
    AudioController* held = Instance.In(GetEngine());
    // A held controller already marked destroyed counts as absent, so this one takes its place;
    // the old one's destructor then finds another entry and leaves it alone.
    if (held == nullptr || held->IsDestroyed()) {
        Instance.Set(GetEngine(), this);
    } else {
        GetObject().GetScene().Destroy(GetObject());
    }
    GetObject().SetPersistent(true);
    for (Platform::AudioSource* loop : {musicSource, crowdSource}) {
        if (loop != nullptr) {
            loop->bus = MusicBus;
        }
    }
}

void AudioController::SetVolumes(float music, float effects) {
    auto& audio = GetEngine().System<Platform::AudioSystem>();
    audio.SetBusGain(MusicBus, music);
    audio.SetBusGain(EffectsBus, effects);
}

void AudioController::OnFirstFrame() {
    SetMusic();
}

void AudioController::PlayButtonSound() {
    PlaySingle(buttonSfx, 0.65f, 1.0f);
}

void AudioController::PlayLevelCompletedSound() {
    PlaySingle(levelCompletedSfx, 0.65f, 1.0f);
}

void AudioController::PlayFailSound() {
    PlaySingle(failSfx, 0.65f, 1.0f);
}

void AudioController::PlayRewardCoinSound() {
    PlaySingle(rewardCoinSfx, 0.65f, 1.0f);
}

void AudioController::PlayPopSound(float pitch) {
    PlaySingle(popSfx, 0.75f, pitch);
}

void AudioController::PlayRacketHitSound() {
    PlaySingle(racketHitSfx, 0.65f, 1.0f);
}

void AudioController::PlayJumpSound() {
    PlaySingle(jumpSfx, 0.65f, 1.0f);
}

void AudioController::PlayDripSound() {
    PlaySingle(dripSfx, 0.65f, 1.0f);
}

void AudioController::PlayRacketBreakSound() {
    PlaySingle(racketBreakSfx, 0.5f, 1.0f);
}

void AudioController::PlayBodyHitGroundSound() {
    PlaySingle(bodyHitGroundSfx, 0.45f, 1.0f);
}

void AudioController::PlayExplosionSound() {
    RandomizeSfx(explosionSfx, 0.4f);
}

void AudioController::PlayMaleScreamSound() {
    RandomizeSfx(maleScreamSfx, 0.2f);
}

void AudioController::PlayFemaleScreamSound() {
    RandomizeSfx(femaleScreamSfx, 0.3f);
}

void AudioController::PlayMaleGruntSound() {
    RandomizeSfx(maleGruntSfx, 0.65f);
}

void AudioController::PlayFemaleGruntSound() {
    RandomizeSfx(femaleGruntSfx, 0.5f);
}

void AudioController::PlaySingle(const Platform::AudioClip* clip, float volume, float pitch) {
    if (SoundOn()) {
        PlayClip(pitch, volume, clip);
    }
}

void AudioController::RandomizeSfx(const Clips& clips, float volume) {
    // An empty list has no variant to pick.
    if (!SoundOn() || clips.empty()) {
        return;
    }
    auto& random = GetEngine().random;
    // Both ends of the range can be drawn, hence the minus one: three clips give index 0, 1 or 2.
    // With a single clip only the pitch varies.
    int32_t index = random.Range(0, static_cast<int32_t>(clips.size()) - 1);
    float pitch = random.Range(lowPitchRange, highPitchRange);
    PlayClip(pitch, volume, clips[static_cast<size_t>(index)]);
}

void AudioController::PlayClip(float pitch, float volume, const Platform::AudioClip* clip) {
    for (Platform::AudioSource* source : sfxSources) {
        if (source->IsPlaying()) {
            continue;
        }
        // Set only on an idle source, so an effect that is still sounding keeps its own pitch and
        // volume.
        source->pitch = pitch;
        source->volume = volume;
        // A one-shot: the source's own clip is neither stopped nor replaced.
        if (clip != nullptr) {
            source->PlayOneShot(*clip);
        }
        // One source per call: with the first busy and two idle, the second plays and the third
        // stays free.
        return;
    }
}

void AudioController::SetMusic() {
    bool on = MusicOn();
    musicSource->volume = on ? 0.08f : 0.0f;
    // A swell still under way would go on writing the volume and bring the crowd back after the
    // music was switched off.
    crowdSource->KillTweens();
    crowdSource->volume = on ? 0.25f : 0.0f;
}

void AudioController::CheerEffect() {
    // The swell writes the volume directly, so without this check a cheer would be heard with the
    // music off.
    if (!MusicOn()) {
        return;
    }
    crowdSource->KillTweens();
    crowdSource->volume = 0.25f;
    crowdSource->TweenVolume(1.0f, 0.15f);
    // Both delays count from the call: up from 0.25 to 1 by 0.15 s, held until 0.4 s, back at 0.25
    // by 0.8 s.
    crowdSource->TweenVolume(0.25f, 0.4f).Delay(0.4f);
}

} // namespace Project::Scripts
