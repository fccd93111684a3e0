// The court, the arena round it and the scene settings, as the game finds them after a headless build.

#include "GameSceneFixture.h"
#include "content/CourtLayout.h"
#include "content/GameLayers.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/TextLabel.h"
#include "presentation/AudioController.h"
#include "scene/ArenaBuilder.h"

#include <cmath>
#include <set>
#include <tuple>

using namespace Platform;
using namespace Project::Scripts;

namespace {

using L = CourtLayout;

// Holds the built scene to the numbers of CourtLayout and GameLayers, so a change to a builder
// that moves a wall, the camera or a seat fails here. The GameSceneCourt constructor builds the
// scene before a test body runs, and the tests then read the builders' results through parts, or
// find the same objects by tag, component or singleton as scripts do. The settings tests use a
// fixture of their own that builds later, because their values must be in place first. The last
// test registers a scene builder itself and loads it twice to compare the rebuilt scene with the
// first one.
class GameSceneCourt : public ContentTest::GameSceneFixture {
protected:
    GameSceneCourt() { BuildScene(); }

    // Relies on ClosestPoint giving back the point itself when it lies in the collider, so the
    // distance is zero inside and positive outside. The 1e-4 leaves room for rounding, which also
    // lets a point a hair outside the surface count as inside.
    static bool Inside(const Collider& collider, Vec3 point) {
        return glm::length(collider.ClosestPoint(point) - point) < 1e-4f;
    }
};

TEST_F(GameSceneCourt, TagsTheFloorAndTheEndWallsOnTheirSides) {
    Object* ground = GetScene().FindWithTag(GameLayers::GroundTag);
    Object* top = GetScene().FindWithTag(GameLayers::TopWallTag);
    Object* bottom = GetScene().FindWithTag(GameLayers::BottomWallTag);
    // Stops here if a tag finds nothing, since the lines below dereference all three.
    ASSERT_TRUE(ground && top && bottom);
    EXPECT_EQ(ground, parts.court.floor);
    // Compares the objects that own the colliders, so the tag must sit on the very object that
    // carries the wall's collider and not on a parent or a visual beside it.
    EXPECT_EQ(&top->GetComponent<Collider>()->GetObject(), &parts.court.topWall->GetObject());
    EXPECT_EQ(&bottom->GetComponent<Collider>()->GetObject(), &parts.court.bottomWall->GetObject());
    // The court runs along z with the opponent at the low end and the player at the high end, so
    // the wall behind the opponent has the smaller z.
    EXPECT_LT(top->GetPosition().z, L::OpponentStart.z) << "behind the opponent";
    EXPECT_GT(bottom->GetPosition().z, L::PlayerStart.z) << "behind the player";
    // The floor's collider is under the court, its top at the floor's height.
    Collider* floor = ground->GetComponent<Collider>();
    ASSERT_NE(floor, nullptr);
    // From a point 3 above the floor the nearest point of the collider is on its top face, so its
    // y is the height the ball bounces at. A collider raised by 0.1 would give 0.1 and fail.
    EXPECT_NEAR(floor->ClosestPoint({0.0f, 3.0f, 4.0f}).y, 0.0f, 1e-4f);
    ASSERT_TRUE(parts.court.leftWall && parts.court.rightWall);
    EXPECT_LT(parts.court.leftWall->GetObject().GetPosition().x, -L::HalfWidth);
    EXPECT_GT(parts.court.rightWall->GetObject().GetPosition().x, L::HalfWidth);
}

TEST_F(GameSceneCourt, DrawsTheHalvesWithTheSharedCourtMaterials) {
    auto& library = engine.System<MaterialLibrary>();
    // Compares with what the library hands out under that name, so a half drawn with a private
    // copy of the material fails even if it looks the same.
    EXPECT_EQ(parts.court.playerHalf->SharedMaterial(), library.Load("CourtPlayerMat"));
    EXPECT_EQ(parts.court.opponentHalf->SharedMaterial(), library.Load("CourtOpponentMat"));
    EXPECT_GT(parts.court.playerHalf->WorldBounds().Center().z, L::MidZ);
    EXPECT_LT(parts.court.opponentHalf->WorldBounds().Center().z, L::MidZ);
    // The halves meet and hold both start positions.
    EXPECT_NEAR(parts.court.playerHalf->WorldBounds().min.z, parts.court.opponentHalf->WorldBounds().max.z,
                1e-4f);
    EXPECT_LT(parts.court.playerHalf->WorldBounds().min.z, L::PlayerStart.z);
    EXPECT_GT(parts.court.opponentHalf->WorldBounds().max.z, L::OpponentStart.z);
}

TEST_F(GameSceneCourt, KeepsTheBombBetweenTheWallsAndTheVolumesOutOfEveryContact) {
    const Collider& volume = *parts.court.courtCollider;
    // The layer matters as much as the shape: the loop over layers further down shows that nothing
    // on this layer takes part in contacts.
    EXPECT_EQ(volume.GetObject().layer, GameLayers::Volumes);
    for (Vec3 place :
         {L::PlayerStart + Vec3(0, 1, 0), L::OpponentStart + Vec3(0, 1, 0), Vec3(4.9f, 0.5f, 4.0f)}) {
        // The place at x 4.9 also sets a lower limit on the court's width. The volume must reach
        // 4.9, yet below it may not pass HalfWidth minus BallRadius, so HalfWidth has to be at
        // least about 4.9 plus the radius.
        EXPECT_TRUE(Inside(volume, place)) << place.x << " " << place.z;
    }
    // Far outside, the nearest point of the volume keeps a bomb's radius off each wall.
    for (Vec3 away : {Vec3(30, 1, 4), Vec3(-30, 1, 4), Vec3(0, 1, 40), Vec3(0, 1, -40)}) {
        // Clamps a far point to the volume: the points at x 30 and -30 test the side walls, those
        // at z 40 and -40 the two ends. The slack of 1e-3 is only for rounding.
        Vec3 kept = volume.ClosestPoint(away);
        EXPECT_LE(std::abs(kept.x), L::HalfWidth - L::BallRadius + 1e-3f);
        EXPECT_GE(kept.z, L::FarEndZ + L::BallRadius - 1e-3f);
        EXPECT_LE(kept.z, L::NearEndZ - L::BallRadius + 1e-3f);
    }
    auto& physics = engine.System<PhysicsWorld>();
    // Goes through the whole layer range, the Volumes layer itself included, so a newly named
    // layer is covered without a change here.
    for (int layer = 0; layer < PhysicsWorld::LayerCount; ++layer) {
        EXPECT_FALSE(physics.LayersCollide(GameLayers::Volumes, layer)) << layer;
    }
    // With these two pairs switched off, the physics never bounces the ball off a body or a
    // racket, so a hit has to come from the game's own code.
    EXPECT_FALSE(physics.LayersCollide(GameLayers::Ball, GameLayers::Ragdoll));
    EXPECT_FALSE(physics.LayersCollide(GameLayers::Ball, GameLayers::Racket));
    EXPECT_TRUE(physics.LayersCollide(GameLayers::Ball, GameLayers::Default))
        << "it bounces on floor and walls";
    EXPECT_TRUE(physics.LayersCollide(GameLayers::Ragdoll, GameLayers::Default)) << "a thrown body lands";
}

TEST_F(GameSceneCourt, PutsTheCameraAtItsPlayingPose) {
    Camera* camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, parts.arena.camera);
    const Object& object = camera->GetObject();
    EXPECT_EQ(object.tag, GraphicsWorld::MainCameraTag);
    Vec3 position = object.GetPosition();
    EXPECT_NEAR(position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(position.y, 9.91f, 1e-5f);
    EXPECT_NEAR(position.z, 8.95f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1. Taking the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(object.GetRotation(), EulerToQuat({65.0f, 180.0f, 0.0f}))), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 87.0f);
    // It sees both characters and the scoreboard, in the portrait view.
    const float aspect = 1080.0f / 1920.0f;
    // With an aspect of 1080 / 1920 = 0.5625 the view is narrow, so a change of pose or field of
    // view can push one of these points out at the sides first.
    for (Vec3 seen : {L::PlayerStart, L::OpponentStart, ArenaBuilder::ScoreboardPosition}) {
        Vec3 viewport = camera->WorldToViewport(seen, aspect);
        // A point behind the camera can still project to x and y between 0 and 1, so the depth has
        // to be positive as well.
        EXPECT_GT(viewport.z, 0.0f);
        EXPECT_GT(viewport.x, 0.0f);
        EXPECT_LT(viewport.x, 1.0f);
        EXPECT_GT(viewport.y, 0.0f);
        EXPECT_LT(viewport.y, 1.0f);
    }
}

