#pragma once
// The scene's object pools and the templates of their items:
//   "Generic"    Ball, Visitor, DragTut, Tap
//   "Particles"  Dirt, HitParticle, Explosion, TextEffect, RewardCoin
//   "Debris"     BrokenFloor, BrokenRacket (DebrisBuilder's)
// Each template builds one instance's objects (meshes, colliders, bodies, effects, a UI image); the
// game components that drive an item are added by the wiring of the scene.

#include "content/PoolNames.h"
#include "platform/core/ObjectPool.h"

namespace Platform {
class Engine;
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

class PoolItems {
public:
    static constexpr const char* Generic = PoolNames::Generic;
    static constexpr const char* Particles = PoolNames::Particles;
    static constexpr const char* Debris = PoolNames::Debris;
    // Knock-outs whose debris the Debris pool holds at once: each leaves two broken floors (1.8 s
    // each, from the take-off and from the landing) and one broken racket (1.5 s), and the debris
    // of a knock-out in slow motion may still lie when the next one breaks more. Two knock-outs'
    // worth, and one more as a margin.
    static constexpr int KnockOutsAtOnce = 3;

    // Every pool with every item, each preloaded with what a rally needs at once, and a spectator
    // for every seat of the stands.
    static void Build(Platform::Engine& engine);

    static Platform::Object& BuildBall(Platform::Scene& scene, Platform::Object& parent);
    static Platform::Object& BuildVisitor(Platform::Scene& scene, Platform::Object& parent);
    static Platform::Object& BuildDragTut(Platform::Scene& scene, Platform::Object& parent);
    static Platform::Object& BuildTap(Platform::Scene& scene, Platform::Object& parent);
    static Platform::Object& BuildTextEffect(Platform::Scene& scene, Platform::Object& parent);
    static Platform::Object& BuildRewardCoin(Platform::Scene& scene, Platform::Object& parent);
};

} // namespace Project::Scripts
