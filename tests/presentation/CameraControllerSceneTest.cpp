// The camera director in the built game scene: on the main camera, told about both characters and
// the game controller, and finding the player's head for the shot of a knock-out.

#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"
#include "presentation/CameraController.h"
#include "scene/GameSceneFixture.h"
#include "support/VectorExpect.h"

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::CameraController;

class CameraControllerScene : public ContentTest::GameSceneFixture {
protected:
    CameraControllerScene() {
        BuildScene();
        Seconds(1.0); // past the level's set-up
    }

    CameraController& Director() { return *parts.arena.cameraController; }
    Object& CameraObject() { return parts.arena.camera->GetObject(); }
};

TEST_F(CameraControllerScene, SitsOnTheMainCameraWiredToBothCharactersAndTheGameController) {
    ASSERT_NE(parts.arena.cameraController, nullptr);
    EXPECT_EQ(&CameraObject(), &Director().GetObject());
    EXPECT_EQ(Platform::Camera::Main(engine), parts.arena.camera);
    EXPECT_EQ(Director().player, parts.player.character);
    EXPECT_EQ(Director().opponent, parts.opponent.character);
    EXPECT_GT(Director().smoothness, 0.0f);
    EXPECT_EQ(parts.gameController->GetComponent<Project::Scripts::GameController>()->theCameraController,
              &Director());
    // The level's set-up has left it following from the playing pose.
    EXPECT_TRUE(Director().Following());
    Support::ExpectNear(CameraObject().GetPosition(), CameraController::PlayingPosition, 1e-3f);
}

TEST_F(CameraControllerScene, KnockOutShotLooksDownOnThePlayersHead) {
    ASSERT_NE(parts.player.rig.head, nullptr);
    Vec3 head = parts.player.rig.head->GetPosition();
    Director().OverAnim(true);
    Seconds(0.6);
    Support::ExpectNear(CameraObject().GetPosition(), {head.x, head.y + 3.0f, head.z - 0.2f}, 1e-3f);
}

} // namespace