TEST_F(GameSceneCourt, HasStandsWithMoreThan120SeatsFacingTheCourt) {
    const auto& slots = parts.arena.seatSlots;
    EXPECT_GE(slots.size(), 120u);
    std::set<std::tuple<int, int, int>> places;
    for (const Object* slot : slots) {
        Vec3 at = slot->GetPosition();
        // Rounds to hundredths so that positions can be compared as integers: x 1.234 becomes 123.
        // Two seats less than about a hundredth apart on all three axes usually fall into one
        // entry, and the size check after the loop then fails.
        places.insert({static_cast<int>(std::lround(at.x * 100)), static_cast<int>(std::lround(at.y * 100)),
                       static_cast<int>(std::lround(at.z * 100))});
        EXPECT_GT(at.y, 0.0f) << slot->name << " stands on a tier";
        // Being past one edge is enough, so a seat beside the court passes on x alone and one
        // behind an end passes on z alone.
        bool outside = std::abs(at.x) > L::HalfWidth || at.z < L::FarEndZ || at.z > L::NearEndZ;
        EXPECT_TRUE(outside) << slot->name << " is off the court";
        // Aims at the middle of the court at the seat's own height, which keeps the direction
        // level, so the height of the tier does not affect the angle.
        Vec3 toCourt = Vec3(0.0f, at.y, L::MidZ) - at;
        // A cosine above 0.3 allows up to about 72 degrees off the middle, so seats at the end of
        // a long straight row still pass while one turned away does not.
        EXPECT_GT(glm::dot(slot->Forward(), glm::normalize(toCourt)), 0.3f)
            << slot->name << " faces the court";
        // Rows that face +z report a y angle of exactly 0 (the crowd spreads them along x), the others not.
        float yaw = slot->GetEulerAngles().y;
        bool facesPlusZ = slot->Forward().z > 0.99f;
        // The comparison with 0 is exact on purpose and works both ways. A seat facing +z with a
        // yaw of 360 or 0.00001 fails, and so does a seat with yaw 0 that faces elsewhere. As
        // Forward().z above 0.99 covers about 8 degrees to either side, a row turned by only 5
        // degrees fails too.
        EXPECT_EQ(yaw == 0.0f, facesPlusZ) << slot->name << " yaw " << yaw;
    }
    EXPECT_EQ(places.size(), slots.size()) << "no two seats in one place";
    ASSERT_NE(parts.arena.crowd, nullptr);
    EXPECT_EQ(parts.arena.crowd->GetParent(), nullptr);
}

