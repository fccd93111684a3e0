/*
 * Assembles one side's character as an object tree and records the pieces in CharacterParts. Under
 * the side's group sit the walking area and the root; the root carries the character, the
 * indicators, the tutorial markers and the dust, while the racket and the smoke trails hang from
 * the rig's hand and feet. The later steps find their parents through parts, so the root and the
 * rig have to be in place before any of them runs.
 */
#include "scene/CharacterBuilder.h"

#include "assets/EffectTemplates.h"
#include "assets/SceneAssets.h"
#include "characters/CharacterCore.h"
#include "content/CourtLayout.h"
#include "content/GameLayers.h"
#include "flow/Outfit.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameSceneParts.h"

#include <vector>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

Object& Make(Platform::Engine& engine, const std::string& name, Object& parent, Vec3 position = Vec3(0.0f)) {
    Object& object = engine.GetScene().CreateObject(name, &parent);
    object.SetLocalPosition(position);
    return object;
}

// Hidden at scale 0; the character scales it up when a round begins.
Platform::MeshRenderer& Marker(Platform::Engine& engine, Object& parent, const char* name, Vec3 position,
                               std::shared_ptr<const Platform::Mesh> mesh,
                               std::shared_ptr<Platform::Material> material) {
    Object& object = Make(engine, name, parent, position);
    object.SetLocalScale(Vec3(0.0f));
    return Platform::MeshRenderer::AddTo(object, std::move(mesh), std::move(material));
}

// A tutorial marker: hidden and at scale 0 until the tutorial shows it; one child, the part that
// pulses, holds what is drawn.
Object& TutorialMarker(Platform::Engine& engine, Object& parent, const char* name, Vec3 position,
                       Object*& pulse) {
    Object& marker = Make(engine, name, parent, position);
    marker.SetLocalScale(Vec3(0.0f));
    // Each call overwrites the caller's pointer, so a marker's drawn parts have to be attached
    // before the next marker is made.
    pulse = &Make(engine, "Pulse", marker);
    return marker;
}

} // namespace

void CharacterBuilder::Build(Platform::Engine& engine, const CharacterDef& def, CharacterParts& parts) {
    Platform::Scene& scene = engine.GetScene();
    using L = CourtLayout;

    parts.group = &scene.CreateObject(def.name + "Side");

    Object& area = Make(engine, def.name + "WalkingArea", *parts.group);
    area.layer = GameLayers::Volumes;
    // The box spans the walking range in z: limits of 1 and 5 would give a depth of 4 centred on
    // 3. Raising the centre by half the height puts the bottom at the area's own y of 0. The area
    // comes first because both touch constraints below take this box.
    auto& areaBox = area.AddComponent<Platform::BoxCollider>(
        Vec3(2.0f * L::WalkHalfWidth, L::WalkHeight, def.walkMaxZ - def.walkMinZ),
        Vec3(0.0f, L::WalkHeight * 0.5f, (def.walkMinZ + def.walkMaxZ) * 0.5f));
    areaBox.SetTrigger(true);
    parts.walkingArea = &areaBox;

    parts.root = &Make(engine, def.name + "Root", *parts.group, def.start);
    parts.root->SetLocalEulerAngles(def.startEuler);
    parts.rootConstraint = &parts.root->AddComponent<Platform::TouchConstraint>(&areaBox);

    // A child of the root rather than the root itself, so the markers, which hang from the root,
    // do not follow movement applied to the character alone.
    parts.character = &Make(engine, def.name, *parts.root);
    CharacterRigDef rigDef;
    rigDef.ragdoll = true;
    rigDef.ragdollLayer = GameLayers::Ragdoll;
    // Without an outfit the rig definition keeps its own defaults; the racket has a separate
    // fallback in BuildRacket.
    if (def.outfit) {
        rigDef.pants = def.outfit->pants;
        rigDef.shirt = def.outfit->shirt;
        rigDef.skin = def.outfit->skin;
        rigDef.shoes = def.outfit->shoes;
        rigDef.hair = def.outfit->hair;
        rigDef.hat = def.outfit->hatMat;
    }
    parts.rig = CharacterRig::Build(*parts.character, rigDef);
    parts.characterConstraint = &parts.character->AddComponent<Platform::TouchConstraint>(&areaBox);

    BuildRacket(engine, def, parts);
    BuildMarkers(engine, def, parts);
    if (def.tutorialMarkers) {
        BuildTutorialMarkers(engine, parts);
    }
    BuildEffects(engine, parts);
}

