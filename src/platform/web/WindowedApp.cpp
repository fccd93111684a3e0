// The windowed commands in the browser. `play` hands the loop to the page's animation frames and
// returns: the browser calls one frame at a time from then on, so what the frames use (the window,
// the engine, the loop, and the game's setup with the save store it holds) is made once on the heap
// and lives as long as the page. There is no offscreen picture to write, so `screenshot` says so.

#include "platform/app/WindowedApp.h"

#include "platform/app/WindowedLoop.h"
#include "platform/app/WindowedStart.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/web/PageHooks.h"

#include <emscripten.h>

namespace Platform {

namespace {

// Outlives main; the page's end frees it.
struct Page {
    WindowedApp::GameSetup setup;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    Engine engine;
    std::unique_ptr<WindowedLoop> loop;
};

void Frame(void* page) {
    if (!static_cast<Page*>(page)->loop->RunFrame()) {
        emscripten_cancel_main_loop();
        PageHooks::Quit();
        return;
    }
    PageHooks::FramePresented();
}

} // namespace

int WindowedApp::Play(const PlayOptions& options, const GameSetup& setup, const Ready& ready) {
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.gles = true;
    WindowedStart start = WindowedStart::Open(windowOptions, ready);
    if (!start.Ready()) {
        return start.status;
    }
    auto* page = new Page();
    page->setup = setup;
    page->window = std::move(start.window);
    page->renderer = std::move(start.renderer);
    page->loop = std::make_unique<WindowedLoop>(page->engine, *page->window, *page->renderer);
    page->loop->SetHostPaced(true);
    // Web Audio starts suspended; the browser lets it sound from the first touch or key on.
    page->loop->StartAudio();
    WindowedStart::LoadScene(page->engine, page->setup);
    PageHooks::Attach(*page->loop);
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}

int WindowedApp::Screenshot(const ScreenshotOptions&, const GameSetup&, const Ready&) {
    WindowedStart::Complain("screenshot is a desktop command; the browser build plays only");
    return 2;
}

} // namespace Platform