TEST_F(GameSceneCourt, GivesTheRefereeItsBoardOfWorldTextsFacingTheCamera) {
    auto* referee = parts.arena.referee->GetComponent<Referee>();
    ASSERT_NE(referee, nullptr);
    ASSERT_EQ(referee->scoreboard, parts.arena.scoreboard);
    Vec3 scale = referee->scoreboard->GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 2.75f);
    EXPECT_FLOAT_EQ(scale.y, 1.33f);
    EXPECT_FLOAT_EQ(scale.z, 0.14f);
    Vec3 eye = Camera::Main(engine)->GetObject().GetPosition();
    for (TextLabel* text : {referee->roundText, referee->scoreCurrentRoundText, referee->scoreOpponentText,
                            referee->scorePlayerText}) {
        // The direction from the camera to the text. A world text reads correctly when its forward
        // axis points away from the viewer, along this direction, and 0.9 allows about 26 degrees
        // of tilt.
        Vec3 view = glm::normalize(text->GetObject().GetPosition() - eye);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->worldSpace);
        EXPECT_TRUE(text->GetObject().IsChildOf(*referee->scoreboard)) << "they shrink with the board";
        EXPECT_GT(glm::dot(text->GetObject().Forward(), view), 0.9f)
            << text->GetObject().name << " reads right";
    }
    // The player's total reads on the left of the screen, the opponent's on the right.
    const float aspect = 1080.0f / 1920.0f;
    Camera* camera = Camera::Main(engine);
    // Compares screen positions and not world x, because the camera is turned 180 degrees about y
    // and the world axis alone does not tell which side a viewer sees.
    EXPECT_LT(camera->WorldToViewport(referee->scorePlayerText->GetObject().GetPosition(), aspect).x,
              camera->WorldToViewport(referee->scoreOpponentText->GetObject().GetPosition(), aspect).x);
    // The referee itself is a root object turned toward the player's end at rest.
    EXPECT_EQ(parts.arena.referee->GetParent(), nullptr);
}

TEST_F(GameSceneCourt, SinksTheConfettiPipesWithTheirFireworkHiddenAtChildOne) {
    ASSERT_GE(parts.arena.confettiPipes.size(), 2u);
    for (const Object* pipe : parts.arena.confettiPipes) {
        EXPECT_FLOAT_EQ(pipe->GetLocalPosition().y, 0.0f);
        // Child 1 is fetched by index next, so the order of a pipe's children is part of what the
        // builder must keep.
        ASSERT_GE(pipe->ChildCount(), 2u);
        const Object& firework = *pipe->GetChild(1);
        // The object itself has to be switched off; a hidden parent would not satisfy this check.
        EXPECT_FALSE(firework.IsActiveSelf());
        EXPECT_NE(firework.GetComponent<ParticleSystem>(), nullptr);
        // Under the court's floor; whether the end shot sees them is the staging tests' business.
        Platform::Vec3 at = pipe->GetPosition();
        EXPECT_LT(std::abs(at.x), L::HalfWidth);
        EXPECT_GT(at.z, L::FarEndZ);
        EXPECT_LT(at.z, L::NearEndZ);
    }
}

