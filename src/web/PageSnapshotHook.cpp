// The browser build's test hooks: the page's Module.snapshot() reads the game's snapshot, the same
// JSON line `script`'s dump prints, and Module.locate(name) where a named button is. They read and
// change nothing.

#include "platform/web/PageHooks.h"
#include "tools/PageSnapshot.h"

namespace {
[[maybe_unused]] const bool Installed =
    (Platform::PageHooks::SetSnapshotWriter(
         [] { return Project::Scripts::PageSnapshot::Write(); },
         [](std::string_view name) { return Project::Scripts::PageSnapshot::Locate(name); }),
     true);
} // namespace
