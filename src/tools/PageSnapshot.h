#pragma once
// Where the windowed game's scene is, so that a host page can read the snapshot (the one `script`
// prints) of the game it runs and find its buttons: the browser build's read-only test hook. Each
// build of the game scene tells it; the desktop keeps the note and never reads it.

#include <string>
#include <string_view>

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct GameSceneParts;

class PageSnapshot {
public:
    static void Built(Platform::Engine& engine, const GameSceneParts& parts);
    // The snapshot as one JSON line; "null" before the game scene has been built.
    static std::string Write();
    // Where a finger would touch the named UI object (its centre, as `script`'s tap finds it), as
    // {"x":..,"y":..} in the drawable's pixels from its top-left corner; "null" when there is no
    // active object of that name on the game's canvas.
    static std::string Locate(std::string_view name);
};

} // namespace Project::Scripts
