#include "UiFixture.h"
#include "platform/ui/UiSystem.h"
#include "support/VectorExpect.h"

#include <cmath>

using namespace Platform;

namespace {

class UiCanvas : public Support::UiFixture {};

using Support::ExpectNear;
using Support::TapCounter;

TEST_F(UiCanvas, GrowsFromTheReferenceToCoverEveryWindowShapeAtOneScale) {
    struct Case {
        Vec2 screen;
        Vec2 size; // canvas units
    };
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}},       // the reference itself
        {{540, 960}, {1080, 1920}},         // the same shape, half the pixels
        {{1170, 2532}, {1080, 2337.2308f}}, // a 19.5:9 phone: taller, as wide
        {{585, 1266}, {1080, 2337.2308f}},  {{333, 1000}, {1080, 3243.2432f}},
        {{800, 800}, {1920, 1920}},         // square: wider, as high
        {{1920, 1080}, {3413.3333f, 1920}}, // landscape
        {{960, 540}, {3413.3333f, 1920}},   {{1280, 720}, {3413.3333f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        canvas.SetScreenSize(c.screen.x, c.screen.y);
        ExpectNear(canvas.GetSize(), c.size, 1e-2f);
        ExpectNear(Canvas::SizeFor(c.screen), c.size, 1e-2f);
        // One scale on both axes, and the canvas covers the whole screen: no bars.
        EXPECT_NEAR(canvas.GetScaleFactor(), c.screen.x / c.size.x, 1e-5f);
        EXPECT_NEAR(canvas.GetScaleFactor(), c.screen.y / c.size.y, 1e-5f);
        Rect viewport = canvas.GetViewport();
        ExpectNear(viewport.min, {0, 0}, 1e-2f);
        ExpectNear(viewport.max, c.screen, 1e-2f);
        // The screen's corners are the canvas's; its centre is the canvas origin.
        ExpectNear(canvas.ScreenToCanvas({0, 0}), {-c.size.x / 2, c.size.y / 2}, 1e-2f);
        ExpectNear(canvas.ScreenToCanvas(c.screen), {c.size.x / 2, -c.size.y / 2}, 1e-2f);
        ExpectNear(canvas.ScreenToCanvas(c.screen * 0.5f), {0, 0});
        ExpectNear(canvas.CanvasToScreen(canvas.ScreenToCanvas({17, 29})), {17, 29});
    }
}

TEST_F(UiCanvas, RectanglesKeepToTheEdgesTheirAnchorsNameWhenTheCanvasGrows) {
    RectTransform& top = MakeRect("top", {.anchorMin = {0.5f, 1},
                                          .anchorMax = {0.5f, 1},
                                          .anchoredPosition = {0, -100},
                                          .sizeDelta = {200, 80}});
    RectTransform& bottom = MakeRect("bottom", {.anchorMin = {0.5f, 0},
                                                .anchorMax = {0.5f, 0},
                                                .anchoredPosition = {0, 150},
                                                .sizeDelta = {300, 100}});
    RectTransform& left = MakeRect(
        "left",
        {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .anchoredPosition = {60, 0}, .sizeDelta = {80, 80}});
    RectTransform& centre = MakeRect("centre", Centred({0, 140}, {640, 320}));
    RectTransform& stretched = MakeRect("stretched", FullScreen());
    // A top-right child of the stretched one: it follows the canvas's corner through its parent.
    RectTransform& corner = MakeRect(
        "corner",
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-50, -50}, .sizeDelta = {40, 40}},
        &stretched.GetObject());
    for (Vec2 screen : {Vec2(585, 1266), Vec2(1280, 720), Vec2(540, 960)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        canvas.SetScreenSize(screen.x, screen.y);
        Vec2 half = canvas.GetSize() * 0.5f;
        ExpectNear(top.GetCanvasCentre(), {0, half.y - 100}, 1e-2f);
        ExpectNear(bottom.GetCanvasCentre(), {0, -half.y + 150}, 1e-2f);
        ExpectNear(left.GetCanvasCentre(), {-half.x + 60, 0}, 1e-2f);
        ExpectNear(centre.GetCanvasCentre(), {0, 140}, 1e-2f);
        ExpectNear(stretched.GetSize(), canvas.GetSize(), 1e-2f);
        ExpectNear(corner.GetCanvasCentre(), half - Vec2(50), 1e-2f);
        // What the code reads back is what was authored, whatever the shape.
        ExpectNear(top.GetAnchoredPosition(), {0, -100}, 1e-3f);
        ExpectNear(bottom.GetAnchoredPosition(), {0, 150}, 1e-3f);
    }
}

TEST_F(UiCanvas, AFingerInTheCornerOfATallWindowTapsWhatIsAnchoredThere) {
    TapCounter& topLeft = MakeButton(
        "topLeft",
        {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .anchoredPosition = {105, -105}, .sizeDelta = {130, 130}});
    TapCounter& bottomRight = MakeButton(
        "bottomRight",
        {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .anchoredPosition = {-105, 105}, .sizeDelta = {130, 130}});
    auto& ui = engine.System<UiSystem>();
    ui.SetScreenSize(1170, 2532); // 1.0833 pixels a unit
    // 60 pixels in from each corner: inside the buttons, which a 9:16 picture would have put 226
    // pixels further in, past a black bar.
    EXPECT_EQ(ui.TapScreen({60, 60}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(topLeft.taps, 1);
    EXPECT_EQ(ui.TapScreen({1110, 2472}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(bottomRight.taps, 1);
    // Where that letter-boxed picture had the button: nothing now.
    EXPECT_EQ(ui.TapScreen({60, 300}).outcome, TapOutcome::Missed);
    EXPECT_EQ(topLeft.taps, 1);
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
