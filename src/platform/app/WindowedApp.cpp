/*
 * Runs the engine in a GL window, either as a live loop or for a set number of fixed steps that
 * end in a PNG or a timing report. Both ways open the window and renderer through WindowedStart
 * first and return its status when it refuses, so no engine is made for a run that can't show
 * anything. The engine is declared after the start and is therefore destroyed before the renderer
 * and the window.
 */
#include "platform/app/WindowedApp.h"

#include "platform/app/FrameTimer.h"
#include "platform/app/HeapTuning.h"
#include "platform/app/WindowedLoop.h"
#include "platform/app/WindowedStart.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/UiSystem.h"

#include <chrono>
#include <cstdio>

namespace Platform {

namespace {

// Game time per step, however long the step really took: 60 frames are one second of play, so the
// picture depends on the frame count and not on the machine's speed.
constexpr float FixedFrameSeconds = 1.0f / 60.0f;

} // namespace

int WindowedApp::Play(const PlayOptions& options, const GameSetup& setup, const Ready& ready) {
    HeapTuning::ForRendering();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.gles = options.gles;
    WindowedStart start = WindowedStart::Open(windowOptions, ready);
    if (!start.Ready()) {
        return start.status;
    }
    Engine engine;
    // Keeps references to all three, so it is declared last and goes first.
    WindowedLoop loop(engine, *start.window, *start.renderer);
    loop.StartAudio();
    WindowedStart::LoadScene(engine, setup);
    loop.Run();
    return 0;
}

int WindowedApp::Screenshot(const ScreenshotOptions& options, const GameSetup& setup, const Ready& ready) {
    auto started = std::chrono::steady_clock::now();
    HeapTuning::ForRendering();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.gles = options.gles;
    // Timing presents to the window, so that has to be visible; a picture is drawn offscreen and
    // needs only the context.
    windowOptions.hidden = !options.timing;
    windowOptions.vsync = false;
    windowOptions.gamepads = false;
    WindowedStart start = WindowedStart::Open(windowOptions, ready);
    if (!start.Ready()) {
        return start.status;
    }
    Engine engine;
    // The canvases take the picture's shape before the scene lays them out.
    int pixelsWide = options.width;
    int pixelsHigh = options.height;
    // Timing draws to the window itself, whose drawable can exceed the points asked for: 540
    // points are 1080 pixels at a scale of 2.
    if (options.timing) {
        start.window->DrawableSize(pixelsWide, pixelsHigh);
    }
    engine.System<UiSystem>().SetScreenSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    // An empty setup makes LoadScene fall back on the demo scene.
    WindowedStart::LoadScene(engine, options.demo ? GameSetup() : setup);

    if (options.timing) {
        FrameTimer timer(started);
        for (int frame = 0; frame < options.frames; ++frame) {
            timer.BeginFrame();
            engine.Step(FixedFrameSeconds);
            timer.MarkStepped();
            RenderTarget target;
            start.window->DrawableSize(target.width, target.height);
            start.renderer->Render(engine, target);
            timer.MarkSubmitted();
            timer.CountWork(start.renderer->Stats().drawCalls, start.renderer->Stats().triangles);
            start.window->Swap();
            start.renderer->LimitFramesInFlight();
            timer.EndFrame();
        }
        std::printf("%s\n", timer.ReportJson(start.window->GlDescription()).c_str());
        return 0;
    }

    OffscreenTarget target;
    std::string error;
    if (!target.Create(options.width, options.height, error)) {
        WindowedStart::Complain(error);
        return 2;
    }
    // Each frame draws into the same target, so the read below finds the last one.
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.Step(FixedFrameSeconds);
        start.renderer->Render(engine, target.Target());
        start.renderer->LimitFramesInFlight();
    }
    if (!target.Read().WritePng(options.out, error)) {
        WindowedStart::Complain(error); // a bad --out: the person's to fix, like any bad option
        return 2;
    }
    return 0;
}

} // namespace Platform
