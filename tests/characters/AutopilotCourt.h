#pragma once
// The game's own scene on a fresh engine of its own, seeded, with the level and difficulty written
// into its store first, and the autopilot ready: several can be made one after another in a test.

#include "assets/NamedMaterials.h"
#include "ball/Ball.h"
#include "characters/Autopilot.h"
#include "content/ContentLoader.h"
#include "content/CourtLayout.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/SaveStore.h"
#include "scene/GameScene.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace AutopilotTest {

struct AutopilotCourt {
    // `level` is 0-based; the first level is the drag tutorial.
    AutopilotCourt(uint64_t seed, int level, int difficulty) {
        auto& library = engine.System<Platform::MaterialLibrary>();
        Project::Scripts::NamedMaterials::Register(library);
        Project::Scripts::ContentLoader::Result loaded =
            Project::Scripts::ContentLoader::LoadEmbedded(library);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        store->SaveInt(Project::Scripts::Constants::Level, level);
        store->SaveInt(Project::Scripts::Constants::Difficulty, difficulty);
        Project::Scripts::GameSceneSettings settings;
        settings.records =
            std::make_shared<const Project::Scripts::ContentRecords>(std::move(loaded.records));
        settings.saveStore = store.get();
        engine.random.Seed(seed);
        parts = Project::Scripts::GameScene::Build(engine, settings);
    }
    ~AutopilotCourt() {
        // The scene's controller holds the store.
        engine.GetScene().Clear();
    }
    AutopilotCourt(const AutopilotCourt&) = delete;
    AutopilotCourt& operator=(const AutopilotCourt&) = delete;

    Project::Scripts::Autopilot& Pilot() { return engine.System<Project::Scripts::Autopilot>(); }
    Project::Scripts::GameController& Controller() {
        return *Project::Scripts::GameController::Instance.In(engine);
    }
    Project::Scripts::Referee::State Score() { return Controller().referee->GetState(); }

    enum class Side { None, Player, Opponent };

    // One frame; the side whose racket struck the bomb in it, if one did. Told from the bomb alone:
    // the serve's strike starts its flight, a swing's strike ends the slow-down the swing began.
    Side StrikingFrame() {
        loop.RunFrames(1);
        const Project::Scripts::Ball* ball = Controller().GetState().theBall;
        if (ball == nullptr || !ball->GetObject().IsActiveInHierarchy()) {
            _ball = nullptr;
            return Side::None;
        }
        const Project::Scripts::Ball::State now = ball->GetState();
        const bool struck = ball == _ball && ((now.firstServeForceAdded && !_was.firstServeForceAdded) ||
                                              (!now.slowedDown && _was.slowedDown));
        _ball = ball;
        _was = now;
        if (!struck) {
            return Side::None;
        }
        return ball->GetObject().GetPosition().z > Project::Scripts::CourtLayout::MidZ ? Side::Player
                                                                                       : Side::Opponent;
    }

    // Frames until `done` holds, at most `seconds` of game time; whether it came.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = engine.time.time + seconds;
        while (!done()) {
            if (engine.time.time >= end) {
                return false;
            }
            loop.RunFrames(1);
        }
        return true;
    }

    Platform::Engine engine;
    Platform::HeadlessLoop loop{engine};
    std::unique_ptr<Platform::SaveStore> store = Platform::SaveStore::OpenInMemory();
    Project::Scripts::GameSceneParts parts;

private:
    const Project::Scripts::Ball* _ball = nullptr;
    Project::Scripts::Ball::State _was{};
};

} // namespace AutopilotTest
