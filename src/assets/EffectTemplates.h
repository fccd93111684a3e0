#pragma once
// Builders of the game's particle effects and the bomb's trail. Each makes one object under the
// given parent and returns it, so the pooled ones serve directly as ObjectPool templates.
//
// Pooled ("Particles" pool): Dirt, HitParticle, Explosion. One-shot, not looping, not playing on
// enable: the spawner plays the returned object's ParticleSystem (children follow), and the
// system's stop notice, once every particle is gone, is the moment to return it. The scene
// builder adds the janitor component that listens for it.
//
// Not pooled: move dust (under a character's root at its feet; play it while walking, stop it
// otherwise; it only emits while it actually moves), the fuse smoke and the fuse flame (both under
// the bomb's fuse tip; they loop from the moment they are shown), the confetti firework (the pipe's
// child at index 1; fires when shown) and the bomb trail (a child of the bomb; trail time 0 until a
// racket hit sets it).

namespace Platform {
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

Platform::Object& BuildDirt(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildHitParticle(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildExplosion(Platform::Scene& scene, Platform::Object& parent);

Platform::Object& BuildMoveDust(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildSmokeTrail(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildFuseFlame(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildConfettiFirework(Platform::Scene& scene, Platform::Object& parent);
Platform::Object& BuildBombTrail(Platform::Scene& scene, Platform::Object& parent);

} // namespace Project::Scripts
