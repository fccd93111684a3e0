/*
 * Prepares a windowed start in two stages and supplies the loading steps that headless runs share.
 * Prepare first tries the records against a throwaway engine, then returns two functions tied
 * together by a shared store: one opens it, the other fills the real engine and names the scene to
 * load. Failures travel as text in the result, or as an empty scene name once the setup is
 * running.
 */
#include "tools/GameLaunch.h"

#include "assets/NamedMaterials.h"
#include "content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/SaveStore.h"
#include "scene/GameScene.h"
#include "scene/IconScene.h"
#include "tools/PageSnapshot.h"

namespace Project::Scripts {

GameLaunch::Records GameLaunch::LoadRecords(const Platform::MaterialLibrary& materials,
                                            const GameOptions& options) {
    ContentLoader::Result content =
        options.content.empty()
            ? ContentLoader::LoadEmbedded(materials)
            : ContentLoader::LoadDirectory(std::filesystem::path(options.content), materials);
    if (!content.ok) {
        return {nullptr, content.error};
    }
    return {std::make_shared<const ContentRecords>(std::move(content.records)), {}};
}

GameLaunch::Store GameLaunch::OpenStore(const GameOptions& options) {
    // The path is settled first, so a run with no usable location stops before anything is opened.
    GameOptions::SavePath savePath = options.ResolveSavePath();
    if (!savePath.error.empty()) {
        return {nullptr, savePath.error};
    }
    std::string error;
    std::unique_ptr<Platform::SaveStore> store = Platform::SaveStore::Open(savePath.path, &error);
    if (!store) {
        return {nullptr, "cannot use the save store " +
                             Platform::SafeText::Of(savePath.path.string(), Platform::SafeText::PathLimit) +
                             ": " + error};
    }
    return {std::move(store), {}};
}

GameLaunch::Prepared GameLaunch::Prepare(const GameOptions& options) {
    {
        // Lives only for this block. The records checked here are dropped with it, because their
        // materials belong to this engine and not to the one the game will use.
        Platform::Engine scratch;
        auto& materials = scratch.System<Platform::MaterialLibrary>();
        NamedMaterials::Register(materials);
        Records checked = LoadRecords(materials, options);
        if (!checked.records) {
            // Both functions are left empty here, and calling an empty std::function throws, so
            // the caller must look at the error first.
            return {{}, {}, checked.error};
        }
    }
    // Filled by `open`; the engine's scene holds it from the setup on.
    auto store = std::make_shared<std::shared_ptr<Platform::ISaveStore>>();
    // Both lambdas copy the outer pointer and so share one inner slot: what this one stores, the
    // setup sees later. The options are copied as well, so the caller's may go away.
    Open open = [store, options]() -> std::string {
        Store opened = OpenStore(options);
        *store = std::move(opened.store);
        return opened.error;
    };
    Setup setup = [store, options](Platform::Engine& engine) -> std::string {
        if (!*store) {
            Platform::Log::Error("the save store was not opened before the game");
            return {};
        }
        auto& materials = engine.System<Platform::MaterialLibrary>();
        NamedMaterials::Register(materials);
        Records records = LoadRecords(materials, options);
        if (!records.records) {
            Platform::Log::Error(records.error); // checked before; only a file changed since could fail
            return {};
        }
        // Seeded before the scene is registered, so that whatever the game draws while building
        // already comes from the chosen seed.
        if (options.seed) {
            engine.random.Seed(*options.seed);
        }
        GameSceneSettings settings;
        settings.records = std::move(records.records);
        // A bare pointer: the slot captured by these functions owns the store, so one of them must
        // stay alive while the scene uses it.
        settings.saveStore = store->get();
        settings.resetMode = options.resetMode;
        settings.debugLevel = options.debugLevel;
        // Holds the engine by reference, so the callback must not outlive it.
        settings.onBuilt = [&engine](const GameSceneParts& parts) {
            PageSnapshot::Built(engine, parts);
        };
        GameScene::Register(engine, std::move(settings));
        return GameScene::Name;
    };
    return {std::move(open), std::move(setup), {}};
}

GameLaunch::Setup GameLaunch::PrepareIcon(const GameOptions& options) {
    return [options](Platform::Engine& engine) -> std::string {
        if (options.seed) {
            engine.random.Seed(*options.seed);
        }
        IconScene::Register(engine);
        return IconScene::Name;
    };
}

} // namespace Project::Scripts
