#pragma once
// The steps every command takes to start the game, in the order that keeps a refused run from
// touching the disk: load and check the records, then open the save store. GameSession uses them for
// headless runs; Prepare hands a windowed command what opens the store once the display has answered
// and the function that fills its engine with the game, PrepareIcon the one that fills it with the
// icon character's stage.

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
        std::string error; // one line when there is none, without the command's name
    };
    // Fills an engine with the game: registers the scene and answers its name to load.
    using Setup = std::function<std::string(Platform::Engine&)>;
    // Opens the save store: an empty answer, or the one line that refuses the run.
    using Open = std::function<std::string()>;
    struct Prepared {
        Open open;   // first, once nothing else can refuse the run
        Setup setup; // then, with the store open
        std::string error;
    };

    // The records resolve their materials in `materials`, which must hold the named materials.
    [[nodiscard]] static Records LoadRecords(const Platform::MaterialLibrary& materials,
                                             const GameOptions& options);
    [[nodiscard]] static Store OpenStore(const GameOptions& options);
    // Checks the records now; `open` opens the store later, and the setup loads the records again into
    // the engine it is given (materials belong to an engine) and keeps the store for as long as it lives.
    [[nodiscard]] static Prepared Prepare(const GameOptions& options);
    // The icon character's scene instead of the game: no records, no save store.
    [[nodiscard]] static Setup PrepareIcon(const GameOptions& options);
};

} // namespace Project::Scripts
