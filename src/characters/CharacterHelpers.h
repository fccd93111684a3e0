#pragma once
// Small steps that the player and the opponent take alike, outside the knock-out: the colour tween of
// a marker material, the field-of-view pulse of a strike, the floating word over a character, the
// markers' shrink and the stop of a smoke trail. The character's parts come from its core.

#include "flow/Constants.h"
#include "platform/core/Math.h"
#include "platform/core/TweenEngine.h"

namespace Platform {
class Engine;
class Material;
class ParticleSystem;
} // namespace Platform

namespace Project::Scripts {

class CharacterCore;
class TextEffect;

// The colour of a shared material, for a channel tween.
Platform::TweenEngine::ChannelAccess MaterialColour(Platform::Material& material);

// On the main camera: its tweens killed, the view set to 87 and pulsed to `peak` and back over 0.36 s.
void PulseFieldOfView(Platform::Engine& engine, float peak);

// A word from the "Particles" pool 2 above the character and its side's wordBack along z (toward
// its own end), played; null when the pool has no word to give.
TextEffect* SpawnWord(const CharacterCore& character, TextFeedback feedback);

// The four court markers shrink to nothing, after a scream in the outfit's voice when `exploded`.
void ShrinkMarkers(const CharacterCore& character, bool exploded);

void StopAndClear(Platform::ParticleSystem& particles);

} // namespace Project::Scripts
