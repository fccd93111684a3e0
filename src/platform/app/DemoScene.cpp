/*
 * Fills the engine's scene in one pass, through plain functions that share a Builder holding the
 * scene, the mesh factory and the material library. Camera and light come first, then the court,
 * shapes, ball, bursts and text, and last the director and the UI. The end of that order matters:
 * the star burst must exist before the director can point to it, and the director before the UI,
 * which hands it the counter and fade image and binds the button to it. After that, the attached
 * components do the moving.
 */
#include "platform/app/DemoScene.h"

#include "platform/app/DemoBall.h"
#include "platform/app/DemoDirector.h"
#include "platform/app/DemoMotion.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Platform {

namespace {

// Holds references only, so it must not outlive the scene and systems it was made from; Build
// keeps it on the stack for one call.
struct Builder {
    Scene& scene;
    MeshFactory& meshes;
    MaterialLibrary& materials;

    // Colour and smoothness are written even when Load finds the material, so the values passed
    // here win over the loaded ones.
    std::shared_ptr<Material> MaterialNamed(const char* name, Vec4 color, float smoothness = 0.2f) {
        auto material = materials.Load(name);
        if (!material) {
            material = materials.Create(name, color);
        }
        material->color = color;
        material->smoothness = smoothness;
        return material;
    }

    // Position, angles and scale are local, so with a parent they are measured in the parent's
    // space. The material is shared, not copied for each prop: changing it later changes every
    // prop that was given it.
    Object& Prop(const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
                 Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f), bool shadow = true,
                 Object* parent = nullptr) {
        Object& object = scene.CreateObject(name, parent);
        object.SetLocalPosition(position);
        object.SetLocalEulerAngles(euler);
        object.SetLocalScale(scale);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.SetSharedMaterial(std::move(material));
        renderer.castsBlobShadow = shadow;
        return object;
    }

    // Only the position and size are given here; the anchors keep their defaults, so a full-screen
    // element such as the fade sets its RectTransform itself.
    Object& UiObject(const char* name, Object& parent, Vec2 centre, Vec2 size) {
        Object& object = scene.CreateObject(name, &parent);
        object.AddComponent<RectTransform>().Set({.anchoredPosition = centre, .sizeDelta = size});
        return object;
    }
};

void BuildCourt(Builder& b) {
    auto grass = b.MaterialNamed("DemoGrassMat", {0.55f, 0.83f, 0.45f, 1.0f}, 0.0f);
    grass->drawOrder = 1; // the backdrop: drawn after what covers it
    auto playerCourt = b.MaterialNamed("CourtPlayerMat", DemoScene::PlayerCourtColor, 0.0f);
    auto opponentCourt = b.MaterialNamed("CourtOpponentMat", DemoScene::OpponentCourtColor, 0.0f);
    auto wall = b.MaterialNamed("DemoWallMat", {0.97f, 0.95f, 0.90f, 1.0f}, 0.3f);
    // Lies 0.02 below the court planes, so the overlapping surfaces do not share a depth and
    // flicker.
    b.Prop("Grass", b.meshes.Plane(), grass, {0.0f, -0.02f, 0.0f}, {}, {40.0f, 1.0f, 40.0f}, false);
    // The halves sit at z = 5 and z = -5 with a depth of 10, so they meet at z = 0, where the net
    // stands.
    b.Prop("Court Player Half", b.meshes.Plane(), playerCourt, {0.0f, 0.0f, 5.0f}, {}, {10.0f, 1.0f, 10.0f},
           false);
    b.Prop("Court Opponent Half", b.meshes.Plane(), opponentCourt, {0.0f, 0.0f, -5.0f}, {},
           {10.0f, 1.0f, 10.0f}, false);
    // Half the 1.2 height as its y puts the wall's foot on the floor. Like the net, it gets no
    // collider and is there for show.
    b.Prop("End Wall", b.meshes.RoundedBox({10.6f, 1.2f, 0.5f}, 0.2f), wall, {0.0f, 0.6f, -10.3f}, {},
           Vec3(1.0f), false);
    b.Prop("Net", b.meshes.RoundedBox({10.0f, 0.25f, 0.12f}, 0.05f), wall, {0.0f, 0.12f, 0.0f}, {},
           Vec3(1.0f), false);
    Object& floorBody = b.scene.CreateObject("Floor Collider");
    // The box is 1 high and centred at -0.5, so its top face is at y = 0, level with the court and
    // with the height DemoBall measures from.
    floorBody.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floorBody.AddComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
}

