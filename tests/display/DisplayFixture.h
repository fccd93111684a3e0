#pragma once
// What the display tests share: a hidden window with its GL context (desktop or ES), the renderer,
// an engine running the demo scene, and ways to find a world or canvas point in the rendered
// picture and to judge the colours found there.

#include "platform/app/DemoScene.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Support {

struct PixelPoint {
    int x = 0; // image pixels, top-left origin
    int y = 0;
};

class DisplayFixture {
public:
    // Opens the window and the renderer; an empty answer means ready, otherwise why not.
    std::string Open(Platform::GlslDialect dialect, int width = 540, int height = 960) {
        Platform::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        options.gamepads = false;
        options.gles = dialect == Platform::GlslDialect::Es300;
        Platform::WindowOpenResult opened = Platform::Window::Open(options);
        if (!opened.window) {
            return opened.message;
        }
        window = std::move(opened.window);
        std::string error;
        renderer = Platform::Renderer::Create(window->Dialect(), error);
        return renderer ? std::string() : error;
    }

    void LoadDemo() {
        Platform::DemoScene::Register(engine);
        engine.LoadSceneNow(Platform::DemoScene::Name);
    }

    // The scene's main camera, placed and turned, in front of a dark grey background.
    void AddMainCamera(Platform::Vec3 position, Platform::Vec3 eulerAngles) {
        Platform::Object& eye = engine.GetScene().CreateObject("camera");
        eye.tag = Platform::GraphicsWorld::MainCameraTag;
        eye.SetLocalPosition(position);
        eye.SetLocalEulerAngles(eulerAngles);
        eye.AddComponent<Platform::Camera>().backgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
        }
    }

    // As a window of that size would: the canvases take its shape first.
    Platform::PixelImage Render(int width, int height) {
        engine.System<Platform::UiSystem>().SetScreenSize(static_cast<float>(width),
                                                          static_cast<float>(height));
        Platform::OffscreenTarget target;
        std::string error;
        EXPECT_TRUE(target.Create(width, height, error)) << error;
        renderer->Render(engine, target.Target());
        return target.Read();
    }

    // The whole image: the picture fills it.
    static Platform::PixelRect Picture(const Platform::PixelImage& image) {
        return {0, 0, image.Width(), image.Height()};
    }

    // Where a world point lands in the image.
    PixelPoint WorldToPixel(const Platform::PixelImage& image, Platform::Vec3 world) {
        Platform::PixelRect picture = Picture(image);
        Platform::Camera* camera = Platform::Camera::Main(engine);
        Platform::Vec3 at = camera->WorldToViewport(world, static_cast<float>(picture.width) /
                                                               static_cast<float>(picture.height));
        return FromPicture(image, picture, {at.x, at.y});
    }

    // Where a canvas point (centre origin, y up, the canvas as large as the last Render made it) lands
    // in the image.
    PixelPoint CanvasToPixel(const Platform::PixelImage& image, Platform::Vec2 canvas) {
        Platform::Vec2 size = engine.System<Platform::UiSystem>().CanvasSize();
        return FromPicture(image, Picture(image), canvas / size + 0.5f);
    }

    static PixelPoint FromPicture(const Platform::PixelImage& image, const Platform::PixelRect& picture,
                                  Platform::Vec2 fraction) {
        int x = picture.x + static_cast<int>(fraction.x * static_cast<float>(picture.width));
        int fromBottom = picture.y + static_cast<int>(fraction.y * static_cast<float>(picture.height));
        return {x, image.Height() - 1 - fromBottom};
    }

    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Renderer> renderer;
    // Gone in reverse order: the engine (no GL in it), the renderer while its context lives, the window.
    Platform::Engine engine;
};

// Colour judgements, loose enough for lighting and strict enough to tell the demo's colours apart.
inline bool IsPlayerCourt(Platform::Pixel p) {
    return p.r > p.g + 50 && p.r > p.b + 50;
}
inline bool IsOpponentCourt(Platform::Pixel p) {
    return p.b > p.r + 60 && p.b > p.g + 20;
}
inline bool IsMint(Platform::Pixel p) {
    return p.g > p.r + 50 && p.b > p.r + 20 && p.g + 12 >= p.b;
}
inline bool IsNearWhite(Platform::Pixel p) {
    return p.r > 215 && p.g > 215 && p.b > 215;
}
inline bool IsBlack(Platform::Pixel p) {
    return p.r == 0 && p.g == 0 && p.b == 0;
}
inline int Luminance(Platform::Pixel p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

inline const char* DialectName(Platform::GlslDialect dialect) {
    return dialect == Platform::GlslDialect::Es300 ? "Es300" : "Core330";
}

} // namespace Support
