/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle in canvas units,
 * and how it follows its parent, its scale and its rotation. Each test builds rectangles through
 * the fixture and compares their canvas corners or hit areas with values worked out by hand.
 * Corner 0 is the bottom left, 1 the top left and 2 the top right, before any rotation or
 * mirroring. Later tests change size, pivot or parent and check what stays fixed and what moves.
 */
#include "UiFixture.h"
#include "support/VectorExpect.h"

using namespace Platform;

namespace {

class UiRectTransform : public Support::UiFixture {};

using Support::ExpectNear;

// The canvas rectangle spans (-540, -960) to (540, 960).
TEST_F(UiRectTransform, AnchorsAndPivotPlaceTheRectangleInTheCanvas) {
    struct Case {
        const char* why;
        RectLayout layout;
        Vec2 min;
        Vec2 max;
    };
    // The size is the span between the anchors plus the size delta. Stretched across the top, the
    // width is 1080 - 100 = 980, or -490 to 490. The anchored position then places the pivot
    // relative to the anchors: the shown bar's top sits at 960 - 430 = 530, and its height of 200
    // puts the bottom at 330.
    const Case cases[] = {
        {"a point anchor at the centre", {.sizeDelta = {100, 200}}, {-50, -100}, {50, 100}},
        {"a bar hung from the top edge, shown",
         {.anchorMin = {0.5f, 1},
          .anchorMax = {0.5f, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -430},
          .sizeDelta = {800, 200}},
         {-400, 330},
         {400, 530}},
        {"the same bar hidden above the top edge",
         {.anchorMin = {0.5f, 1},
          .anchorMax = {0.5f, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, 300},
          .sizeDelta = {800, 200}},
         {-400, 1060},
         {400, 1260}},
        {"bottom-left corner, pivot at its own corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {20, 30},
          .sizeDelta = {100, 50}},
         {-520, -930},
         {-420, -880}},
        {"bottom-right corner, moved inwards",
         {.anchorMin = {1, 0},
          .anchorMax = {1, 0},
          .pivot = {1, 0},
          .anchoredPosition = {-10, 10},
          .sizeDelta = {50, 50}},
         {480, -950},
         {530, -900}},
        {"stretched over the whole canvas",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
         {-540, -960},
         {540, 960}},
        {"stretched with an inset",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}},
         {-520, -940},
         {520, 940}},
        {"stretched across the top, offset below the pivot",
         {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -10},
          .sizeDelta = {-100, 150}},
         {-490, 800},
         {490, 950}},
        {"a pivot at the right edge sits on the anchored position",
         {.pivot = {1, 0.5f}, .anchoredPosition = {100, 0}, .sizeDelta = {200, 100}},
         {-100, -50},
         {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RectTransform& rect = MakeRect(c.why, c.layout);
        Vec2 corners[4];
        rect.GetCanvasCorners(corners);
        ExpectNear(corners[0], c.min);
        ExpectNear(corners[2], c.max);
        ExpectNear(corners[1], {c.min.x, c.max.y});
        // Reading the position back must give the value from the layout, whatever the anchors and
        // pivot.
        ExpectNear(rect.GetAnchoredPosition(), c.layout.anchoredPosition);
    }
}

TEST_F(UiRectTransform, ChildrenAreLaidOutInTheirParentsRectangle) {
    RectTransform& bar = MakeRect("bar", {.anchorMin = {0.5f, 1},
                                          .anchorMax = {0.5f, 1},
                                          .pivot = {0.5f, 1},
                                          .anchoredPosition = {0, -430},
                                          .sizeDelta = {800, 200}});
    // The bar spans (-400, 330) to (400, 530), so the middle of its left edge is (-400, 430). The
    // marker's pivot lies 10 to the right at x = -390, and its height of 50 gives y from 405 to
    // 455.
    RectTransform& marker = MakeRect("marker",
                                     {.anchorMin = {0, 0.5f},
                                      .anchorMax = {0, 0.5f},
                                      .pivot = {0, 0.5f},
                                      .anchoredPosition = {10, 0},
                                      .sizeDelta = {50, 50}},
                                     &bar.GetObject());
    Vec2 corners[4];
    marker.GetCanvasCorners(corners);
    ExpectNear(corners[0], {-390, 405});
    ExpectNear(corners[2], {-340, 455});
}

