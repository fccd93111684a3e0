/*
 * Builds the game's particle effects and the bomb's trail as objects under a given parent, and
 * returns the root of each. AddSystem makes an object with one ParticleSystem; an effect of
 * several layers hangs the further ones under its root, so they move with it. One-shot effects
 * take their common settings from OneShot, then add their bursts and looks. Whether an effect
 * starts by itself is set by playOnEnable: the smoke trail, fuse flame and confetti do, while the
 * OneShot effects and the walking dust wait to be played. Each call builds a new set of objects
 * and keeps no state here.
 */
#include "content/EffectTemplates.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"

namespace Project::Scripts {

using namespace Platform;

namespace {

// 8-bit colour, as the art direction gives them.
Vec4 Rgba(int r, int g, int b, int a = 255) {
    // Scales each lane to 0 to 1 without clamping: Rgba(255, 104, 20) gives about (1.0, 0.41,
    // 0.08, 1.0).
    return Vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

// Fades out over the last part of a life; the colour itself comes from the start colour.
ColorGradient FadeOut(float from) {
    // White leaves the start colour as it is and only alpha falls. With from = 0.45, a particle
    // that lives 0.6 s keeps its full colour for 0.27 s and vanishes over the other 0.33 s. Keep
    // from between 0 and 1, so that the keys stay in order.
    return ColorGradient{{0.0f, Vec4(1.0f)}, {from, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
}

// The system is the return value, so a caller that also needs the object, as each root does, gets
// it through made.
ParticleSystem& AddSystem(Scene& scene, Object& parent, const char* name, Object** made = nullptr) {
    Object& object = scene.CreateObject(name, &parent);
    if (made) {
        *made = &object;
    }
    return object.AddComponent<ParticleSystem>();
}

// The pooled effects: played by their spawner, once, and left where they burst.
void OneShot(ParticleSystem& system, float duration, int maxParticles) {
    system.main.duration = duration;
    system.main.looping = false;
    system.main.playOnEnable = false;
    // In world space the particles already out stay where they are, even if the object is moved.
    system.main.simulationSpace = SimulationSpace::World;
    system.main.maxParticles = maxParticles;
    // No steady emission: a system set up here shows nothing until its builder adds bursts.
    system.emission.rateOverTime = 0.0f;
}

} // namespace

Object& BuildDirt(Scene& scene, Object& parent) {
    Object* root = nullptr;
    ParticleSystem& puff = AddSystem(scene, parent, "Dirt", &root);
    OneShot(puff, 0.2f, 16);
    // The whole burst of 10 fits under the cap of 16; a larger burst needs a larger cap in the
    // OneShot call above.
    puff.emission.bursts = {{0.0f, 10}};
    puff.shape.type = EmitterShape::Hemisphere;
    puff.shape.radius = 0.12f;
    puff.main.startLifetime = {0.35f, 0.6f};
    puff.main.startSpeed = {0.9f, 2.4f};
    puff.main.startSize = {0.16f, 0.34f};
    puff.main.startRotation = {0.0f, 360.0f};
    puff.main.angularVelocity = {-90.0f, 90.0f};
    puff.main.startColor = {Rgba(140, 112, 86, 230), Rgba(178, 164, 142, 230)};
    puff.main.gravityModifier = 0.35f;
    // Drag stops the grains soon after the burst, so the puff hangs close to the ground instead of
    // spreading out.
    puff.main.drag = 3.0f;
    puff.colorOverLifetime = FadeOut(0.45f);
    // Factors on the start size: the largest grain, 0.34, ends at 0.34 × 1.35, about 0.46, while
    // it is already fading.
    puff.sizeOverLifetime = {{0.0f, 0.6f}, {0.4f, 1.1f}, {1.0f, 1.35f}};
    return *root;
}

Object& BuildHitParticle(Scene& scene, Object& parent) {
    Object* root = nullptr;
    ParticleSystem& stars = AddSystem(scene, parent, "HitParticle", &root);
    OneShot(stars, 0.1f, 12);
    stars.emission.bursts = {{0.0f, 8}};
    stars.shape.type = EmitterShape::Sphere;
    stars.shape.radius = 0.1f;
    stars.main.startLifetime = {0.3f, 0.45f};
    stars.main.startSpeed = {3.0f, 6.0f};
    stars.main.startSize = {0.3f, 0.5f};
    stars.main.startRotation = {0.0f, 360.0f};
    stars.main.angularVelocity = {-360.0f, 360.0f};
    stars.main.startColor = {Rgba(255, 255, 230), Rgba(255, 226, 80)};
    stars.main.drag = 5.0f;
    stars.colorOverLifetime = FadeOut(0.6f);
    // The stars pop: full size comes at 15% of the life, at most 0.07 s after the hit, and then
    // they shrink to a fifth.
    stars.sizeOverLifetime = {{0.0f, 0.4f}, {0.15f, 1.0f}, {1.0f, 0.2f}};
    stars.look = {ParticleSprite::Star, ParticleBlend::Additive, 0.0f};

    // One large soft glow behind the stars: the flash of the hit.
    ParticleSystem& flash = AddSystem(scene, *root, "Flash");
    OneShot(flash, 0.1f, 1);
    flash.emission.bursts = {{0.0f, 1}};
    flash.shape.type = EmitterShape::Point;
    flash.main.startLifetime = 0.14f;
    // One particle from a point with no speed, so the glow stays in the middle while the stars fly
    // out of it.
    flash.main.startSpeed = 0.0f;
    flash.main.startSize = 1.6f;
    flash.main.startColor = Rgba(255, 250, 220, 230);
    flash.colorOverLifetime = FadeOut(0.2f);
    // Grows from 1.6 × 0.5 = 0.8 to 1.6 × 1.2 = 1.92 within its 0.14 s.
    flash.sizeOverLifetime = FloatCurve::Line(0.5f, 1.2f);
    flash.look = {ParticleSprite::SoftDot, ParticleBlend::Additive, 0.0f};

    ParticleSystem& sparks = AddSystem(scene, *root, "Sparks");
    OneShot(sparks, 0.1f, 16);
    sparks.emission.bursts = {{0.0f, 14}};
    sparks.shape.type = EmitterShape::Sphere;
    sparks.shape.radius = 0.05f;
    sparks.main.startLifetime = {0.2f, 0.35f};
    // Faster than the stars but shorter-lived, so they streak ahead and are gone first; without
    // drag and gravity the farthest would get 11 × 0.35 = 3.85 away.
    sparks.main.startSpeed = {6.0f, 11.0f};
    sparks.main.startSize = {0.06f, 0.1f};
    sparks.main.startColor = {Rgba(255, 255, 255), Rgba(255, 214, 90)};
    sparks.main.gravityModifier = 0.6f;
    sparks.main.drag = 2.0f;
    sparks.colorOverLifetime = FadeOut(0.5f);
    sparks.look = {ParticleSprite::Spark, ParticleBlend::Additive, 0.035f};
    return *root;
}

Object& BuildExplosion(Scene& scene, Object& parent) {
    // Every part is alpha-blended: added light would wash out to white over the pale courts, while
    // painted-on fire keeps its orange and red and its smoke stays dark on every court colour.
    Object* root = nullptr;
    ParticleSystem& fireball = AddSystem(scene, parent, "Explosion", &root);
    OneShot(fireball, 0.1f, 24);
    fireball.emission.bursts = {{0.0f, 18}};
    fireball.shape.type = EmitterShape::Hemisphere;
    fireball.shape.radius = 0.4f;
    fireball.main.startLifetime = {0.35f, 0.6f};
    fireball.main.startSpeed = {2.0f, 5.0f};
    fireball.main.startSize = {0.9f, 1.6f};
    fireball.main.startRotation = {0.0f, 360.0f};
    fireball.main.angularVelocity = {-60.0f, 60.0f};
    fireball.main.startColor = {Rgba(255, 104, 20), Rgba(255, 168, 36)};
    // Negative gravity makes the fire rise, as the smoke below does at nearly the same rate.
    fireball.main.gravityModifier = -0.15f;
    fireball.main.drag = 3.5f;
    // Orange as it bursts, deepening to red, then charred as it melts into the smoke.
    fireball.colorOverLifetime = {
        {0.0f, Vec4(1.0f)}, {0.4f, Vec4(0.95f, 0.6f, 0.55f, 0.95f)}, {1.0f, Vec4(0.45f, 0.2f, 0.15f, 0.0f)}};
    // The largest ball of fire reaches 1.6 × 1.5 = 2.4 across, but by then its alpha has gone to
    // zero.
    fireball.sizeOverLifetime = {{0.0f, 0.5f}, {0.25f, 1.2f}, {1.0f, 1.5f}};
    fireball.look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f};

    // Starts a moment later, so the fire shows first and the smoke rolls out of it.
    ParticleSystem& smoke = AddSystem(scene, *root, "Smoke");
    OneShot(smoke, 0.15f, 20);
    // The delay has to stay inside the system's duration, here 0.08 of 0.15, since it does not
    // loop.
    smoke.emission.bursts = {{0.08f, 18}};
    smoke.shape.type = EmitterShape::Hemisphere;
    smoke.shape.radius = 0.5f;
    smoke.main.startLifetime = {0.9f, 1.4f};
    smoke.main.startSpeed = {1.0f, 2.5f};
    smoke.main.startSize = {1.1f, 1.8f};
    smoke.main.startRotation = {0.0f, 360.0f};
    smoke.main.angularVelocity = {-30.0f, 30.0f};
    smoke.main.startColor = {Rgba(34, 30, 28, 235), Rgba(64, 58, 54, 235)};
    smoke.main.gravityModifier = -0.12f;
    smoke.main.drag = 1.5f;
    // Fades in over the first 12% of the life, up to 0.17 s, so the smoke does not snap into view
    // over the fire. The last key is zero in colour as well as alpha, so the smoke also darkens as
    // it goes, which FadeOut would not do.
    smoke.colorOverLifetime = {{0.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                               {0.12f, Vec4(1.0f)},
                               {0.6f, Vec4(1.0f, 1.0f, 1.0f, 0.8f)},
                               {1.0f, Vec4(0.0f)}};
    // Together with the long lives this makes smoke the largest and last part of the blast: up to
    // 1.8 × 1.8 = 3.24 across after 1.4 s.
    smoke.sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.8f}};
    smoke.look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f};

