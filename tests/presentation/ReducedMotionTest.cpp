// Reduced motion on the game scene: the knock-out's swoop and the strike's view pulse become a
// gentle move, while the slow motion keeps its time scale and fixed step frame by frame.

#include "characters/CharacterHelpers.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"
#include "presentation/CameraController.h"
#include "scene/GameSceneFixture.h"

#include <algorithm>
#include <vector>

namespace {

using Platform::Vec3;
using Project::Scripts::CameraController;
using Project::Scripts::GameController;
using Project::Scripts::MoreSettings;

class ReducedMotion : public ContentTest::GameSceneFixture {
protected:
    ReducedMotion() {
        BuildScene();
        Seconds(1.0); // past the level's set-up
        controller = parts.gameController->GetComponent<GameController>();
    }

    struct Frame {
        float timeScale;
        float fixedDeltaTime;
        Vec3 position;
    };

    // Every frame of a swoop onto the opponent, from the playing pose, until the camera follows again.
    std::vector<Frame> Swoop(bool reduced) {
        MoreSettings more;
        more.reducedMotion = reduced;
        controller->SetMoreSettings(more);
        parts.arena.cameraController->ResetCamera();
        parts.arena.cameraController->SlowMoExplosion(false, {1.0f, 0.0f, -2.0f});
        std::vector<Frame> frames;
        for (int i = 0; i < 180; ++i) {
            Frames(1);
            frames.push_back({engine.time.timeScale, engine.time.fixedDeltaTime,
                              parts.arena.camera->GetObject().GetPosition()});
        }
        return frames;
    }

    // The deepest the strike's view pulse goes below its resting field of view.
    float PulseDepth(bool reduced) {
        MoreSettings more;
        more.reducedMotion = reduced;
        controller->SetMoreSettings(more);
        Project::Scripts::PulseFieldOfView(engine, 82.0f);
        const float rest = parts.arena.camera->fieldOfView;
        float lowest = rest;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            lowest = std::min(lowest, parts.arena.camera->fieldOfView);
        }
        EXPECT_FLOAT_EQ(parts.arena.camera->fieldOfView, rest) << "the pulse comes back";
        return rest - lowest;
    }

    static float LowestHeight(const std::vector<Frame>& frames) {
        float lowest = CameraController::PlayingPosition.y;
        for (const Frame& frame : frames) {
            lowest = std::min(lowest, frame.position.y);
        }
        return lowest;
    }

    GameController* controller = nullptr;
};

TEST_F(ReducedMotion, TheSwoopIsGentleButTheSlowMotionKeepsItsEveryStep) {
    const std::vector<Frame> full = Swoop(false);
    const std::vector<Frame> gentle = Swoop(true);
    ASSERT_EQ(full.size(), gentle.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(full[i].timeScale, gentle[i].timeScale);
        ASSERT_EQ(full[i].fixedDeltaTime, gentle[i].fixedDeltaTime);
    }
    EXPECT_LT(full.front().timeScale, 1.0f) << "the slow motion ran";
    EXPECT_EQ(full.back().timeScale, 1.0f) << "and ended";

    // The full swoop dives several metres; the gentle one keeps near the playing height.
    const float drop = CameraController::PlayingPosition.y - LowestHeight(full);
    const float gentleDrop = CameraController::PlayingPosition.y - LowestHeight(gentle);
    EXPECT_GT(drop, 3.0f);
    EXPECT_LT(gentleDrop, drop * 0.3f);
    EXPECT_GT(gentleDrop, 0.0f) << "still a move, not a cut";
}

TEST_F(ReducedMotion, TheStrikesViewPulseIsShallower) {
    const float full = PulseDepth(false);
    const float gentle = PulseDepth(true);
    EXPECT_NEAR(full, 5.0f, 0.01f);
    EXPECT_NEAR(gentle, full * 0.25f, 0.01f);
}

} // namespace
