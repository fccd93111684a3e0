#include "platform/app/WindowedApp.h"

#include "platform/app/DemoScene.h"
#include "platform/app/FrameTimer.h"
#include "platform/app/HeapTuning.h"
#include "platform/app/Window.h"
#include "platform/app/WindowedLoop.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

#include <chrono>
#include <cstdio>

namespace Platform {

namespace {

constexpr float FixedFrameSeconds = 1.0f / 60.0f;

void Complain(const std::string& message) {
    std::fprintf(stderr, "fuse-rally: %s\n", message.c_str());
}

void LoadScene(Engine& engine, const WindowedApp::GameSetup& setup) {
    std::string scene = setup ? setup(engine) : std::string();
    if (scene.empty() || !engine.HasScene(scene)) {
        DemoScene::Register(engine);
        scene = DemoScene::Name;
    }
    engine.LoadSceneNow(scene);
}

} // namespace

int WindowedApp::Play(const PlayOptions& options, const GameSetup& setup, const Ready& ready) {
    HeapTuning::ForRendering();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.gles = options.gles;
    WindowOpenResult opened = Window::Open(windowOptions);
    if (!opened.window) {
        Complain(opened.message);
        return 2;
    }
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(opened.window->Dialect(), error);
    if (!renderer) {
        Complain(error);
        return 1;
    }
    if (std::string refused = ready ? ready() : std::string(); !refused.empty()) {
        Complain(refused);
        return 2;
    }
    Engine engine;
    WindowedLoop loop(engine, *opened.window, *renderer);
    loop.StartAudio();
    LoadScene(engine, setup);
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
    windowOptions.hidden = !options.timing;
    windowOptions.vsync = false;
    windowOptions.gamepads = false;
    WindowOpenResult opened = Window::Open(windowOptions);
    if (!opened.window) {
        Complain(opened.message);
        return 2;
    }
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(opened.window->Dialect(), error);
    if (!renderer) {
        Complain(error);
        return 1;
    }
    if (std::string refused = ready ? ready() : std::string(); !refused.empty()) {
        Complain(refused);
        return 2;
    }
    Engine engine;
    // The canvases take the picture's shape before the scene lays them out.
    int pixelsWide = options.width;
    int pixelsHigh = options.height;
    if (options.timing) {
        opened.window->DrawableSize(pixelsWide, pixelsHigh);
    }
    engine.System<UiSystem>().SetScreenSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    LoadScene(engine, options.demo ? GameSetup() : setup);

    if (options.timing) {
        FrameTimer timer(started);
        for (int frame = 0; frame < options.frames; ++frame) {
            timer.BeginFrame();
            engine.Step(FixedFrameSeconds);
            timer.MarkStepped();
            RenderTarget target;
            opened.window->DrawableSize(target.width, target.height);
            renderer->Render(engine, target);
            timer.MarkSubmitted();
            timer.CountWork(renderer->Stats().drawCalls, renderer->Stats().triangles);
            opened.window->Swap();
            renderer->LimitFramesInFlight();
            timer.EndFrame();
        }
        std::printf("%s\n", timer.ReportJson(opened.window->GlDescription()).c_str());
        return 0;
    }

    OffscreenTarget target;
    if (!target.Create(options.width, options.height, error)) {
        Complain(error);
        return 2;
    }
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.Step(FixedFrameSeconds);
        renderer->Render(engine, target.Target());
        renderer->LimitFramesInFlight();
    }
    if (!target.Read().WritePng(options.out, error)) {
        Complain(error); // a bad --out: the person's to fix, like any bad option
        return 2;
    }
    return 0;
}

} // namespace Platform
