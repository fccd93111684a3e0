/*
 * Runs UI tweens on real images, labels and rectangles, stepping the engine's clock and reading
 * the components back. Most tests sample once midway, where a value must lie strictly between its
 * ends, and once after the finish, where it must equal the target. Several run two tweens on one
 * component to show that each writes just its own part. The last test covers the keys under which
 * tweens are killed.
 */
#include "platform/ui/UiTweens.h"

#include "UiFixture.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/TextLabel.h"

using namespace Platform;

namespace {

class UiTweensTest : public Support::UiFixture {};

TEST_F(UiTweensTest, AnAlphaTweenChangesOnlyAlpha) {
    Image& image = MakeImage("levelBarsFadeImage", FullScreen());
    auto& label =
        MakeRect("caption", Centred({0, 0}, {200, 80})).GetObject().AddComponent<TextLabel>("Retry");
    const Vec4 imageColour(0.2f, 0.4f, 0.6f, 0.0f);
    const Vec4 labelColour = Rgba8(255, 255, 255, 0);
    image.SetColour(imageColour);
    label.SetColour(labelColour);
    UiTweens::Alpha(image, 0.2f, 0.2f).Delay(0.1f);
    UiTweens::Alpha(label, 1.0f, 0.2f);

    // At 0.15 s the image is 0.05 s into its 0.2 s fade, after the 0.1 s delay, and the label is
    // 0.15 s into its own, so both are partway.
    Seconds(0.15);
    EXPECT_GT(image.GetAlpha(), 0.0f);
    EXPECT_LT(image.GetAlpha(), 0.2f);
    EXPECT_GT(label.GetAlpha(), 0.0f);
    EXPECT_LT(label.GetAlpha(), 1.0f);
    Seconds(0.3);
    // The comparison is exact: the tween must end on its target itself, with red, green and blue
    // untouched.
    EXPECT_EQ(image.GetColour(), Vec4(Vec3(imageColour), 0.2f));
    EXPECT_EQ(label.GetColour(), Vec4(Vec3(labelColour), 1.0f));
}

TEST_F(UiTweensTest, AColourTweenRunsAlongsideAnAlphaTween) {
    Image& knob = MakeImage("knob", Centred({0, 0}, {80, 80}));
    knob.SetColour(Rgba8(255, 84, 54, 255));
    UiTweens::Colour(knob, Vec4(Vec3(Rgba8(55, 255, 155)), 1.0f), 0.12f).SetEase(Ease::Linear);
    // Alpha runs from 1 to 0 and back to 1 by 0.24 s, outlasting the colour tween that ends at
    // 0.12 s. Both therefore finish on the expected opaque colour.
    UiTweens::Alpha(knob, 0.0f, 0.12f).SetEase(Ease::Linear).Loops(2, LoopType::Yoyo);
    Seconds(0.5);
    Vec4 colour = knob.GetColour();
    Vec4 expected = Rgba8(55, 255, 155, 255);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_NEAR(colour[lane], expected[lane], 1e-5f);
    }
}

TEST_F(UiTweensTest, AnchoredPositionTweensMoveTheirOwnAxes) {
    RectTransform& bar = MakeRect("levelOverBar", {.anchorMin = {0.5f, 1},
                                                   .anchorMax = {0.5f, 1},
                                                   .pivot = {0.5f, 1},
                                                   .anchoredPosition = {10, 300},
                                                   .sizeDelta = {800, 200}});
    // Both tweens write to the same anchored position, so each must keep the other's axis as it
    // finds it; writing back a stored pair would undo the other's progress.
    UiTweens::AnchorPosY(bar, -430.0f, 0.5f);
    UiTweens::AnchorPosX(bar, 50.0f, 0.25f).Delay(0.1f);
    Seconds(0.2);
    Vec2 midway = bar.GetAnchoredPosition();
    EXPECT_LT(midway.y, 300.0f);
    EXPECT_GT(midway.y, -430.0f);
    EXPECT_GT(midway.x, 10.0f);
    // By 0.7 s both are done: X ends at 0.1 + 0.25 = 0.35 s and Y at 0.5 s.
    Seconds(0.5);
    EXPECT_EQ(bar.GetAnchoredPosition(), Vec2(50, -430));

    UiTweens::AnchorPos(bar, {-87, 0}, 0.4f);
    Seconds(0.5);
    EXPECT_EQ(bar.GetAnchoredPosition(), Vec2(-87, 0));
}

