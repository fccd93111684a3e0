/*
 * Checks how a canvas maps screen pixels to its own 1080 x 1920 units: the fitted viewport, its
 * scale factor and the conversions both ways. The fixture supplies the canvas and the engine.
 * Sizes are set either on the canvas directly or through the UiSystem, which passes them on.
 */
#include "UiFixture.h"
#include "platform/ui/UiSystem.h"
#include "support/VectorExpect.h"

#include <cmath>

using namespace Platform;

namespace {

class UiCanvas : public Support::UiFixture {};

using Support::ExpectNear;

TEST_F(UiCanvas, FitsThePortraitReferenceIntoAnyWindowWithoutStretching) {
    const Vec2 screens[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {1080, 2400}, {800, 800}, {333, 1000}};
    for (Vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        // For 1920 x 1080 the height limits the scale to 1080 / 1920 = 0.5625, so the viewport is
        // 607.5 wide with 656.25 left free on either side.
        canvas.SetScreenSize(screen.x, screen.y);
        Rect viewport = canvas.GetViewport();
        Vec2 size = viewport.Size();

        // Same aspect as the reference, as large as fits, touching two opposite edges, centred.
        EXPECT_NEAR(size.x / size.y, 1080.0f / 1920.0f, 1e-4f);
        EXPECT_LE(size.x, screen.x + 1e-3f);
        EXPECT_LE(size.y, screen.y + 1e-3f);
        EXPECT_TRUE(std::abs(size.x - screen.x) < 1e-3f || std::abs(size.y - screen.y) < 1e-3f);
        ExpectNear(viewport.min, screen - viewport.max);
        EXPECT_NEAR(canvas.GetScaleFactor(), size.x / 1080.0f, 1e-5f);

        // The viewport's corners are the canvas's corners; the screen's centre is the canvas origin.
        ExpectNear(canvas.ScreenToCanvas(viewport.min), {-540, 960});
        ExpectNear(canvas.ScreenToCanvas(viewport.max), {540, -960});
        ExpectNear(canvas.ScreenToCanvas(screen * 0.5f), {0, 0});
        ExpectNear(canvas.CanvasToScreen(canvas.ScreenToCanvas({17, 29})), {17, 29});
    }
}

TEST_F(UiCanvas, KeepsItsScaleThroughAMinimisedWindow) {
    canvas.SetScreenSize(540, 960);
    // A zero size must not replace the scale, so the 540 x 960 mapping stays in force and (270,
    // 480) is still its centre.
    canvas.SetScreenSize(0, 0);
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 0.5f);
    ExpectNear(canvas.ScreenToCanvas({270, 480}), {0, 0});
}

TEST_F(UiCanvas, TakesTheScreenSizeOfTheUiSystemWhenEnabled) {
    auto& ui = engine.System<UiSystem>();
    ui.SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 0.5f);

    Object& later = Make("overlay");
    // The new canvas picks up the size stored earlier, with no resize call of its own.
    later.AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(later.GetComponent<Canvas>()->GetScaleFactor(), 0.5f);
    EXPECT_EQ(ui.Canvases().size(), 2u);

    later.SetActive(false);
    ASSERT_EQ(ui.Canvases().size(), 1u);
    EXPECT_EQ(ui.Canvases()[0], &canvas);
}

} // namespace
