/*
 * Turns recipe lists into live scene objects. Each builder but the bomb trail's passes its
 * effect's name to BuildEffect, which looks it up in the compiled recipes, makes one object with a
 * particle system per recipe and returns the first as the root. The bomb trail has no recipe and
 * is set up here by hand. Nothing is kept between calls, so each call adds a fresh set of objects
 * under the parent.
 */
#include "assets/EffectTemplates.h"

#include "assets/EffectRecipes.h"
#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"

#include <string>

namespace Project::Scripts {

using namespace Platform;

namespace {

// 8-bit colour, as the art direction gives them.
Vec4 Rgba(int r, int g, int b, int a = 255) {
    return Vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

Object& BuildEffect(Scene& scene, Object& parent, std::string_view effect) {
    std::span<const SystemRecipe> recipes = EffectRecipes::Compiled().Find(effect);
    // Find gives an empty span for a name without a recipe. Should execution get past the assert,
    // the caller still receives a bare object, since a reference must be returned and root would
    // be null.
    PLATFORM_ASSERT(!recipes.empty(), "no recipe for the effect " + std::string(effect));
    if (recipes.empty()) {
        return scene.CreateObject(std::string(effect), &parent);
    }
    Object* root = nullptr;
    for (const SystemRecipe& recipe : recipes) {
        // The first recipe hangs under the parent and becomes root; every later one hangs directly
        // under root, so they are siblings and not a chain.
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

// The recipes are in effects.toml.

Object& BuildDirt(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "Dirt");
}

Object& BuildHitParticle(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "HitParticle");
}

Object& BuildExplosion(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "Explosion");
}

Object& BuildMoveDust(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "MoveDust");
}

Object& BuildSmokeTrail(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "SmokeTrail");
}

Object& BuildFuseFlame(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "FuseFlame");
}

Object& BuildConfettiFirework(Scene& scene, Object& parent) {
    return BuildEffect(scene, parent, "ConfettiFirework");
}

Object& BuildBombTrail(Scene& scene, Object& parent) {
    Object& object = scene.CreateObject("Trail", &parent);
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.0f;
    trail.minVertexDistance = 0.05f;
    trail.maxPoints = 64;
    trail.widthMultiplier = 0.36f;
    trail.widthCurve = FloatCurve::Line(1.0f, 0.0f);
    // Alpha falls from 230 through 170 to 0, so the trail has faded out where its width reaches
    // zero as well.
    trail.colorGradient = {
        {0.0f, Rgba(255, 246, 190, 230)}, {0.4f, Rgba(255, 170, 60, 170)}, {1.0f, Rgba(255, 90, 30, 0)}};
    trail.blend = ParticleBlend::Additive;
    return object;
}

} // namespace Project::Scripts