TEST_F(UiTweensTest, ASizeTweenCarriesTheChildren) {
    RectTransform& panel = MakeRect("panel", Centred({0, 0}, {200, 200}));
    RectTransform& fill = MakeRect("fill", FullScreen(), &panel.GetObject());
    RectTransform& close = MakeRect("close",
                                    {.anchorMin = {1, 1},
                                     .anchorMax = {1, 1},
                                     .pivot = {1, 1},
                                     .anchoredPosition = {-10, -10},
                                     .sizeDelta = {40, 40}},
                                    &panel.GetObject());
    UiTweens::SizeDelta(panel, {600, 300}, 0.3f);
    Seconds(0.4);
    EXPECT_EQ(panel.GetSizeDelta(), Vec2(600, 300));
    EXPECT_EQ(fill.GetSize(), Vec2(600, 300));
    Vec2 corners[4];
    close.GetCanvasCorners(corners);
    // The grown panel is 600 by 300 about the origin, so its top right corner is (300, 150). The
    // button's pivot sits 10 units in from it on both axes, at (290, 140).
    EXPECT_NEAR(corners[2].x, 290.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 140.0f, 1e-3f);
}

TEST_F(UiTweensTest, ATextTweenWritesTheTextIn) {
    auto& label = MakeRect("title", Centred({0, 0}, {600, 100})).GetObject().AddComponent<TextLabel>();
    UiTweens::Text(label, "GAME OVER", 0.4f).SetEase(Ease::Linear);
    Seconds(0.2);
    EXPECT_FALSE(label.text.empty());
    EXPECT_LT(label.text.size(), 9u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // partial text is a prefix of the full one.
    EXPECT_EQ(std::string("GAME OVER").rfind(label.text, 0), 0u);
    Seconds(0.3);
    EXPECT_EQ(label.text, "GAME OVER");
}

// Killing a rectangle's tweens stops all that move it, and leaves its graphic's alone.
TEST_F(UiTweensTest, KillKeysSeparateTheRectangleFromItsGraphic) {
    Image& image = MakeImage("levelOverNormalButton", Centred({0, -340}, {300, 120}));
    Object& object = image.GetObject();
    RectTransform& rect = *object.GetComponent<RectTransform>();
    TweenEngine& tweens = engine.Tweens();

    TweenHandle slide = UiTweens::AnchorPosY(rect, 150.0f, 0.5f);
    TweenHandle grow = UiTweens::SizeDelta(rect, {400, 150}, 0.5f);
    // The scale and rotation tweens are started on the engine directly, yet share the object as
    // key with the two rectangle tweens, which makes the four counted below.
    TweenHandle swell = tweens.Scale(object, 1.1f, 0.5f);
    TweenHandle tilt = tweens.LocalRotate(object, Vec3(0, 0, 8), 0.5f);
    TweenHandle fade = UiTweens::Alpha(image, 0.0f, 0.5f);
    TweenHandle tint = UiTweens::Colour(image, Vec4(1, 0, 0, 1), 0.5f);
    Frames(2);

    EXPECT_EQ(tweens.KillByKey(&object), 4);
    for (TweenHandle handle : {slide, grow, swell, tilt}) {
        EXPECT_FALSE(tweens.IsPlaying(handle));
    }
    EXPECT_TRUE(tweens.IsPlaying(fade));
    EXPECT_TRUE(tweens.IsPlaying(tint));
    Vec2 stopped = rect.GetAnchoredPosition();
    // More frames run after the kill, since a tween still alive would move the rectangle from
    // where it stopped.
    Frames(5);
    EXPECT_EQ(rect.GetAnchoredPosition(), stopped);

    // The count of 2 shows that the fade and the tint were still registered under the image after
    // the object's tweens went.
    EXPECT_EQ(tweens.KillByKey(&image), 2);
}

} // namespace
