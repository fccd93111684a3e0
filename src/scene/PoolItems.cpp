#include "scene/PoolItems.h"

#include "assets/CharacterRig.h"
#include "assets/CrowdClips.h"
#include "assets/EffectTemplates.h"
#include "assets/SceneAssets.h"
#include "ball/Ball.h"
#include "content/GameLayers.h"
#include "interface/RewardCoin.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/DragTut.h"
#include "presentation/ParticleDestroyer.h"
#include "presentation/TextEffect.h"
#include "presentation/TutorialHand.h"
#include "presentation/Visitor.h"
#include "scene/DebrisBuilder.h"
#include "scene/StandsBuilder.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

Object& Make(Platform::Scene& scene, const std::string& name, Object& parent, Vec3 position = Vec3(0.0f)) {
    Object& object = scene.CreateObject(name, &parent);
    object.SetLocalPosition(position);
    return object;
}

Platform::TextLabel& WorldText(Object& object, const std::string& text, float fontSize, float metresPerUnit) {
    auto& label = object.AddComponent<Platform::TextLabel>(text, fontSize);
    label.worldSpace = true;
    label.worldUnitsPerCanvasUnit = metresPerUnit;
    label.outlineColour = {0.1f, 0.06f, 0.02f, 1.0f};
    label.outlineWidth = fontSize * 0.09f;
    return label;
}

// The camera's playing rotation as seen from a parent spawned at `parentEuler`: a child so turned
// reads the right way round from the camera.
Platform::Quat FacingCamera(Vec3 parentEuler) {
    return glm::inverse(Platform::EulerToQuat(parentEuler)) * Platform::EulerToQuat({65.0f, 180.0f, 0.0f});
}

// The one-shot effects that nothing else returns: back to their pool once their particles are done.
template <Object& (*BuildEffect)(Platform::Scene&, Object&)>
Object& SelfReturning(Platform::Scene& scene, Object& parent) {
    Object& effect = BuildEffect(scene, parent);
    effect.AddComponent<ParticleDestroyer>();
    return effect;
}

} // namespace

void PoolItems::Build(Platform::Engine& engine) {
    Platform::PoolManager& pools = engine.Pools();
    Platform::ObjectPool& generic = pools.CreatePool(Generic);
    generic.AddItem("Ball", &BuildBall, 1);
    // One spectator for every seat: a full house never builds one during play.
    generic.AddItem("Visitor", &BuildVisitor, StandsBuilder::SeatCount());
    generic.AddItem("DragTut", &BuildDragTut, 1);
    generic.AddItem("Tap", &BuildTap, 1);

    Platform::ObjectPool& particles = pools.CreatePool(Particles);
    particles.AddItem("Dirt", &SelfReturning<&BuildDirt>, 6);
    particles.AddItem("HitParticle", &SelfReturning<&BuildHitParticle>, 2);
    particles.AddItem("Explosion", &SelfReturning<&BuildExplosion>, 2);
    particles.AddItem("TextEffect", &BuildTextEffect, 3);
    // The scene's wiring preloads as many as the largest reward of its records can pay.
    particles.AddItem("RewardCoin", &BuildRewardCoin, 0);

    Platform::ObjectPool& debris = pools.CreatePool(Debris);
    debris.AddItem("BrokenFloor", &DebrisBuilder::BuildBrokenFloor, 2 * KnockOutsAtOnce);
    debris.AddItem("BrokenRacket", &DebrisBuilder::BuildPlainBrokenRacket, KnockOutsAtOnce);
}

Object& PoolItems::BuildBall(Platform::Scene& scene, Object& parent) {
    Platform::Engine& engine = scene.GetEngine();
    auto& assets = engine.System<SceneAssets>();
    Object& ball = Make(scene, "Ball", parent);
    ball.layer = GameLayers::Ball;
    ball.SetLocalScale(Vec3(0.6f));
    auto& renderer = ball.AddComponent<Platform::MeshRenderer>();
    renderer.mesh = assets.Bomb();
    renderer.SetSharedMaterials({assets.bomb, assets.bombCap, assets.fuse});
    renderer.castsBlobShadow = true;
    renderer.blobShadowRadius = 0.32f;

    auto& collider = ball.AddComponent<Platform::SphereCollider>(0.5f);
    collider.SetMaterial(SceneAssets::BouncyBall);
    Platform::RigidBodyDef body;
    body.mass = 1.0f;
    body.continuousCollision = true; // fast enough to pass through a wall in one step
    body.canSleep = false;
    body.angularDamping = 0.3f;
    ball.AddComponent<Platform::RigidBody>(body);
    ball.AddComponent<Platform::TouchConstraint>();

    BuildBombTrail(scene, ball);
    ball.AddComponent<Ball>();
    // The fuse burns at its tip: smoke and sparks from the moment the bomb is shown.
    Object& tip = Make(scene, "FuseTip", ball, {0.1f, 0.79f, 0.0f});
    BuildSmokeTrail(scene, tip);
    BuildFuseFlame(scene, tip);
    return ball;
}

