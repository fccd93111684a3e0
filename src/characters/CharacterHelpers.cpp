/*
 * Plays the short effects around a character's actions: the camera pulse of a strike, the floating
 * words, the shrinking of the court markers and the emptying of particle systems. Colours and the
 * field of view are tweened through pairs of plain functions that get their object as an untyped
 * pointer. Pulses and shrinks use the affected object as the key, so an earlier tween on it is
 * ended before a new one starts.
 */
#include "characters/CharacterHelpers.h"

#include "characters/CharacterCore.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Outfit.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/AudioController.h"
#include "presentation/TextEffect.h"

namespace Project::Scripts {

namespace {

constexpr float StrikeFieldOfView = 87.0f;
constexpr float PulseTime = 0.18f;        // s each way
constexpr float GentlePulseShare = 0.25f; // of the pulse's depth, with reduced motion
constexpr float WordHeight = 2.0f;        // above the character
constexpr float WordYOffset = 0.5f;       // of the word's rise
constexpr float MarkerShrinkTime = 0.2f;
const Platform::Vec3 WordEuler{65.0f, 180.0f, 0.0f}; // facing the camera

// The cast checks nothing, so the pointer must be the Material that MaterialColour pairs with this
// function.
Platform::Vec4 ReadColour(void* material) {
    return static_cast<Platform::Material*>(material)->color;
}
void WriteColour(void* material, Platform::Vec4 colour) {
    static_cast<Platform::Material*>(material)->color = colour;
}
float ReadFieldOfView(void* camera) {
    return static_cast<Platform::Camera*>(camera)->fieldOfView;
}
void WriteFieldOfView(void* camera, float fov) {
    static_cast<Platform::Camera*>(camera)->fieldOfView = fov;
}

} // namespace

// The channel holds a bare pointer, so the material must outlive the tween.
Platform::TweenEngine::ChannelAccess MaterialColour(Platform::Material& material) {
    return {&ReadColour, &WriteColour, &material};
}

void PulseFieldOfView(Platform::Engine& engine, float peak) {
    Platform::Camera* camera = Platform::Camera::Main(engine);
    if (camera == nullptr) {
        return;
    }
    Platform::Object& cameraObject = camera->GetObject();
    auto& tweens = engine.Tweens();
    tweens.KillByKey(&cameraObject);
    // A pulse cut short leaves the view part way, so each starts again from 87 and, going there
    // and back, ends on 87 too.
    camera->fieldOfView = StrikeFieldOfView;
    if (GameController::Instance != nullptr && GameController::Instance->GetMoreSettings().reducedMotion) {
        // Only the distance from 87 shrinks, so the direction stays: a peak of 82 becomes 85.75
        // and one of 93 becomes 88.5. Without a game controller the pulse keeps its full depth.
        peak = StrikeFieldOfView + (peak - StrikeFieldOfView) * GentlePulseShare;
    }
    tweens
        .Float(cameraObject.GetRef(), &cameraObject, {&ReadFieldOfView, &WriteFieldOfView, camera}, peak,
               PulseTime)
        .Loops(2, Platform::LoopType::Yoyo);
}

// Returns null when the pool gives no object or it has no TextEffect, so callers must allow for
// that.
TextEffect* SpawnWord(const CharacterCore& character, TextFeedback feedback) {
    const Platform::Vec3 at = character.GetObject().GetPosition();
    const float back = character.side.wordBack;
    Platform::Object* spawned =
        character.GetEngine()
            .Pools()
            .Get("Particles")
            .Spawn("TextEffect", {at.x, at.y + WordHeight, at.z + back}, Platform::EulerToQuat(WordEuler));
    TextEffect* effect = spawned != nullptr ? spawned->GetComponent<TextEffect>() : nullptr;
    if (effect != nullptr) {
        effect->Play(feedback, WordYOffset, character.side.player);
    }
    return effect;
}

void ShrinkMarkers(const CharacterCore& character, bool exploded) {
    if (exploded) {
        if (AudioController* audio = AudioController::Instance) {
            const ModifyOutfit& outfit = *character.modifyOutfit;
            const bool female = outfit.outfit != nullptr && outfit.outfit->female;
            audio->RandomizeSfx(female ? audio->femaleScreamSfx : audio->maleScreamSfx, female ? 0.3f : 0.2f);
        }
    }
    auto& tweens = character.GetEngine().Tweens();
    for (Platform::MeshRenderer* marker : character.Markers()) {
        // A growth may still be waiting out its delay, up to 0.1 s for the right marker; left
        // alive, it would scale the marker up again during or after the shrink.
        tweens.KillByKey(&marker->GetObject());
        tweens.Scale(marker->GetObject(), 0.0f, MarkerShrinkTime);
    }
}

// Stopping ends the emission, while clearing removes the particles already in the air, which would
// otherwise live out their time.
void StopAndClear(Platform::ParticleSystem& particles) {
    particles.Stop();
    particles.Clear();
}

} // namespace Project::Scripts