void BuildShapes(Builder& b) {
    auto yellow = b.MaterialNamed("DemoYellowMat", {1.0f, 0.80f, 0.18f, 1.0f}, 0.6f);
    auto mint = b.MaterialNamed("DemoMintMat", DemoScene::SphereColor, 0.5f);
    auto violet = b.MaterialNamed("DemoVioletMat", {0.62f, 0.42f, 0.92f, 1.0f}, 0.5f);
    Object& cube = b.Prop("Rounded Box", b.meshes.RoundedBox(Vec3(1.0f), 0.22f), yellow, {-2.6f, 0.5f, 2.4f},
                          {0.0f, 20.0f, 0.0f});
    // Prop has already set the turn of 20 degrees, so DemoMotion records it as the rest rotation
    // and spins on from there.
    cube.AddComponent<DemoMotion>().spinDegreesPerSecond = 30.0f;
    // Gets no DemoMotion, since the display tests measure it standing still. The scale is a
    // diameter: 2 * 0.6 = 1.2.
    b.Prop("Sphere", b.meshes.Sphere(32), mint, DemoScene::SpherePosition, {},
           Vec3(2.0f * DemoScene::SphereRadius));
    Object& torus =
        b.Prop("Torus", b.meshes.Torus(0.16f), violet, {-2.4f, 1.1f, -3.0f}, {70.0f, 0.0f, 0.0f}, Vec3(1.6f));
    torus.AddComponent<DemoMotion>().spinDegreesPerSecond = 45.0f;
    b.Prop("Cone", b.meshes.Cone(), yellow, {3.2f, 0.6f, -6.8f}, {}, {1.0f, 1.2f, 1.0f});
    b.Prop("Cylinder", b.meshes.Cylinder(), mint, {0.4f, 0.4f, -6.5f}, {}, {0.9f, 0.4f, 0.9f});
    b.Prop("Capsule", b.meshes.Capsule(), violet, {-3.3f, 0.7f, -6.2f}, {0.0f, 0.0f, 90.0f}, Vec3(0.7f));
}

void BuildBall(Builder& b) {
    auto bomb = b.MaterialNamed("DemoBombMat", {0.12f, 0.12f, 0.16f, 1.0f}, 0.8f);
    auto fuse = b.MaterialNamed("DemoFuseMat", {0.85f, 0.75f, 0.55f, 1.0f}, 0.1f);
    auto spark = b.MaterialNamed("DemoSparkMat", {1.0f, 0.65f, 0.15f, 1.0f});
    spark->shading = MaterialShading::Unlit;
    spark->emission = {0.4f, 0.2f, 0.0f};

    Object& ball =
        b.Prop("Ball", b.meshes.Sphere(), bomb, DemoScene::BallStart, {}, Vec3(2.0f * DemoScene::BallRadius));
    RigidBodyDef def;
    def.mass = 1.0f;
    // The body stays awake, so it is simulated without a pause between one kick and the next.
    def.canSleep = false;
    ball.AddComponent<RigidBody>(def);
    // The radius is in the ball's own space: 0.5 times the scale of 0.7 gives 0.35, which is
    // BallRadius.
    auto& collider = ball.AddComponent<SphereCollider>(0.5f);
    // No bounce of its own: DemoBall supplies the whole hop, and a rebound faster than its 0.5
    // speed limit would hold back the kick.
    collider.SetMaterial({.bounciness = 0.0f, .friction = 0.2f});
    auto& hop = ball.AddComponent<DemoBall>();
    hop.radius = DemoScene::BallRadius;
    // As children, the fuse and spark ride along with the ball and take on its scale: the fuse's
    // 0.55 becomes 0.55 * 0.7 = 0.385, just outside the 0.35 radius.
    b.Prop("Fuse", b.meshes.Cylinder(), fuse, {0.0f, 0.55f, 0.0f}, {}, {0.12f, 0.12f, 0.12f}, false, &ball);
    b.Prop("Spark", b.meshes.Sphere(), spark, {0.0f, 0.72f, 0.0f}, {}, Vec3(0.22f), false, &ball);

    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.35f;
    trail.widthMultiplier = 0.5f;
    // Width and alpha both run down to 0, so the trail thins out and fades instead of ending in a
    // hard edge.
    trail.widthCurve = FloatCurve::Line(1.0f, 0.0f);
    trail.colorGradient = ColorGradient{{0.0f, {1.0f, 0.75f, 0.3f, 0.8f}}, {1.0f, {1.0f, 0.4f, 0.1f, 0.0f}}};
}

