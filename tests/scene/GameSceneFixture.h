#pragma once
// The game scene built headless from the compiled-in records, on a save store in memory.

#include "assets/NamedMaterials.h"
#include "content/ContentLoader.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/SaveStore.h"
#include "scene/GameScene.h"
#include "support/EngineFixture.h"

#include <memory>

namespace ContentTest {

class GameSceneFixture : public Support::EngineFixture {
protected:
    GameSceneFixture() {
        auto& library = engine.System<Platform::MaterialLibrary>();
        Project::Scripts::NamedMaterials::Register(library);
        Project::Scripts::ContentLoader::Result loaded =
            Project::Scripts::ContentLoader::LoadEmbedded(library);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        settings.records =
            std::make_shared<const Project::Scripts::ContentRecords>(std::move(loaded.records));
        settings.saveStore = store.get();
    }
    ~GameSceneFixture() override {
        // The scene's controller holds the store.
        GetScene().Clear();
    }

    void BuildScene() { parts = Project::Scripts::GameScene::Build(engine, settings); }

    std::unique_ptr<Platform::SaveStore> store = Platform::SaveStore::OpenInMemory();
    Project::Scripts::GameSceneSettings settings;
    Project::Scripts::GameSceneParts parts;
};

} // namespace ContentTest
