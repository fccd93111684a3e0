#pragma once
// The steps every command takes to start the game, in the order that keeps a refused run from
// touching the disk: load and check the records, then open the save store. GameSession uses them for
// headless runs; Prepare hands a windowed command the function that fills its engine with the game,
// PrepareIcon the one that fills it with the icon character's stage.

#include "content/ContentRecords.h"
#include "tools/GameOptions.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Engine;
class ISaveStore;
class MaterialLibrary;
} // namespace Platform

namespace Project::Scripts {

class GameLaunch {
public:
    struct Records {
        std::shared_ptr<const ContentRecords> records;
        std::string error; // "FILE:LINE:COLUMN: message" when there are none
    };
    struct Store {
        std::unique_ptr<Platform::ISaveStore> store;
        std::string error; // one line when there is none
    };
    // Fills an engine with the game: registers the scene and answers its name to load.
    using Setup = std::function<std::string(Platform::Engine&)>;
    struct Prepared {
        Setup setup;
        std::string error;
    };

    // The records resolve their materials in `materials`, which must hold the named materials.
    [[nodiscard]] static Records LoadRecords(const Platform::MaterialLibrary& materials,
                                             const GameOptions& options);
    [[nodiscard]] static Store OpenStore(const GameOptions& options);
    // Checks the records and opens the store now; the setup loads the records again into the engine it is
    // given (materials belong to an engine) and keeps the store for as long as it lives.
    [[nodiscard]] static Prepared Prepare(const GameOptions& options);
    // The icon character's scene instead of the game: no records, no save store.
    [[nodiscard]] static Setup PrepareIcon(const GameOptions& options);
};

} // namespace Project::Scripts