// Makes two systems that start differently: the confetti loops by itself, while the stars are
// returned so that the director can play them on a tap.
ParticleSystem& BuildBursts(Builder& b) {
    Object& confetti = b.scene.CreateObject("Confetti");
    confetti.SetLocalPosition({-3.2f, 0.3f, -5.0f});
    auto& system = confetti.AddComponent<ParticleSystem>();
    system.main.duration = 1.6f;
    system.main.looping = true;
    system.main.startLifetime = {1.0f, 1.5f};
    system.main.startSpeed = {4.0f, 7.0f};
    system.main.startSize = {0.18f, 0.3f};
    system.main.angularVelocity = {-360.0f, 360.0f};
    system.main.gravityModifier = 0.9f;
    system.main.simulationSpace = SimulationSpace::World;
    // No yellow: the world text's colour stays its own.
    system.main.startPalette = {{1.0f, 0.3f, 0.35f, 1.0f},
                                {0.3f, 0.8f, 1.0f, 1.0f},
                                {0.5f, 1.0f, 0.45f, 1.0f},
                                {0.95f, 0.5f, 1.0f, 1.0f}};
    system.main.maxParticles = 200;
    // A set seed keeps the random spread repeatable, which suits a scene used for screenshots.
    system.main.randomSeed = 7;
    system.main.playOnEnable = true;
    // With no steady rate, particles come only from the burst of 60 at the start of each loop.
    // They live 1.5 s at most and a loop lasts 1.6 s, so one burst is gone before the next, well
    // under the cap of 200.
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts = {{0.0f, 60}};
    system.shape.type = EmitterShape::Cone;
    system.shape.angle = 30.0f;
    system.shape.radius = 0.3f;
    system.look.sprite = ParticleSprite::Square;
    // Full strength for the first 80% of a particle's life, then a fade to clear: one that lives 1
    // s starts to fade at 0.8 s.
    system.colorOverLifetime =
        ColorGradient{{0.0f, Vec4(1.0f)}, {0.8f, Vec4(1.0f)}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};

    Object& stars = b.scene.CreateObject("Stars");
    stars.SetLocalPosition({1.5f, 1.2f, 0.5f});
    auto& starSystem = stars.AddComponent<ParticleSystem>();
    starSystem.main.duration = 1.0f;
    // One Play gives one burst, with no repeat until the next tap.
    starSystem.main.looping = false;
    starSystem.main.startLifetime = {0.5f, 0.8f};
    starSystem.main.startSpeed = {2.0f, 4.0f};
    starSystem.main.startSize = {0.3f, 0.5f};
    starSystem.main.startColor = ColorRange({1.0f, 0.9f, 0.3f, 1.0f}, {1.0f, 0.6f, 0.2f, 1.0f});
    starSystem.main.simulationSpace = SimulationSpace::World;
    // Room for two overlapping bursts of 24 (48 stars); a third at the same time would pass the
    // cap (72).
    starSystem.main.maxParticles = 64;
    starSystem.emission.rateOverTime = 0.0f;
    starSystem.emission.bursts = {{0.0f, 24}};
    starSystem.shape.type = EmitterShape::Sphere;
    starSystem.shape.radius = 0.2f;
    starSystem.look.sprite = ParticleSprite::Star;
    starSystem.look.blend = ParticleBlend::Additive;
    starSystem.sizeOverLifetime = FloatCurve::Line(1.0f, 0.2f);
    return starSystem;
}

void BuildWorldText(Builder& b) {
    Object& text = b.scene.CreateObject("World Text");
    text.SetLocalPosition(DemoScene::WorldTextPosition);
    // Facing the way the camera looks, so it reads the right way round.
    text.SetLocalEulerAngles({65.0f, 180.0f, 0.0f});
    auto& label = text.AddComponent<TextLabel>(DemoScene::WorldText, 100.0f);
    label.worldSpace = true;
    // Brings the canvas-sized font down to the scene: a text size of 100 becomes 100 * 0.012 = 1.2
    // world units.
    label.worldUnitsPerCanvasUnit = 0.012f;
    label.SetColour(DemoScene::WorldTextColor);
    label.outlineColour = {0.45f, 0.12f, 0.05f, 1.0f};
    label.outlineWidth = 5.0f;
}