TEST_F(UiRectTransform, ResizingAParentKeepsItsChildrenOnTheirAnchors) {
    RectTransform& panel = MakeRect("panel", Centred({0, 0}, {400, 400}));
    RectTransform& title = MakeRect("title",
                                    {.anchorMin = {0.5f, 1},
                                     .anchorMax = {0.5f, 1},
                                     .pivot = {0.5f, 1},
                                     .anchoredPosition = {0, -10},
                                     .sizeDelta = {100, 50}},
                                    &panel.GetObject());
    // Stretched over the panel, it passes the panel's new size on to the corner below it, so the
    // resize has to travel two levels.
    RectTransform& fill = MakeRect("fill", FullScreen(), &panel.GetObject());
    RectTransform& corner =
        MakeRect("corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {20, 20}},
                 &fill.GetObject());

    // The layout is set once, before this; the children must follow the change without being set
    // again.
    panel.SetSizeDelta({600, 800});

    Vec2 corners[4];
    title.GetCanvasCorners(corners);
    // The panel's top edge is now at 800 / 2 = 400, and the title hangs 10 below it.
    EXPECT_NEAR(corners[2].y, 400 - 10, 1e-3f);
    ExpectNear(title.GetAnchoredPosition(), {0, -10});
    ExpectNear(fill.GetSize(), {600, 800});
    corner.GetCanvasCorners(corners);
    ExpectNear(corners[2], {300, 400});

    // A new pivot keeps the anchored position, so the panel itself moves; its children go with it.
    panel.SetPivot({0, 0});
    ExpectNear(panel.GetAnchoredPosition(), {0, 0});
    corner.GetCanvasCorners(corners);
    ExpectNear(corners[2], {600, 800});
}

TEST_F(UiRectTransform, ReparentingKeepsTheWorldPositionOrTheAnchoredPositionAsAsked) {
    RectTransform& display = MakeRect("display", Centred({0, 200}, {300, 300}));
    RectTransform& counter = MakeRect("counter", {.anchorMin = {0, 1},
                                                  .anchorMax = {0, 1},
                                                  .pivot = {0, 1},
                                                  .anchoredPosition = {40, -40},
                                                  .sizeDelta = {300, 100}});
    // The scale acts about the pivot at (-500, 920), so the 300 x 100 counter covers 210 x 70 and
    // its centre is at (-395, 885).
    counter.GetObject().SetLocalScale(Vec3(0.7f));
    RectTransform& coin = MakeRect("coin", Centred({-120, 50}, {80, 80}), &display.GetObject());

    Vec2 before[4];
    coin.GetCanvasCorners(before);
    // With true, all four corners must stay where they are on the canvas, although the new parent
    // is scaled and the old one was not.
    coin.SetParent(&counter.GetObject(), true);
    Vec2 after[4];
    coin.GetCanvasCorners(after);
    for (int i = 0; i < 4; ++i) {
        ExpectNear(after[i], before[i]);
    }
    // Where it is, measured from the counter's centre in the counter's own (scaled) units.
    Vec2 counterCentre = counter.GetCanvasCentre();
    // The coin's centre started at (0, 200) + (-120, 50) = (-120, 250). From the counter's centre
    // that is (275, -635), and dividing by 0.7 gives about (392.9, -907.1).
    ExpectNear(coin.GetAnchoredPosition(), (Vec2(-120, 250) - counterCentre) / 0.7f);

    // With false, the anchored position is carried over as a number, so the coin moves on the
    // canvas: the same offset now counts from the display's centre.
    coin.SetParent(&display.GetObject(), false);
    ExpectNear(coin.GetAnchoredPosition(), (Vec2(-120, 250) - counterCentre) / 0.7f);
    EXPECT_EQ(coin.GetObject().GetParent(), &display.GetObject());
}

TEST_F(UiRectTransform, CornersFollowScaleAndRotation) {
    RectTransform& rect = MakeRect("rect", Centred({100, 0}, {200, 100}));
    Object& object = rect.GetObject();
    struct Case {
        const char* why;
        Vec3 scale;
        float zDegrees;
        Vec2 inside;
        Vec2 outside;
    };
    // Unscaled, the rectangle spans x from 0 to 200 and y from -50 to 50 about its pivot at (100,
    // 0). Doubled across, it covers -100 to 300. Turned a quarter, it covers x from 50 to 150 and
    // y from -100 to 100; halved as well, y runs from -50 to 50, which separates 45 from 55.
    // Mirroring keeps the same area but reverses the order of the corners, which the test for a
    // point must cope with.
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, {190, 40}, {100, 60}},
        {"doubled across", {2, 1, 1}, 0, {290, 40}, {310, 0}},
        {"turned a quarter", {1, 1, 1}, 90, {100, 90}, {190, 0}},
        {"turned a quarter and halved", {0.5f, 0.5f, 1}, 90, {100, 45}, {100, 55}},
        {"mirrored", {-1, 1, 1}, 0, {10, 40}, {210, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Scale and angle are set outright for each case, so nothing carries over from the one
        // before.
        object.SetLocalScale(c.scale);
        object.SetLocalEulerAngles({0, 0, c.zDegrees});
        EXPECT_TRUE(rect.ContainsCanvasPoint(c.inside));
        EXPECT_FALSE(rect.ContainsCanvasPoint(c.outside));
        EXPECT_TRUE(rect.ContainsCanvasPoint(rect.GetCanvasCentre()));
    }
    object.SetLocalScale(Vec3(0.0f));
    // At zero scale the rectangle shrinks to the point (100, 0), and even that point must not
    // count as inside; otherwise a hidden control could still be tapped.
    EXPECT_FALSE(rect.ContainsCanvasPoint({100, 0}));
}

} // namespace