Object& PoolItems::BuildVisitor(Platform::Scene& scene, Object& parent) {
    Object& visitor = Make(scene, "Visitor", parent);
    CharacterRigDef def;
    def.ragdoll = false;
    def.controller = CrowdClips::Controller();
    CharacterRigParts rig = CharacterRig::Build(visitor, def);
    auto& spectator = visitor.AddComponent<Visitor>();
    spectator.anim = rig.animator;
    spectator.eyes = rig.eyes;
    // They only show: a run nobody watches skips them.
    rig.animator->cullingMode = Platform::AnimatorCullingMode::CullCompletely;
    rig.eyes->cullingMode = Platform::AnimatorCullingMode::CullCompletely;
    spectator.rend = rig.body;
    // Each instance keeps one hat style; the stands mix them as the instances come out.
    spectator.hat = rig.hats[parent.ChildCount() % rig.hats.size()];
    return visitor;
}

Object& PoolItems::BuildDragTut(Platform::Scene& scene, Object& parent) {
    // Spawned lying flat at (-90, 0, 0): its y runs up the screen, its z toward the sky.
    Platform::Engine& engine = scene.GetEngine();
    auto& assets = engine.System<SceneAssets>();
    Object& prompt = Make(scene, "DragTut", parent);
    prompt.SetLocalScale(Vec3(0.53f)); // as it is shown
    Object& arrows = Make(scene, "Arrows", prompt, {0.0f, 1.5f, 0.4f});
    Platform::MeshRenderer::AddTo(arrows, assets.DoubleArrow(), assets.tutorialText);
    Object& hand = Make(scene, "Hand", prompt, {0.0f, 1.3f, 0.8f});
    Platform::MeshRenderer::AddTo(hand, assets.Hand(), assets.hand);
    Object& text = Make(scene, "Text", prompt, {0.0f, 2.45f, 0.5f});
    text.SetLocalRotation(FacingCamera({-90.0f, 0.0f, 0.0f}));
    WorldText(text, "DRAG TO MOVE", 100.0f, 0.01f).SetColour({1.0f, 1.0f, 1.0f, 1.0f});
    prompt.AddComponent<DragTut>();
    return prompt;
}

Object& PoolItems::BuildTap(Platform::Scene& scene, Object& parent) {
    // Spawned at (65, 0, 0), between the camera and the player: seen from the camera its -y points up
    // the screen, so the hand is turned round to point there.
    Platform::Engine& engine = scene.GetEngine();
    auto& assets = engine.System<SceneAssets>();
    Object& prompt = Make(scene, "Tap", parent);
    prompt.SetLocalScale(Vec3(0.2f)); // as it is shown once popped in
    Object& hand = Make(scene, "Hand", prompt);
    hand.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    Platform::MeshRenderer::AddTo(hand, assets.Hand(), assets.hand);
    Object& ring = Make(scene, "Ring", prompt, {0.0f, 0.0f, 0.3f});
    ring.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    ring.SetLocalScale(Vec3(2.2f));
    Platform::MeshRenderer::AddTo(ring, engine.System<Platform::MeshFactory>().Torus(0.08f), assets.handRing);
    prompt.AddComponent<TutorialHand>();
    return prompt;
}

Object& PoolItems::BuildTextEffect(Platform::Scene& scene, Object& parent) {
    Object& word = Make(scene, "TextEffect", parent);
    Platform::TextLabel& label = WorldText(word, "", 110.0f, 0.0055f);
    label.SetAlpha(0.0f);
    word.AddComponent<TextEffect>();
    return word;
}

Object& PoolItems::BuildRewardCoin(Platform::Scene& scene, Object& parent) {
    Object& coin = Make(scene, "RewardCoin", parent);
    coin.AddComponent<Platform::RectTransform>().Set({.sizeDelta = {110.0f, 110.0f}});
    auto& image = coin.AddComponent<Platform::Image>(Platform::Vec4(1.0f), Platform::SpriteShape::Coin);
    image.catchesTaps = false;
    coin.AddComponent<RewardCoin>();
    return coin;
}

} // namespace Project::Scripts