// Besides building the canvas, this fills in the director's counter and fade pointers. They are
// plain pointers to components in the same scene, so removing either object early would leave the
// director with a dangling one.
void BuildUi(Builder& b, DemoDirector& director) {
    Object& canvasObject = b.scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();

    Object& panel = b.UiObject("Title Panel", canvasObject, DemoScene::PanelCentre, DemoScene::PanelSize);
    auto& panelImage = panel.AddComponent<Image>(DemoScene::PanelColor, SpriteShape::RoundedRect);
    panelImage.type = ImageType::Sliced;
    panelImage.pixelsPerUnit = 1.0f;
    Object& title = b.UiObject("Title", panel, Vec2(0.0f), DemoScene::PanelSize);
    auto& titleLabel = title.AddComponent<TextLabel>(DemoScene::Title, DemoScene::TitleSize);
    titleLabel.SetColour(DemoScene::TitleColor);

    Object& counter = b.UiObject("Counter", canvasObject, {0.0f, -560.0f}, {700.0f, 90.0f});
    // The director writes this label only on a tap, so the starting text has to match the form
    // ButtonTapped uses.
    auto& counterLabel = counter.AddComponent<TextLabel>("Taps: 0", 70.0f);
    counterLabel.SetColour({1.0f, 1.0f, 1.0f, 1.0f});
    counterLabel.outlineColour = {0.1f, 0.1f, 0.2f, 0.9f};
    counterLabel.outlineWidth = 6.0f;
    director.counter = &counterLabel;

    Object& button =
        b.UiObject(DemoScene::ButtonObject, canvasObject, DemoScene::ButtonCentre, DemoScene::ButtonSize);
    auto& buttonImage = button.AddComponent<Image>(DemoScene::ButtonColor, SpriteShape::RoundedRect);
    buttonImage.type = ImageType::Sliced;
    // The callback is bound to the director's address, so the director must live as long as the
    // button can be tapped.
    button.AddComponent<Button>(Callback::Of<&DemoDirector::ButtonTapped>(&director));
    // A child with no offset and the button's own size, so the caption stays centred when the
    // button is moved.
    Object& caption = b.UiObject("Caption", button, Vec2(0.0f), DemoScene::ButtonSize);
    caption.AddComponent<TextLabel>("TAP", 80.0f);

    // The fade image over everything, clear once the scene has faded in.
    Object& fade = b.scene.CreateObject("Fade", &canvasObject);
    // Anchored to opposite corners with no extra size, the image stretches over the whole canvas
    // whatever the screen's shape.
    fade.AddComponent<RectTransform>().Set(
        {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {}});
    auto& fadeImage = fade.AddComponent<Image>(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // It covers the button too, so catching taps would block it for as long as the fade lasts.
    fadeImage.catchesTaps = false;
    director.fade = &fadeImage;
}

} // namespace

void DemoScene::Register(Engine& engine) {
    // Registering builds nothing; the lambda captures nothing and works on the engine it is handed
    // when the scene is built.
    engine.RegisterScene(Name, [](Engine& built) { Build(built); });
}

void DemoScene::Build(Engine& engine) {
    Builder b{engine.GetScene(), engine.System<MeshFactory>(), engine.System<MaterialLibrary>()};
    // The same level as the court planes and the top of the floor collider; move one and the
    // others must follow.
    engine.System<GraphicsWorld>().groundHeight = 0.0f;
    engine.System<JoystickRegistry>().Add("joystick");

    Object& cameraObject = b.scene.CreateObject("Main Camera");
    cameraObject.tag = GraphicsWorld::MainCameraTag;
    cameraObject.SetLocalPosition({0.0f, 9.91f, 8.95f});
    // Yaw 180 faces down the court towards -z and pitch 65 looks down. From a height of 9.91 the
    // view's centre meets the floor 9.91 / tan(65) = 4.62 further on, at about z = 4.33, close to
    // the ball.
    cameraObject.SetLocalEulerAngles({65.0f, 180.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = CameraFieldOfView;
    camera.backgroundColor = {0.55f, 0.80f, 0.97f, 1.0f};

    Object& sunObject = b.scene.CreateObject("Sun");
    sunObject.SetLocalEulerAngles({55.0f, 150.0f, 0.0f});
    sunObject.AddComponent<Light>();

    BuildCourt(b);
    BuildShapes(b);
    BuildBall(b);
    ParticleSystem& stars = BuildBursts(b);
    BuildWorldText(b);

    Object& directorObject = b.scene.CreateObject("Demo Director");
    auto& director = directorObject.AddComponent<DemoDirector>();
    director.burst = &stars;
    BuildUi(b, director);
}

} // namespace Platform
