#include "assets/EffectTemplates.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"

#include <span>

namespace Project::Scripts {

using namespace Platform;

namespace {

// 8-bit colour, as the art direction gives them.
Vec4 Rgba(int r, int g, int b, int a = 255) {
    return Vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

// Fades out over the last part of a life; the colour itself comes from the start colour.
ColorGradient FadeOut(float from) {
    return ColorGradient{{0.0f, Vec4(1.0f)}, {from, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
}

// One particle system of an effect, in the modules a particle editor shows. An effect is a list of
// them: the first is its root, the rest the root's children.
struct SystemRecipe {
    const char* name;
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;
    ParticleLook look;
};

Object& BuildEffect(Scene& scene, Object& parent, std::span<const SystemRecipe> recipes) {
    Object* root = nullptr;
    for (const SystemRecipe& recipe : recipes) {
        Object& object = scene.CreateObject(recipe.name, root ? root : &parent);
        root = root ? root : &object;
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.main = recipe.main;
        system.emission = recipe.emission;
        system.shape = recipe.shape;
        system.colorOverLifetime = recipe.colorOverLifetime;
        system.sizeOverLifetime = recipe.sizeOverLifetime;
        system.look = recipe.look;
    }
    return *root;
}

} // namespace

// The pooled effects are one-shots (not looping, not playing on enable, in world space): played by
// their spawner, once, and left where they burst.

Object& BuildDirt(Scene& scene, Object& parent) {
    static const SystemRecipe recipes[] = {
        {.name = "Dirt",
         .main = {.duration = 0.2f,
                  .looping = false,
                  .startLifetime = {0.35f, 0.6f},
                  .startSpeed = {0.9f, 2.4f},
                  .startSize = {0.16f, 0.34f},
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-90.0f, 90.0f},
                  .startColor = {Rgba(140, 112, 86, 230), Rgba(178, 164, 142, 230)},
                  .gravityModifier = 0.35f,
                  .drag = 3.0f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 16},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 10}}},
         .shape = {.type = EmitterShape::Hemisphere, .radius = 0.12f},
         .colorOverLifetime = FadeOut(0.45f),
         .sizeOverLifetime = {{0.0f, 0.6f}, {0.4f, 1.1f}, {1.0f, 1.35f}},
         .look = {}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildHitParticle(Scene& scene, Object& parent) {
    static const SystemRecipe recipes[] = {
        {.name = "HitParticle",
         .main = {.duration = 0.1f,
                  .looping = false,
                  .startLifetime = {0.3f, 0.45f},
                  .startSpeed = {3.0f, 6.0f},
                  .startSize = {0.3f, 0.5f},
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-360.0f, 360.0f},
                  .startColor = {Rgba(255, 255, 230), Rgba(255, 226, 80)},
                  .drag = 5.0f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 12},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 8}}},
         .shape = {.type = EmitterShape::Sphere, .radius = 0.1f},
         .colorOverLifetime = FadeOut(0.6f),
         .sizeOverLifetime = {{0.0f, 0.4f}, {0.15f, 1.0f}, {1.0f, 0.2f}},
         .look = {ParticleSprite::Star, ParticleBlend::Additive, 0.0f}},
        // One large soft glow behind the stars: the flash of the hit.
        {.name = "Flash",
         .main = {.duration = 0.1f,
                  .looping = false,
                  .startLifetime = 0.14f,
                  .startSpeed = 0.0f,
                  .startSize = 1.6f,
                  .startColor = Rgba(255, 250, 220, 230),
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 1},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 1}}},
         .shape = {.type = EmitterShape::Point},
         .colorOverLifetime = FadeOut(0.2f),
         .sizeOverLifetime = FloatCurve::Line(0.5f, 1.2f),
         .look = {ParticleSprite::SoftDot, ParticleBlend::Additive, 0.0f}},
        {.name = "Sparks",
         .main = {.duration = 0.1f,
                  .looping = false,
                  .startLifetime = {0.2f, 0.35f},
                  .startSpeed = {6.0f, 11.0f},
                  .startSize = {0.06f, 0.1f},
                  .startColor = {Rgba(255, 255, 255), Rgba(255, 214, 90)},
                  .gravityModifier = 0.6f,
                  .drag = 2.0f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 16},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 14}}},
         .shape = {.type = EmitterShape::Sphere, .radius = 0.05f},
         .colorOverLifetime = FadeOut(0.5f),
         .sizeOverLifetime = {},
         .look = {ParticleSprite::Spark, ParticleBlend::Additive, 0.035f}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildExplosion(Scene& scene, Object& parent) {
    // Every part is alpha-blended: added light would wash out to white over the pale courts, while
    // painted-on fire keeps its orange and red and its smoke stays dark on every court colour.
    static const SystemRecipe recipes[] = {
        {.name = "Explosion",
         .main = {.duration = 0.1f,
                  .looping = false,
                  .startLifetime = {0.35f, 0.6f},
                  .startSpeed = {2.0f, 5.0f},
                  .startSize = {0.9f, 1.6f},
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-60.0f, 60.0f},
                  .startColor = {Rgba(255, 104, 20), Rgba(255, 168, 36)},
                  .gravityModifier = -0.15f,
                  .drag = 3.5f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 24},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 18}}},
         .shape = {.type = EmitterShape::Hemisphere, .radius = 0.4f},
         // Orange as it bursts, deepening to red, then charred as it melts into the smoke.
         .colorOverLifetime = {{0.0f, Vec4(1.0f)},
                               {0.4f, Vec4(0.95f, 0.6f, 0.55f, 0.95f)},
                               {1.0f, Vec4(0.45f, 0.2f, 0.15f, 0.0f)}},
         .sizeOverLifetime = {{0.0f, 0.5f}, {0.25f, 1.2f}, {1.0f, 1.5f}},
         .look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f}},
        // Starts a moment later, so the fire shows first and the smoke rolls out of it.
        {.name = "Smoke",
         .main = {.duration = 0.15f,
                  .looping = false,
                  .startLifetime = {0.9f, 1.4f},
                  .startSpeed = {1.0f, 2.5f},
                  .startSize = {1.1f, 1.8f},
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-30.0f, 30.0f},
                  .startColor = {Rgba(34, 30, 28, 235), Rgba(64, 58, 54, 235)},
                  .gravityModifier = -0.12f,
                  .drag = 1.5f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 20},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.08f, 18}}},
         .shape = {.type = EmitterShape::Hemisphere, .radius = 0.5f},
         .colorOverLifetime = {{0.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                               {0.12f, Vec4(1.0f)},
                               {0.6f, Vec4(1.0f, 1.0f, 1.0f, 0.8f)},
                               {1.0f, Vec4(0.0f)}},
         .sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.8f}},
         .look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f}},
        {.name = "Sparks",
         .main = {.duration = 0.1f,
                  .looping = false,
                  .startLifetime = {0.4f, 0.8f},
                  .startSpeed = {6.0f, 12.0f},
                  .startSize = {0.08f, 0.13f},
                  .startColor = {Rgba(255, 196, 40), Rgba(255, 96, 16)},
                  .gravityModifier = 1.0f,
                  .drag = 0.8f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 28},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 24}}},
         .shape = {.type = EmitterShape::Hemisphere, .radius = 0.2f},
         .colorOverLifetime = FadeOut(0.6f),
         .sizeOverLifetime = FloatCurve::Line(1.0f, 0.3f),
         .look = {ParticleSprite::Spark, ParticleBlend::Alpha, 0.04f}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildMoveDust(Scene& scene, Object& parent) {
    static const SystemRecipe recipes[] = {
        {.name = "MoveDust",
         .main = {.duration = 1.0f,
                  .looping = true,
                  .startLifetime = {0.4f, 0.7f},
                  .startSpeed = {0.3f, 0.9f},
                  .startSize = {0.2f, 0.35f},
                  .startRotation = {0.0f, 360.0f},
                  .startColor = {Rgba(200, 184, 158, 180), Rgba(222, 212, 194, 180)},
                  .gravityModifier = -0.05f,
                  .drag = 2.0f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 32,
                  .playOnEnable = false},
         // By distance, not time: a character held against its bounds raises no dust.
         .emission = {.rateOverTime = 0.0f, .rateOverDistance = 4.0f},
         .shape = {.type = EmitterShape::Hemisphere, .radius = 0.2f},
         .colorOverLifetime = FadeOut(0.3f),
         .sizeOverLifetime = FloatCurve::Line(0.5f, 1.4f),
         .look = {}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildSmokeTrail(Scene& scene, Object& parent) {
    static const SystemRecipe recipes[] = {
        {.name = "SmokeTrail",
         .main = {.duration = 1.0f,
                  .looping = true,
                  .startLifetime = {0.5f, 0.8f},
                  .startSpeed = {0.2f, 0.6f},
                  .startSize = {0.12f, 0.22f},
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-45.0f, 45.0f},
                  .startColor = {Rgba(140, 140, 140, 150), Rgba(190, 190, 190, 150)},
                  .gravityModifier = -0.08f,
                  .drag = 1.0f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 64,
                  .playOnEnable = true},
         // Time keeps a hanging bomb smoking; distance keeps a fast one's trail unbroken.
         .emission = {.rateOverTime = 24.0f, .rateOverDistance = 3.0f},
         .shape = {.type = EmitterShape::Cone, .radius = 0.02f, .angle = 15.0f},
         .colorOverLifetime = {{0.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}, {0.15f, Vec4(1.0f)}, {1.0f, Vec4(0.0f)}},
         .sizeOverLifetime = FloatCurve::Line(0.6f, 2.0f),
         .look = {}},
        // The burning fuse spits small sparks; local space keeps them at the fuse tip.
        {.name = "FuseSparks",
         .main = {.duration = 1.0f,
                  .looping = true,
                  .startLifetime = {0.12f, 0.25f},
                  .startSpeed = {0.8f, 1.8f},
                  .startSize = {0.04f, 0.07f},
                  .startColor = {Rgba(255, 255, 200), Rgba(255, 180, 60)},
                  .gravityModifier = 0.3f,
                  .simulationSpace = SimulationSpace::Local,
                  .maxParticles = 16,
                  .playOnEnable = true},
         .emission = {.rateOverTime = 28.0f},
         .shape = {.type = EmitterShape::Sphere, .radius = 0.02f},
         .colorOverLifetime = FadeOut(0.5f),
         .sizeOverLifetime = {},
         .look = {ParticleSprite::Spark, ParticleBlend::Additive, 0.03f}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildFuseFlame(Scene& scene, Object& parent) {
    // A flickering flame a player sees at a glance from the playing camera, and fat sparks flying
    // off it; painted on, not added, so they keep their colour over the pale courts.
    static const SystemRecipe recipes[] = {
        {.name = "FuseFlame",
         .main = {.duration = 1.0f,
                  .looping = true,
                  .startLifetime = {0.08f, 0.16f},
                  .startSpeed = {0.1f, 0.4f},
                  .startSize = {0.36f, 0.5f},
                  .startColor = {Rgba(255, 120, 24, 235), Rgba(255, 214, 64, 235)},
                  .simulationSpace = SimulationSpace::Local,
                  .maxParticles = 8,
                  .playOnEnable = true},
         .emission = {.rateOverTime = 36.0f},
         .shape = {.type = EmitterShape::Sphere, .radius = 0.03f},
         .colorOverLifetime = FadeOut(0.5f),
         .sizeOverLifetime = FloatCurve::Line(1.0f, 0.55f),
         .look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f}},
        {.name = "FuseFlameSparks",
         .main = {.duration = 1.0f,
                  .looping = true,
                  .startLifetime = {0.2f, 0.4f},
                  .startSpeed = {2.0f, 3.6f},
                  .startSize = {0.11f, 0.17f},
                  .startColor = {Rgba(255, 232, 80), Rgba(255, 112, 20)},
                  .gravityModifier = 0.5f,
                  .simulationSpace = SimulationSpace::Local,
                  .maxParticles = 24,
                  .playOnEnable = true},
         .emission = {.rateOverTime = 40.0f},
         .shape = {.type = EmitterShape::Sphere, .radius = 0.03f},
         .colorOverLifetime = FadeOut(0.6f),
         .sizeOverLifetime = {},
         .look = {ParticleSprite::Spark, ParticleBlend::Alpha, 0.05f}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildConfettiFirework(Scene& scene, Object& parent) {
    static const SystemRecipe recipes[] = {
        {.name = "ConfettiFirework",
         .main = {.duration = 0.8f,
                  .looping = false,
                  .startLifetime = {2.2f, 3.2f},
                  // Peaks about 2 to 3.5 m up: within the end shot's low close-up, which sees
                  // little above the stands' first rows.
                  .startSpeed = {5.5f, 8.5f},
                  .startSize = {0.06f, 0.1f}, // seen from close by in the end shot
                  .startRotation = {0.0f, 360.0f},
                  .angularVelocity = {-540.0f, 540.0f},
                  .startPalette = {Rgba(255, 64, 96), Rgba(255, 200, 40), Rgba(70, 210, 110),
                                   Rgba(60, 160, 255), Rgba(255, 120, 220), Rgba(255, 140, 40)},
                  .gravityModifier = 0.45f,
                  .drag = 1.6f,
                  .simulationSpace = SimulationSpace::World,
                  .maxParticles = 110,
                  .playOnEnable = true},
         .emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 45}, {0.3f, 30}, {0.6f, 30}}},
         .shape = {.type = EmitterShape::Cone, .radius = 0.1f, .angle = 18.0f},
         .colorOverLifetime = FadeOut(0.8f),
         .sizeOverLifetime = {},
         .look = {ParticleSprite::Square, ParticleBlend::Alpha, 0.0f}},
    };
    return BuildEffect(scene, parent, recipes);
}

Object& BuildBombTrail(Scene& scene, Object& parent) {
    Object& object = scene.CreateObject("Trail", &parent);
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.0f;
    trail.minVertexDistance = 0.05f;
    trail.maxPoints = 64;
    trail.widthMultiplier = 0.36f;
    trail.widthCurve = FloatCurve::Line(1.0f, 0.0f);
    trail.colorGradient = {
        {0.0f, Rgba(255, 246, 190, 230)}, {0.4f, Rgba(255, 170, 60, 170)}, {1.0f, Rgba(255, 90, 30, 0)}};
    trail.blend = ParticleBlend::Additive;
    return object;
}

} // namespace Project::Scripts
