/*
 * Builds a small standalone scene around one animated character and supplies the function that
 * makes its bombs. Register gives the engine a callback that runs Build, which lays the stage
 * first and the character second inside a single scene build and returns pointers to what it made.
 * BuildBomb runs separately, through the pointer stored in the icon's bombTemplate, and opens a
 * scene build of its own. Component fields are filled after AddComponent but before the enclosing
 * build ends, so the creation hooks find them set.
 */
#include "scene/IconScene.h"

#include "assets/EffectTemplates.h"
#include "assets/NamedMaterials.h"
#include "assets/SceneAssets.h"
#include "characters/CharacterCore.h"
#include "characters/IconBomb.h"
#include "characters/PlayerIcon.h"
#include "content/GameLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "presentation/ParticleDestroyer.h"
#include "scene/CharacterBuilder.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr float BombScale = 0.6f;             // as the match's bomb
const Vec3 CameraPosition{-0.5f, 1.7f, 5.6f}; // a little toward the side it tosses to
const Vec3 CameraEuler{10.0f, 180.0f, 0.0f};  // toward -z, onto the character's face

// Creates an object with a local position and scale; a null parent puts it at the scene's top
// level. Children inherit the parent's scale, which matters for the racket's strings and the
// bomb's parts.
Object& Make(Platform::Scene& scene, const std::string& name, Object* parent, Vec3 position = Vec3(0.0f),
             Vec3 scale = Vec3(1.0f)) {
    Object& object = scene.CreateObject(name, parent);
    object.SetLocalPosition(position);
    object.SetLocalScale(scale);
    return object;
}

void BuildStage(Platform::Engine& engine, IconScene::Parts& parts) {
    Platform::Scene& scene = engine.GetScene();
    auto& assets = engine.System<SceneAssets>();
    auto& meshes = engine.System<Platform::MeshFactory>();
    // The ground height, the pad and the top of the floor's collider all have to agree at y = 0.
    engine.System<Platform::GraphicsWorld>().groundHeight = 0.0f;

    Object& stage = Make(scene, "Stage", nullptr);
    // The grass lies 0.02 below the pad, because two planes at the same height would flicker where
    // they overlap.
    Platform::MeshRenderer::AddTo(Make(scene, "Grass", &stage, {0.0f, -0.02f, 0.0f}, {160.0f, 1.0f, 160.0f}),
                                  meshes.Plane(), assets.grass);
    Platform::MeshRenderer::AddTo(Make(scene, "Pad", &stage, Vec3(0.0f), {14.0f, 1.0f, 14.0f}),
                                  meshes.Plane(),
                                  engine.System<Platform::MaterialLibrary>().Load("CourtPlayerMat"));
    // Collision only, with no mesh: the box is 1 high and centred at -0.5, so its top is at -0.5 +
    // 0.5 = 0, level with the pad.
    Object& floor = Make(scene, "Floor", &stage, {0.0f, -0.5f, 0.0f});
    floor.tag = GameLayers::GroundTag;
    floor.AddComponent<Platform::BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    parts.floor = &floor;

    Object& cameraObject = Make(scene, "MainCamera", nullptr, CameraPosition);
    cameraObject.tag = Platform::GraphicsWorld::MainCameraTag;
    cameraObject.SetLocalEulerAngles(CameraEuler);
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.fieldOfView = 50.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 120.0f;
    camera.backgroundColor = {0.49f, 0.78f, 0.98f, 1.0f};
    parts.camera = &camera;

    // From behind the camera's right shoulder, so the face it sees is lit.
    Object& sunObject = Make(scene, "Sun", nullptr);
    sunObject.SetLocalEulerAngles({50.0f, 150.0f, 0.0f});
    auto& sun = sunObject.AddComponent<Platform::Light>();
    sun.intensity = 1.05f;
    sun.skyColor = {0.66f, 0.74f, 0.86f};
    sun.groundColor = {0.42f, 0.40f, 0.34f};
    parts.sun = &sun;
}