void CharacterBuilder::BuildRacket(Platform::Engine& engine, const CharacterDef& def, CharacterParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    Object& racket = Make(engine, def.name + "Racket", *parts.rig.racketHand);
    racket.layer = GameLayers::Racket;
    racket.SetLocalEulerAngles(RacketEuler);
    racket.SetLocalScale(Vec3(CharacterCore::RacketScale));
    // The fallback covers two cases: no outfit at all, and an outfit whose racket material is
    // null. The outfit is tested first because reading its racket needs a valid pointer.
    auto material = def.outfit && def.outfit->racket
                        ? def.outfit->racket
                        : engine.System<Platform::MaterialLibrary>().Load("RacketYellow");
    parts.racketRenderer = &Platform::MeshRenderer::AddTo(racket, assets.Racket(), material);
    Platform::MeshRenderer::AddTo(Make(engine, "Strings", racket), assets.RacketStrings(), assets.strings);
    // A trigger in the hand; the fall after a knock-out makes it a body of its own.
    auto& collider =
        racket.AddComponent<Platform::BoxCollider>(Vec3(1.1f, 2.4f, 0.25f), Vec3(0.0f, 1.05f, 0.0f));
    // With a height of 2.4 round a centre at 1.05, the box runs from -0.15 to 2.25 along the
    // racket's own y, before RacketScale is applied.
    collider.SetTrigger(true);
    parts.racketCollider = &collider;
    parts.racket = &racket;
}

void CharacterBuilder::BuildMarkers(Platform::Engine& engine, const CharacterDef& def,
                                    CharacterParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    auto& library = engine.System<Platform::MaterialLibrary>();
    // The definition's text goes in front of the material name, so each character can have its own
    // pair of materials while the meshes are shared.
    auto good = library.Load(def.markerMaterials + "IndicatorGoodMat");
    auto bad = library.Load(def.markerMaterials + "IndicatorBadMat");

    // In the root's frame: forward is +z, the character's right +x.
    Object& indicator = Make(engine, def.name + "Indicator", *parts.root);
    parts.indicator = &indicator;
    // The marks lie just above the root's ground level at slightly different heights, 0.012 in
    // front, 0.013 at the sides and 0.014 behind, so flat shapes that overlap at different heights
    // do not flicker against each other.
    parts.indicatorGoodFront =
        &Marker(engine, indicator, "IndicatorGoodFront", {0.0f, 0.012f, 0.9f}, assets.MarkerFront(), good);
    parts.indicatorBadBack =
        &Marker(engine, indicator, "IndicatorBadBack", {0.0f, 0.014f, -0.18f}, assets.MarkerSpot(), bad);
    parts.indicatorBadLeft =
        &Marker(engine, indicator, "IndicatorBadLeft", {-0.36f, 0.013f, 0.0f}, assets.MarkerSpot(), bad);
    parts.indicatorBadRight =
        &Marker(engine, indicator, "IndicatorBadRight", {0.36f, 0.013f, 0.0f}, assets.MarkerSpot(), bad);

    // Hidden until colour cues are on; children of their markers, so they grow and shrink with them.
    auto& cues = parts.colourCues;
    // Index 0 is the good mark's ring; the crosses follow as 1 back, 2 left and 3 right.
    // Reordering the list below would change which cue an index means.
    cues[0] = &Platform::MeshRenderer::AddTo(Make(engine, "ColourCue", parts.indicatorGoodFront->GetObject()),
                                             assets.CueRing(), assets.cueLight)
                   .GetObject();
    size_t next = 1;
    for (Platform::MeshRenderer* marker :
         {parts.indicatorBadBack, parts.indicatorBadLeft, parts.indicatorBadRight}) {
        cues[next++] = &Platform::MeshRenderer::AddTo(Make(engine, "ColourCue", marker->GetObject()),
                                                      assets.CueCross(), assets.cueDark)
                            .GetObject();
    }
    // Walks the whole array and dereferences each entry, so the array must hold no more than the
    // four cues filled above.
    for (Object* cue : cues) {
        cue->SetActive(false);
    }
}

