// The bomb in the game's own scene: its physical set-up makes a served bomb skim and bounce down the
// court and reach the other side in about a second, always inside the court volume.

#include "ball/Ball.h"
#include "ball/Indicator.h"
#include "content/GameLayers.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "scene/GameSceneFixture.h"
#include "scene/PoolItems.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

namespace {

using Platform::Vec3;
using Project::Scripts::Ball;
using Project::Scripts::GameLayers;
using Project::Scripts::Indicator;

class BallScene : public ContentTest::GameSceneFixture {
protected:
    BallScene() {
        // A level after the tutorial, past the set-up's quarter-second calls: the crowd's clean-up
        // among them returns every object of the "Generic" pool, a bomb spawned before it too.
        settings.resetMode = Project::Scripts::DataResetMode::AllButLevel;
        settings.debugLevel = 2;
        BuildScene();
        Seconds(0.3);
    }
};

TEST_F(BallScene, AServedBombSkimsAndBouncesToTheOtherSideInAboutASecond) {
    Platform::Object* object = engine.Pools()
                                   .Get(Project::Scripts::PoolItems::Generic)
                                   .Spawn("Ball", {0.0f, 1.0f, 8.0f}, Platform::QuatIdentity());
    ASSERT_NE(object, nullptr);
    Ball* ball = object->GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    Platform::Collider& court = *parts.court.courtCollider;
    ball->Spawned(false);
    ball->InitForce(&court, true);
    Seconds(0.25);
    ball->RacketHit(true);

    const float startZ = object->GetPosition().z;
    constexpr float OpponentZ = -0.1f;
    int frames = 0;
    int bounces = 0;
    float lastVy = 0.0f;
    while (object->GetPosition().z > OpponentZ && frames < 240) {
        Frames(1);
        ++frames;
        const float vy = object->GetComponent<Platform::RigidBody>()->GetVelocity().y;
        bounces += lastVy < 0.0f && vy > 0.0f ? 1 : 0;
        lastVy = vy;
        if (frames > 30) { // the court constraint holds from 0.4 s after the serve
            const Vec3 at = object->GetPosition();
            EXPECT_LT(glm::length(court.ClosestPoint(at) - at), 1e-3f) << "frame " << frames;
        }
        EXPECT_LT(object->GetPosition().y, 3.0f) << "it skims, it does not lob";
    }
    const float seconds = static_cast<float>(frames) / 60.0f;
    EXPECT_GT(startZ - OpponentZ, 6.0f);
    EXPECT_GE(seconds, 0.8f);
    EXPECT_LE(seconds, 1.6f);
    EXPECT_GE(bounces, 1);
}

// A lit fuse reads from the playing camera even at the far end of the court: its flame, seen there,
// is several pixels across on the smallest screen the game is drawn on (540 x 960).
TEST_F(BallScene, TheFuseFlameIsSeenLitAtTheFarEndOfTheCourt) {
    Platform::Object* object = engine.Pools()
                                   .Get(Project::Scripts::PoolItems::Generic)
                                   .Spawn("Ball", {0.0f, 1.0f, -2.5f}, Platform::QuatIdentity());
    ASSERT_NE(object, nullptr);
    object->GetComponent<Platform::RigidBody>()->SetKinematic(true); // hanging where it is seen
    Frames(30);

    Platform::Camera& camera = *parts.arena.camera;
    const float aspect = Platform::Canvas::ReferenceWidth / Platform::Canvas::ReferenceHeight;
    const Vec3 right = camera.GetObject().TransformDirection({1.0f, 0.0f, 0.0f});
    constexpr float SmallScreenWidth = 540.0f; // pixels
    std::vector<Platform::ParticleSystem*> systems;
    object->GetComponentsInChildren<Platform::ParticleSystem>(systems, true);
    float widest = 0.0f; // of the warm particles, fire and sparks; the smoke is grey
    for (Platform::ParticleSystem* system : systems) {
        Platform::Mat4 toWorld = system->SimulationToWorld();
        for (size_t i = 0; i < system->ParticleCount(); ++i) {
            Platform::Vec4 colour = system->Colors()[i];
            if (colour.r < colour.b + 0.5f || colour.a < 0.5f) {
                continue;
            }
            Vec3 at = Vec3(toWorld * Platform::Vec4(system->Positions()[i], 1.0f));
            Vec3 half = right * (system->Sizes()[i] * 0.5f);
            float across =
                (camera.WorldToViewport(at + half, aspect).x - camera.WorldToViewport(at - half, aspect).x) *
                SmallScreenWidth;
            widest = std::max(widest, across);
        }
    }
    EXPECT_GE(widest, 8.0f) << "pixels across";
}

TEST_F(BallScene, EachCharacterCarriesItsIndicator) {
    auto* playerIndicator = parts.player.indicator->GetComponent<Indicator>();
    auto* opponentIndicator = parts.opponent.indicator->GetComponent<Indicator>();
    ASSERT_NE(playerIndicator, nullptr);
    ASSERT_NE(opponentIndicator, nullptr);
    EXPECT_NE(playerIndicator->_player, nullptr);
    EXPECT_EQ(playerIndicator->_opponent, nullptr);
    EXPECT_EQ(opponentIndicator->_player, nullptr);
    EXPECT_NE(opponentIndicator->_opponent, nullptr);
    EXPECT_EQ(playerIndicator->raycastMask, GameLayers::IndicatorRaycastMask);
    EXPECT_EQ(opponentIndicator->raycastMask, GameLayers::IndicatorRaycastMask);
}

} // namespace
