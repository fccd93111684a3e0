#include "scene/ArenaBuilder.h"

#include "assets/CharacterRig.h"
#include "assets/CrowdClips.h"
#include "assets/EffectTemplates.h"
#include "assets/SceneAssets.h"
#include "content/CourtLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CameraController.h"
#include "presentation/ConfettiPipe.h"
#include "scene/GameSceneParts.h"
#include "scene/StandsBuilder.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;
using Platform::Vec4;

namespace {

Object& Make(Platform::Engine& engine, const std::string& name, Object* parent, Vec3 position = Vec3(0.0f)) {
    Object& object = engine.GetScene().CreateObject(name, parent);
    object.SetLocalPosition(position);
    return object;
}

// The scoreboard's faces stretch what they carry by their own proportions; this much of the board's
// width is left in, so the totals read as tall digits and the titles as wide ones.
constexpr float FaceWidthStretch = 1.5f;
constexpr float FaceZ = -0.08f; // just in front of the board's face toward the camera
// Seconds the camera lags the player's walk across: enough to soften a sudden turn, short enough
// that a walk at full speed stays framed.
constexpr float CameraFollowSmoothness = 0.3f;
// Around the court's centre, where the player dances: in the end shot's view, behind the dancer.
constexpr Vec3 ConfettiPipePlaces[ArenaBuilder::ConfettiPipeCount] = {
    {-1.25f, 0.0f, 3.0f}, {1.25f, 0.0f, 3.0f}, {-2.4f, 0.0f, 1.3f}, {2.4f, 0.0f, 1.3f}};
constexpr float PipeSink = 0.06f;     // the pipe's rim this far under the floor at rest
constexpr float ConfettiLean = 12.0f; // degrees off the vertical

Platform::TextLabel& BoardText(Platform::Engine& engine, Object& face, const char* name,
                               const std::string& text, Platform::Vec2 position, Vec3 scale, float fontSize,
                               Vec4 colour) {
    Object& object = Make(engine, name, &face);
    // A box round the text, as a world text's rectangle; its place is the object's.
    object.AddComponent<Platform::RectTransform>().Set({.sizeDelta = {700.0f, 260.0f}});
    object.SetLocalPosition({position.x, position.y, FaceZ});
    object.SetLocalScale(scale);
    auto& label = object.AddComponent<Platform::TextLabel>(text, fontSize);
    label.worldSpace = true;
    label.worldUnitsPerCanvasUnit = 0.0025f;
    label.SetColour(colour);
    label.outlineColour = {0.05f, 0.06f, 0.14f, 1.0f};
    label.outlineWidth = fontSize * 0.06f;
    return label;
}

} // namespace

void ArenaBuilder::Build(Platform::Engine& engine, ArenaParts& parts) {
    BuildCamera(engine, parts);
    StandsBuilder::Build(engine, parts);
    parts.crowd = &Make(engine, "VisitorController", nullptr);
    BuildReferee(engine, parts);
    BuildScoreboard(engine, parts);
    BuildConfettiPipes(engine, parts);
}

void ArenaBuilder::BuildCamera(Platform::Engine& engine, ArenaParts& parts) {
    Object& cameraObject = Make(engine, "MainCamera", nullptr, CourtLayout::CameraPosition);
    cameraObject.tag = Platform::GraphicsWorld::MainCameraTag;
    cameraObject.SetLocalEulerAngles(CourtLayout::CameraEuler);
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.fieldOfView = CourtLayout::CameraFieldOfView;
    camera.nearClip = 0.3f;
    camera.farClip = 120.0f;
    camera.backgroundColor = {0.49f, 0.78f, 0.98f, 1.0f};
    parts.camera = &camera;
    auto& director = cameraObject.AddComponent<CameraController>();
    director.smoothness = CameraFollowSmoothness;
    parts.cameraController = &director;

    // From behind the camera's right shoulder, so the faces it sees are lit.
    Object& sunObject = Make(engine, "Sun", nullptr);
    sunObject.SetLocalEulerAngles({50.0f, 150.0f, 0.0f});
    auto& sun = sunObject.AddComponent<Platform::Light>();
    sun.intensity = 1.05f;
    sun.skyColor = {0.66f, 0.74f, 0.86f};
    sun.groundColor = {0.42f, 0.40f, 0.34f};
    parts.sun = &sun;
}

void ArenaBuilder::BuildReferee(Platform::Engine& engine, ArenaParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    auto& library = engine.System<Platform::MaterialLibrary>();
    Object& stand = Make(engine, "UmpireStand", nullptr, {RefereePosition.x, 0.0f, RefereePosition.z});
    Platform::MeshRenderer::AddTo(stand, assets.UmpireStand(), assets.chair);

    // Faces the player's end at rest; the referee turns it toward the bomb.
    Object& referee = Make(engine, "Referee", nullptr, RefereePosition);
    CharacterRigDef def;
    def.ragdoll = false;
    def.controller = CrowdClips::Controller();
    def.shirt = library.Load("ShirtWhite");
    def.pants = library.Load("PantsBlack");
    def.shoes = library.Load("ShoesBlack");
    def.skin = library.Load("SkinTan");
    def.hat = library.Load("HatBlack");
    CharacterRigParts rig = CharacterRig::Build(referee, def);
    rig.hats[0]->SetActive(true);
    parts.referee = &referee;
}