void BuildCharacter(Platform::Engine& engine, IconScene::Parts& parts) {
    Platform::Scene& scene = engine.GetScene();
    auto& assets = engine.System<SceneAssets>();
    Object& character = Make(scene, "PlayerIcon", nullptr);
    CharacterRigDef def;
    def.ragdoll = false; // it never falls: animation alone
    // The rig must exist before the rest of this function, which takes the racket hand, the ball
    // position and the animator from it.
    parts.rig = CharacterRig::Build(character, def);
    parts.character = &character;

    // Parented to the hand, so the animation carries the racket along without further code.
    Object& racket =
        Make(scene, "Racket", parts.rig.racketHand, Vec3(0.0f), Vec3(CharacterCore::RacketScale));
    racket.SetLocalEulerAngles(CharacterBuilder::RacketEuler);
    Platform::MeshRenderer::AddTo(racket, assets.Racket(),
                                  engine.System<Platform::MaterialLibrary>().Load("RacketYellow"));
    // No offset or scale of its own: the strings take the racket's placement, and so stay in its
    // frame.
    Platform::MeshRenderer::AddTo(Make(scene, "Strings", &racket), assets.RacketStrings(), assets.strings);
    parts.racket = &racket;

    auto& icon = character.AddComponent<PlayerIcon>();
    icon.ballPos = parts.rig.ballPos;
    icon.myAnimator = parts.rig.animator;
    // The template is a function, not an object to copy: it builds a new bomb at each call.
    icon.bombTemplate = &IconScene::BuildBomb;
    parts.icon = &icon;
}

} // namespace

void IconScene::Register(Platform::Engine& engine) {
    // The lambda drops the Parts that Build returns; a caller that wants them calls Build
    // directly.
    engine.RegisterScene(Name, [](Platform::Engine& built) { Build(built); });
}

IconScene::Parts IconScene::Build(Platform::Engine& engine) {
    Parts parts;
    engine.GetScene().Build([&] {
        auto& library = engine.System<Platform::MaterialLibrary>();
        // Must come before the stage and the character, which load materials by name. The one name
        // tested stands for the whole set, so a library that already has it is not registered
        // again.
        if (!library.Has("CourtPlayerMat")) {
            NamedMaterials::Register(library);
        }
        BuildStage(engine, parts);
        BuildCharacter(engine, parts);
    });
    return parts;
}

Object& IconScene::BuildBomb(Platform::Scene& scene) {
    // Carries the new bomb out of the lambda. The build has to run the lambda before it returns,
    // or the dereference at the end would meet a null pointer.
    Object* made = nullptr;
    scene.Build([&] {
        auto& assets = scene.GetEngine().System<SceneAssets>();
        Object& bomb = Make(scene, "IconBomb", nullptr, Vec3(0.0f), Vec3(BombScale));
        auto& renderer = bomb.AddComponent<Platform::MeshRenderer>();
        renderer.mesh = assets.Bomb();
        renderer.SetSharedMaterials({assets.bomb, assets.bombCap, assets.fuse});
        renderer.castsBlobShadow = true;
        renderer.blobShadowRadius = 0.32f;
        bomb.AddComponent<Platform::SphereCollider>(0.5f).SetMaterial(SceneAssets::BouncyBall);
        Platform::RigidBodyDef body;
        body.mass = 1.0f;
        body.angularDamping = 0.3f;
        bomb.AddComponent<Platform::RigidBody>(body);

        // Given in the bomb's unscaled space: at scale 0.6 the tip sits 0.79 * 0.6 = 0.474 above
        // the bomb's centre.
        Object& tip = Make(scene, "FuseTip", &bomb, {0.1f, 0.79f, 0.0f});
        BuildSmokeTrail(scene, tip);
        BuildFuseFlame(scene, tip);
        Object& explosion = BuildExplosion(scene, bomb);
        // The explosion hangs under the bomb and is not an object of its own, which is what
        // isChild tells the destroyer.
        explosion.AddComponent<ParticleDestroyer>().isChild = true;

        auto& behaviour = bomb.AddComponent<IconBomb>();
        // Taken from the character's own constant, so that the bomb's toss and the character's
        // keep the same length.
        behaviour.tossTime = PlayerIcon::TossDuration;
        behaviour.look = &renderer;
        behaviour.fuse = &tip;
        behaviour.explosion = explosion.GetComponent<Platform::ParticleSystem>();
        made = &bomb;
    });
    return *made;
}

} // namespace Project::Scripts