    ParticleSystem& sparks = AddSystem(scene, *root, "Sparks");
    OneShot(sparks, 0.1f, 28);
    sparks.emission.bursts = {{0.0f, 24}};
    sparks.shape.type = EmitterShape::Hemisphere;
    sparks.shape.radius = 0.2f;
    sparks.main.startLifetime = {0.4f, 0.8f};
    sparks.main.startSpeed = {6.0f, 12.0f};
    sparks.main.startSize = {0.08f, 0.13f};
    sparks.main.startColor = {Rgba(255, 196, 40), Rgba(255, 96, 16)};
    // Full gravity, against the lift of fire and smoke: the sparks leave the hemisphere upward and
    // fall back in arcs.
    sparks.main.gravityModifier = 1.0f;
    sparks.main.drag = 0.8f;
    sparks.colorOverLifetime = FadeOut(0.6f);
    sparks.sizeOverLifetime = FloatCurve::Line(1.0f, 0.3f);
    sparks.look = {ParticleSprite::Spark, ParticleBlend::Alpha, 0.04f};
    return *root;
}

Object& BuildMoveDust(Scene& scene, Object& parent) {
    Object* root = nullptr;
    ParticleSystem& dust = AddSystem(scene, parent, "MoveDust", &root);
    // Loops but does not start by itself: once played, it goes on until something stops it.
    dust.main.looping = true;
    dust.main.duration = 1.0f;
    dust.main.playOnEnable = false;
    // World space leaves each puff where the foot raised it; in local space the dust would slide
    // along with the character.
    dust.main.simulationSpace = SimulationSpace::World;
    dust.main.maxParticles = 32;
    // By distance, not time: a character held against its bounds raises no dust.
    dust.emission.rateOverTime = 0.0f;
    // Four puffs for each unit walked. With lives up to 0.7 s the cap of 32 is not reached below
    // about 11 units per second (4 × 11.4 × 0.7 = 32).
    dust.emission.rateOverDistance = 4.0f;
    dust.shape.type = EmitterShape::Hemisphere;
    dust.shape.radius = 0.2f;
    dust.main.startLifetime = {0.4f, 0.7f};
    dust.main.startSpeed = {0.3f, 0.9f};
    dust.main.startSize = {0.2f, 0.35f};
    dust.main.startRotation = {0.0f, 360.0f};
    dust.main.startColor = {Rgba(200, 184, 158, 180), Rgba(222, 212, 194, 180)};
    dust.main.gravityModifier = -0.05f;
    dust.main.drag = 2.0f;
    dust.colorOverLifetime = FadeOut(0.3f);
    dust.sizeOverLifetime = FloatCurve::Line(0.5f, 1.4f);
    return *root;
}

Object& BuildSmokeTrail(Scene& scene, Object& parent) {
    Object* root = nullptr;
    ParticleSystem& smoke = AddSystem(scene, parent, "SmokeTrail", &root);
    smoke.main.looping = true;
    smoke.main.duration = 1.0f;
    smoke.main.playOnEnable = true;
    // The smoke must stay behind in the world to form a trail at all.
    smoke.main.simulationSpace = SimulationSpace::World;
    smoke.main.maxParticles = 64;
    // Time keeps a hanging bomb smoking; distance keeps a fast one's trail unbroken.
    smoke.emission.rateOverTime = 24.0f;
    smoke.emission.rateOverDistance = 3.0f;
    smoke.shape.type = EmitterShape::Cone;
    smoke.shape.radius = 0.02f;
    smoke.shape.angle = 15.0f;
    smoke.main.startLifetime = {0.5f, 0.8f};
    smoke.main.startSpeed = {0.2f, 0.6f};
    smoke.main.startSize = {0.12f, 0.22f};
    smoke.main.startRotation = {0.0f, 360.0f};
    smoke.main.angularVelocity = {-45.0f, 45.0f};
    smoke.main.startColor = {Rgba(140, 140, 140, 150), Rgba(190, 190, 190, 150)};
    smoke.main.gravityModifier = -0.08f;
    smoke.main.drag = 1.0f;
    smoke.colorOverLifetime = {{0.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}, {0.15f, Vec4(1.0f)}, {1.0f, Vec4(0.0f)}};
    // Each puff more than triples, from 0.6 to 2.0 times its start size, so the trail widens with
    // age.
    smoke.sizeOverLifetime = FloatCurve::Line(0.6f, 2.0f);

    // The burning fuse spits small sparks; local space keeps them at the fuse tip.
    ParticleSystem& sparks = AddSystem(scene, *root, "FuseSparks");
    sparks.main.looping = true;
    sparks.main.duration = 1.0f;
    sparks.main.playOnEnable = true;
    sparks.main.simulationSpace = SimulationSpace::Local;
    sparks.main.maxParticles = 16;
    // At most 28 × 0.25 = 7 sparks are alive at once, well under the cap of 16.
    sparks.emission.rateOverTime = 28.0f;
    sparks.shape.type = EmitterShape::Sphere;
    sparks.shape.radius = 0.02f;
    sparks.main.startLifetime = {0.12f, 0.25f};
    sparks.main.startSpeed = {0.8f, 1.8f};
    sparks.main.startSize = {0.04f, 0.07f};
    sparks.main.startColor = {Rgba(255, 255, 200), Rgba(255, 180, 60)};
    sparks.main.gravityModifier = 0.3f;
    sparks.colorOverLifetime = FadeOut(0.5f);
    sparks.look = {ParticleSprite::Spark, ParticleBlend::Additive, 0.03f};
    return *root;
}

Object& BuildFuseFlame(Scene& scene, Object& parent) {
    // A flickering flame a player sees at a glance from the playing camera, and fat sparks flying
    // off it; painted on, not added, so they keep their colour over the pale courts.
    Object* root = nullptr;
    ParticleSystem& flame = AddSystem(scene, parent, "FuseFlame", &root);
    flame.main.looping = true;
    flame.main.duration = 1.0f;
    flame.main.playOnEnable = true;
    // Local space ties the flame to the moving fuse; in world space a fast bomb would leave it
    // behind as a string of dots.
    flame.main.simulationSpace = SimulationSpace::Local;
    flame.main.maxParticles = 8;
    // The flicker comes from quick turnover: 36 short-lived dots a second, yet no more than 36 ×
    // 0.16, about 6, at once, under the cap of 8.
    flame.emission.rateOverTime = 36.0f;
    flame.shape.type = EmitterShape::Sphere;
    flame.shape.radius = 0.03f;
    flame.main.startLifetime = {0.08f, 0.16f};
    flame.main.startSpeed = {0.1f, 0.4f};
    flame.main.startSize = {0.36f, 0.5f};
    flame.main.startColor = {Rgba(255, 120, 24, 235), Rgba(255, 214, 64, 235)};
    flame.colorOverLifetime = FadeOut(0.5f);
    flame.sizeOverLifetime = FloatCurve::Line(1.0f, 0.55f);
    flame.look = {ParticleSprite::SoftDot, ParticleBlend::Alpha, 0.0f};

    ParticleSystem& sparks = AddSystem(scene, *root, "FuseFlameSparks");
    sparks.main.looping = true;
    sparks.main.duration = 1.0f;
    sparks.main.playOnEnable = true;
    sparks.main.simulationSpace = SimulationSpace::Local;
    sparks.main.maxParticles = 24;
    // Up to 40 × 0.4 = 16 sparks live together; raising the rate or the lifetime calls for
    // checking the cap of 24.
    sparks.emission.rateOverTime = 40.0f;
    sparks.shape.type = EmitterShape::Sphere;
    sparks.shape.radius = 0.03f;
    sparks.main.startLifetime = {0.2f, 0.4f};
    sparks.main.startSpeed = {2.0f, 3.6f};
    sparks.main.startSize = {0.11f, 0.17f};
    sparks.main.startColor = {Rgba(255, 232, 80), Rgba(255, 112, 20)};
    sparks.main.gravityModifier = 0.5f;
    sparks.colorOverLifetime = FadeOut(0.6f);
    sparks.look = {ParticleSprite::Spark, ParticleBlend::Alpha, 0.05f};
    return *root;
}

Object& BuildConfettiFirework(Scene& scene, Object& parent) {
    Object* root = nullptr;
    ParticleSystem& confetti = AddSystem(scene, parent, "ConfettiFirework", &root);
    confetti.main.looping = false;
    confetti.main.duration = 0.8f;
    // Fires as soon as the object is enabled, then runs once through its three bursts without
    // looping.
    confetti.main.playOnEnable = true;
    confetti.main.simulationSpace = SimulationSpace::World;
    confetti.main.maxParticles = 110;
    confetti.emission.rateOverTime = 0.0f;
    // The shortest life, 2.2 s, outlasts the last burst at 0.6 s, so all 45 + 30 + 30 = 105 pieces
    // are in the air together and the cap of 110 has to hold them all. The last burst must also
    // stay within the duration of 0.8.
    confetti.emission.bursts = {{0.0f, 45}, {0.3f, 30}, {0.6f, 30}};
    confetti.shape.type = EmitterShape::Cone;
    confetti.shape.radius = 0.1f;
    confetti.shape.angle = 18.0f;
    confetti.main.startLifetime = {2.2f, 3.2f};
    // Peaks about 2 to 3.5 m up: within the end shot's low close-up, which sees little above the
    // stands' first rows.
    confetti.main.startSpeed = {5.5f, 8.5f};
    confetti.main.startSize = {0.06f, 0.1f}; // seen from close by in the end shot
    confetti.main.startRotation = {0.0f, 360.0f};
    confetti.main.angularVelocity = {-540.0f, 540.0f};
    confetti.main.startPalette = {Rgba(255, 64, 96),  Rgba(255, 200, 40),  Rgba(70, 210, 110),
                                  Rgba(60, 160, 255), Rgba(255, 120, 220), Rgba(255, 140, 40)};
    confetti.main.gravityModifier = 0.45f;
    confetti.main.drag = 1.6f;
    // The late fade keeps the pieces solid for most of the fall: a life of 3.2 s shows full colour
    // for 2.56 s.
    confetti.colorOverLifetime = FadeOut(0.8f);
    confetti.look = {ParticleSprite::Square, ParticleBlend::Alpha, 0.0f};
    return *root;
}

Object& BuildBombTrail(Scene& scene, Object& parent) {
    Object& object = scene.CreateObject("Trail", &parent);
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    // With a time of zero the trail has no length; it shows only once a longer time is set.
    trail.time = 0.0f;
    trail.minVertexDistance = 0.05f;
    // Points lie at least 0.05 apart, so 64 of them cover 63 × 0.05 = 3.15 units or more.
    trail.maxPoints = 64;
    trail.widthMultiplier = 0.36f;
    // Width runs from 0.36 to nothing over the same length in which the gradient below goes from
    // pale yellow to a clear orange, so the tail ends without an edge.
    trail.widthCurve = FloatCurve::Line(1.0f, 0.0f);
    trail.colorGradient = {
        {0.0f, Rgba(255, 246, 190, 230)}, {0.4f, Rgba(255, 170, 60, 170)}, {1.0f, Rgba(255, 90, 30, 0)}};
    trail.blend = ParticleBlend::Additive;
    return object;
}

} // namespace Project::Scripts
