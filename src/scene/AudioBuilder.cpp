/*
 * Creates a parent object with child sound sources and hands back pointers to them through
 * AudioParts. The two loops take their clips from the shared sound bank, while the effect sources
 * get no clip here.
 */
#include "scene/AudioBuilder.h"

#include "assets/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "scene/GameSceneParts.h"

#include <string>

namespace Project::Scripts {

namespace {

Platform::AudioSource& Loop(Platform::Engine& engine, Platform::Object& parent, const char* name,
                            const Platform::AudioClip& clip) {
    Platform::Object& object = engine.GetScene().CreateObject(name, &parent);
    auto& source = object.AddComponent<Platform::AudioSource>();
    // The source keeps a pointer to the clip, so the clip has to outlive it.
    source.clip = &clip;
    source.loop = true;
    source.playOnEnable = true;
    source.volume = 0.0f;
    return source;
}

} // namespace

void AudioBuilder::Build(Platform::Engine& engine, AudioParts& parts) {
    const SoundBank& bank = SoundBank::Shared();
    Platform::Object& root = engine.GetScene().CreateObject("AudioController");
    parts.object = &root;
    for (int i = 0; i < EffectSources; ++i) {
        Platform::Object& object = engine.GetScene().CreateObject("Sfx" + std::to_string(i + 1), &root);
        // Appended in order, Sfx1 at index 0 to Sfx8 at index 7, so parts should arrive with an
        // empty list.
        parts.sfxSources.push_back(&object.AddComponent<Platform::AudioSource>());
    }
    parts.musicSource = &Loop(engine, root, "Music", bank.musicLoop);
    parts.crowdSource = &Loop(engine, root, "Crowd", bank.crowdLoop);
}

} // namespace Project::Scripts
