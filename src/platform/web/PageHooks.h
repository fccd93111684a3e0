#pragma once
// What the page and the game's loop tell each other, beyond SDL's events. The page calls in when it
// becomes hidden or visible again (visibilitychange: the phone's app going to the background) and
// reads the running game's snapshot, and where its named buttons are, through hooks the game
// installs; the loop tells the page of
// every presented frame (the first marks the start-up time) and of the game quitting. The exported
// functions are in PageHooks.cpp; the page's side is page.js.

#include <string>
#include <string_view>

namespace Platform {

class WindowedLoop;

class PageHooks {
public:
    using SnapshotWriter = std::string (*)();
    using Locator = std::string (*)(std::string_view name);

    static void Attach(WindowedLoop& loop);
    static void SetSnapshotWriter(SnapshotWriter writer, Locator locator);
    static void FramePresented();
    static void Quit();

    // For the exported functions.
    static void SetHidden(bool hidden);
    static const char* Snapshot();
    static const char* Locate(const char* name);
};

} // namespace Platform
