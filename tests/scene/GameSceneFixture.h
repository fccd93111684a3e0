#pragma once
// The game scene as SceneFixture builds it, playing the compiled-in levels as they are.

#include "support/SceneFixture.h"

namespace ContentTest {

class GameSceneFixture : public Support::SceneFixture {
protected:
    GameSceneFixture() { levels = records.levels; }

    void BuildScene() { StartGame(); }
};

} // namespace ContentTest
