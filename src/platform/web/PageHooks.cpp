#include "platform/web/PageHooks.h"

#include "platform/app/WindowedLoop.h"

#include <emscripten.h>

namespace Platform {

namespace {

WindowedLoop* Loop = nullptr;
PageHooks::SnapshotWriter Writer = nullptr;
PageHooks::Locator Finder = nullptr;
std::string Answer; // what the last call handed the page
bool FirstFrameTold = false;

EM_JS(void, TellFirstFrame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});
EM_JS(void, TellQuit, (), {
    if (Module.onQuit) {
        Module.onQuit();
    }
});

} // namespace

void PageHooks::Attach(WindowedLoop& loop) {
    Loop = &loop;
}

void PageHooks::SetSnapshotWriter(SnapshotWriter writer, Locator locator) {
    Writer = writer;
    Finder = locator;
}

void PageHooks::FramePresented() {
    if (!FirstFrameTold) {
        FirstFrameTold = true;
        TellFirstFrame();
    }
}

void PageHooks::Quit() {
    Loop = nullptr;
    TellQuit();
}

void PageHooks::SetHidden(bool hidden) {
    if (Loop != nullptr) {
        Loop->Suspend(hidden);
    }
}

const char* PageHooks::Snapshot() {
    Answer = Writer != nullptr ? Writer() : std::string("null");
    return Answer.c_str();
}

const char* PageHooks::Locate(const char* name) {
    Answer = Finder != nullptr && name != nullptr ? Finder(name) : std::string("null");
    return Answer.c_str();
}

} // namespace Platform

// Called by page.js; named in the link's EXPORTED_FUNCTIONS.
extern "C" {

// The page became hidden (1) or visible again (0): the application's pause, saving as it goes.
EMSCRIPTEN_KEEPALIVE void fuse_page_hidden(int hidden) {
    Platform::PageHooks::SetHidden(hidden != 0);
}

// The running game's snapshot as one JSON line, valid until the next call. Reads only.
EMSCRIPTEN_KEEPALIVE const char* fuse_snapshot() {
    return Platform::PageHooks::Snapshot();
}

// Where the named UI object is, in drawable pixels, as JSON; valid until the next call. Reads only.
EMSCRIPTEN_KEEPALIVE const char* fuse_locate(const char* name) {
    return Platform::PageHooks::Locate(name);
}
}