void ArenaBuilder::BuildScoreboard(Platform::Engine& engine, ArenaParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    auto& meshes = engine.System<Platform::MeshFactory>();

    for (float x : {-1.0f, 1.0f}) { // the posts it stands on, behind the far wall
        Object& post = Make(engine, x < 0.0f ? "ScoreboardPostLeft" : "ScoreboardPostRight", nullptr,
                            {x, 0.85f, ScoreboardPosition.z - 0.15f});
        post.SetLocalScale({0.12f, 1.7f, 0.12f});
        Platform::MeshRenderer::AddTo(post, meshes.Box(), assets.metal);
    }

    Object& board = Make(engine, "Scoreboard", nullptr, ScoreboardPosition);
    board.SetLocalEulerAngles(ScoreboardEuler);
    board.SetLocalScale(ScoreboardScale);
    Platform::MeshRenderer::AddTo(board, meshes.Box(), assets.scoreboard);
    Object& frame = Make(engine, "Frame", &board, {0.0f, 0.0f, 0.1f});
    frame.SetLocalScale({1.06f, 1.12f, 0.9f});
    // The board hides the spectators behind it, which the renderer then skips.
    Platform::MeshRenderer::AddTo(frame, meshes.Box(), assets.scoreboardFrame).occluder = true;
    parts.scoreboard = &board;

    // In the face's space one unit is FaceWidthStretch metres across and a metre high.
    Object& face = Make(engine, "Face", &board);
    face.SetLocalScale(
        {FaceWidthStretch / ScoreboardScale.x, 1.0f / ScoreboardScale.y, 1.0f / ScoreboardScale.z});
    const Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const Vec4 caption{1.0f, 0.81f, 0.24f, 1.0f};
    const Vec3 plain{1.0f / FaceWidthStretch, 1.0f, 1.0f};
    BoardText(engine, face, "YouCaption", "YOU", {-0.55f, 0.44f}, plain, 72.0f, caption);
    BoardText(engine, face, "RivalCaption", "RIVAL", {0.55f, 0.44f}, plain, 72.0f, caption);
    BoardText(engine, face, "PotCaption", "POT", {0.0f, -0.5f}, plain, 60.0f, caption);
    parts.roundText =
        &BoardText(engine, face, "RoundText", "1/3", {0.0f, 0.44f}, {0.91f, 0.88f, 1.0f}, 104.0f, white);
    parts.scorePlayerText = &BoardText(engine, face, "ScorePlayerText", "0", {-0.55f, -0.12f},
                                       {0.724f, 1.93f, 1.0f}, 124.0f, white);
    parts.scoreOpponentText = &BoardText(engine, face, "ScoreOpponentText", "0", {0.55f, -0.12f},
                                         {0.724f, 1.93f, 1.0f}, 124.0f, white);
    parts.scoreCurrentRoundText = &BoardText(engine, face, "ScoreCurrentRoundText", "0", {0.0f, -0.06f},
                                             {0.913f, 0.89f, 1.0f}, 180.0f, white);
}

void ArenaBuilder::BuildConfettiPipes(Platform::Engine& engine, ArenaParts& parts) {
    auto& assets = engine.System<SceneAssets>();
    Object& group = Make(engine, "ConfettiPipes", nullptr);
    for (int i = 0; i < ConfettiPipeCount; ++i) {
        // Sunk just under the floor, out of sight during play, until it rises.
        Object& pipe = Make(engine, "ConfettiPipe" + std::to_string(i + 1), &group, ConfettiPipePlaces[i]);
        Platform::MeshRenderer::AddTo(Make(engine, "Pipe", &pipe, {0.0f, -PipeSink, 0.0f}), assets.Pipe(),
                                      assets.pipe);
        Object& firework = BuildConfettiFirework(engine.GetScene(), pipe);
        firework.SetLocalPosition({0.0f, -PipeSink, 0.0f});
        // Leaning a little toward the centre line, so the showers cross over the dancer.
        firework.SetLocalEulerAngles(
            {0.0f, 0.0f, ConfettiPipePlaces[i].x > 0.0f ? ConfettiLean : -ConfettiLean});
        firework.SetActive(false);
        parts.confettiPipes.push_back(&pipe);
        parts.confettiPipeComponents.push_back(&pipe.AddComponent<ConfettiPipe>());
    }
}

} // namespace Project::Scripts