TEST_F(GameSceneCourt, MakesTheAudioControllerARootWithItsSources) {
    Object* object = parts.audio.object;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetParent(), nullptr);
    auto* audio = object->GetComponent<AudioController>();
    ASSERT_NE(audio, nullptr);
    EXPECT_GE(audio->sfxSources.size(), 4u);
    // The set drops repeats, so equal sizes mean that no source is listed twice. A repeated one
    // would leave fewer voices than the list promises.
    std::set<AudioSource*> distinct(audio->sfxSources.begin(), audio->sfxSources.end());
    EXPECT_EQ(distinct.size(), audio->sfxSources.size());
    for (AudioSource* looping : {audio->musicSource, audio->crowdSource}) {
        ASSERT_NE(looping, nullptr);
        EXPECT_TRUE(looping->loop);
        // These two start by being enabled, so the scene needs no call to get music and crowd
        // noise going.
        EXPECT_TRUE(looping->playOnEnable);
        ASSERT_NE(looping->clip, nullptr);
        EXPECT_FALSE(looping->clip->IsEmpty());
        EXPECT_TRUE(looping->GetObject().IsChildOf(*object)) << "it stays across loads with its object";
    }
    // Guards against both sources being wired to the same clip, which the checks in the loop would
    // let through.
    EXPECT_NE(audio->musicSource->clip, audio->crowdSource->clip);
    for (const AudioClip* clip : {audio->buttonSfx, audio->popSfx, audio->racketHitSfx, audio->jumpSfx}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->IsEmpty());
    }
    EXPECT_FALSE(audio->explosionSfx.empty());
    EXPECT_FALSE(audio->femaleGruntSfx.empty());
}

// One row of the parameter table below; the test writes both values into the settings before it
// builds and expects them back from the controller.
struct SettingsCase {
    DataResetMode mode;
    int debugLevel;
};

// Has no constructor that builds, unlike GameSceneCourt, because the parameters must be in the
// settings before BuildScene is called.
class GameSceneSettingsCase : public ContentTest::GameSceneFixture,
                              public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(GameSceneSettingsCase, ReachTheGameController) {
    settings.resetMode = GetParam().mode;
    settings.debugLevel = GetParam().debugLevel;
    BuildScene();
    auto* controller = parts.gameController->GetComponent<GameController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->resetMode, GetParam().mode);
    EXPECT_EQ(controller->debugLevel, GetParam().debugLevel);
    EXPECT_TRUE(controller->gameHasSound);
    EXPECT_TRUE(controller->gameHasMusic);
    EXPECT_EQ(controller->currencySymbol, "$");
    EXPECT_EQ(controller->sceneToLoad, GameScene::Name);
    // Compares with the number of levels in the records and not with a fixed count, so adding a
    // level does not break this test.
    EXPECT_EQ(controller->levels.size(), settings.records->levels.size());
    EXPECT_EQ(GameController::Instance, controller);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameSceneSettingsCase,
                         ::testing::Values(SettingsCase{DataResetMode::None, 1},
                                           SettingsCase{DataResetMode::All, 1},
                                           SettingsCase{DataResetMode::AllButLevel, 4}));

TEST_F(GameSceneCourt, AReloadBuildsTheSameSceneAndKeepsOneAudioController) {
    // The builder assigns parts anew on each load, so after a reload parts refers to the new
    // objects and not to destroyed ones. It must be registered before LoadSceneNow asks for the
    // scene by name.
    engine.RegisterScene(GameScene::Name,
                         [this](Engine& built) { parts = GameScene::Build(built, settings); });
    // The count is taken after two frames here and after two frames in the loop, so both scenes
    // are measured at the same age.
    Frames(2);
    size_t objects = GetScene().ObjectCount();
    AudioController* first = AudioController::Instance;
    ASSERT_NE(first, nullptr);
    // Two rounds, because a leak that grows with each load and a singleton lost on the second load
    // would both pass a single reload.
    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_TRUE(engine.LoadSceneNow(GameScene::Name));
        Frames(2);
        EXPECT_EQ(GetScene().ObjectCount(), objects) << "reload " << reload;
        EXPECT_EQ(AudioController::Instance, first) << "the first one serves the whole run";
        // The pointer check above would not notice a second controller left beside the first, so
        // the root objects that carry one are counted.
        int controllers = 0;
        for (const Object* root : GetScene().Roots()) {
            controllers += root->GetComponent<AudioController>() != nullptr ? 1 : 0;
        }
        EXPECT_EQ(controllers, 1);
    }
}

} // namespace