void CharacterBuilder::BuildTutorialMarkers(Platform::Engine& engine, CharacterParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    Object& root = *parts.root;

    Object* pulse = nullptr;
    parts.hitAreaTut = &TutorialMarker(engine, root, "HitAreaTut", {0.0f, 0.02f, 0.9f}, pulse);
    Platform::MeshRenderer::AddTo(Make(engine, "Ring", *pulse), assets.HitAreaRing(), assets.hitArea);
    parts.explodeAreaTut = &TutorialMarker(engine, root, "ExplodeAreaTut", {0.0f, 0.022f, -0.05f}, pulse);
    Platform::MeshRenderer::AddTo(Make(engine, "Ring", *pulse), assets.ExplodeAreaRing(), assets.explodeArea);

    // Over the racket's reach, turned to the camera: in the root's frame (turned round with the
    // player) the camera looks along (0, -0.91, 0.42), the forward of (65, 0, 0).
    parts.hitTheBombTut = &TutorialMarker(engine, root, "HitTheBombTut", {0.0f, 1.9f, 1.1f}, pulse);
    parts.hitTheBombTut->SetLocalEulerAngles({65.0f, 0.0f, 0.0f});
    Object& text = Make(engine, "Text", *pulse, {0.0f, 0.5f, 0.0f});
    auto& label = text.AddComponent<Platform::TextLabel>("HIT THE\nBOMB!", 100.0f);
    label.worldSpace = true;
    label.worldUnitsPerCanvasUnit = 0.012f;
    label.SetColour({1.0f, 0.9f, 0.24f, 1.0f});
    label.outlineColour = {0.35f, 0.12f, 0.02f, 1.0f};
    label.outlineWidth = 8.0f;
    Object& arrow = Make(engine, "Arrow", *pulse, {0.0f, -1.6f, 0.0f});
    arrow.SetLocalScale(Vec3(0.9f));
    Platform::MeshRenderer::AddTo(arrow, assets.Arrow(), assets.tutorialText);

    // Two things hide a marker, its inactive state and its scale of 0, so showing one takes both
    // activating it and scaling it up.
    for (Object* marker : {parts.hitAreaTut, parts.explodeAreaTut, parts.hitTheBombTut}) {
        marker->SetActive(false);
    }
}

void CharacterBuilder::BuildEffects(Platform::Engine& engine, CharacterParts& parts) {
    Platform::Scene& scene = engine.GetScene();
    Object& dust = BuildMoveDust(scene, *parts.root);
    dust.SetLocalPosition({0.0f, 0.05f, 0.0f});
    parts.moveParticle = dust.GetComponent<Platform::ParticleSystem>();

    // The flight leaves smoke from both feet; it plays only when the knock-out starts it.
    Platform::Skeleton& skeleton = *parts.rig.skeleton;
    // The bone lookup is dereferenced at once, so the rig has to contain both foot bones. As
    // children of the bones, the trails move with the feet.
    Object& left = BuildSmokeTrail(scene, *skeleton.FindBoneObject(CharacterRig::LeftFoot));
    Object& right = BuildSmokeTrail(scene, *skeleton.FindBoneObject(CharacterRig::RightFoot));
    for (Object* trail : {&left, &right}) {
        std::vector<Platform::ParticleSystem*> systems;
        trail->GetComponentsInChildren<Platform::ParticleSystem>(systems, true);
        for (Platform::ParticleSystem* system : systems) {
            system->main.playOnEnable = false;
            // Both ends of the range are scaled, so sizes of 0.2 to 0.4 would become 0.5 to 1.0.
            system->main.startSize = {system->main.startSize.min * 2.5f, system->main.startSize.max * 2.5f};
        }
    }
    // Only the system on each trail's top object is recorded, though the loop above adjusted the
    // ones gathered from its children too.
    parts.smokeTrail1 = left.GetComponent<Platform::ParticleSystem>();
    parts.smokeTrail2 = right.GetComponent<Platform::ParticleSystem>();
}

} // namespace Project::Scripts
