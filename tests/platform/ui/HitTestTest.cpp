/*
 * Taps a canvas at chosen points and checks which graphic catches the tap, which button is pressed
 * and what outcome comes back; one test reads the draw list instead. The trees are built with the
 * fixture's Make helpers, and since a later sibling lies on top, the order of those calls is part
 * of each setup. Taps enter through canvas.Tap with canvas coordinates, through TapObject for a
 * given object, or through the UiSystem's TapScreen and TapButton, where other canvases count too.
 * TapCounter totals run on within a test, so a later expectation includes earlier taps.
 */
#include "UiFixture.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <functional>

using namespace Platform;
using Support::TapCounter;

namespace {

class UiHitTest : public Support::UiFixture {};

TEST_F(UiHitTest, AShownFullScreenImageCatchesATapMeantForAButtonBeneathIt) {
    TapCounter& settings = MakeButton("settingsButton", Centred({0, 0}, {200, 100}));
    Image& catcher = MakeImage("fadeImage", FullScreen());
    catcher.SetColour(Rgba8(60, 60, 60, 0)); // invisible, and still in the way

    TapResult caught = canvas.Tap({0, 0});
    // Blocked means that something caught the tap but no button was pressed; caughtBy then names
    // what was in the way.
    EXPECT_EQ(caught.outcome, TapOutcome::Blocked);
    EXPECT_EQ(caught.caughtBy, &catcher.GetObject());
    EXPECT_EQ(settings.taps, 0);

    catcher.GetObject().SetActive(false);
    TapResult pressed = canvas.Tap({0, 0});
    EXPECT_EQ(pressed.outcome, TapOutcome::Pressed);
    EXPECT_EQ(pressed.button, settings.GetObject().GetComponent<Button>());
    EXPECT_EQ(settings.taps, 1);

    // Being unpressable does not make a button transparent: it still catches the tap and is
    // reported as the catcher, and its count stays at 1.
    settings.GetObject().GetComponent<Button>()->pressable = false;
    TapResult refused = canvas.Tap({0, 0});
    EXPECT_EQ(refused.outcome, TapOutcome::Blocked);
    EXPECT_EQ(refused.caughtBy, &settings.GetObject());
    EXPECT_EQ(settings.taps, 1);

    // The button is 200 wide around x = 0 and so ends at 100. With the image inactive nothing lies
    // at 300, which gives Missed rather than Blocked.
    EXPECT_EQ(canvas.Tap({300, 0}).outcome, TapOutcome::Missed);
}

TEST_F(UiHitTest, LaterSiblingsAndChildrenAreHitFirst) {
    TapCounter& first = MakeButton("first", Centred({0, 0}, {200, 200}));
    // The first spans x from -100 to 100 and the second from -50 to 150, so a tap at 40 is inside
    // both and one at -90 only inside the first.
    TapCounter& second = MakeButton("second", Centred({50, 0}, {200, 200}));

    canvas.Tap({40, 0});
    EXPECT_EQ(second.taps, 1);
    canvas.Tap({-90, 0}); // only the first is there
    EXPECT_EQ(first.taps, 1);

    // Index 0 puts the second before the first, so the same point now belongs to the first.
    second.GetObject().SetSiblingIndex(0);
    canvas.Tap({40, 0});
    EXPECT_EQ(first.taps, 2);

    // A child's own button wins over its parent's.
    TapCounter& child = MakeButton("child", Centred({0, 0}, {50, 50}), &first.GetObject());
    canvas.Tap({0, 0});
    EXPECT_EQ(child.taps, 1);
    EXPECT_EQ(first.taps, 2);
}

TEST_F(UiHitTest, ATapOnADecorationGoesToTheNearestButtonAboveIt) {
    TapCounter& outer = MakeButton("outer", Centred({0, 0}, {400, 400}));
    Object& inner = MakeButton("inner", Centred({0, 0}, {300, 300}), &outer.GetObject()).GetObject();
    Image& icon = MakeImage("icon", Centred({0, 0}, {100, 100}), &inner);
    Object& caption = MakeRect("caption", Centred({0, 0}, {100, 100}), &icon.GetObject()).GetObject();
    caption.AddComponent<TextLabel>("ON");

    // The label does not catch taps, the icon does and hands the tap to the inner button.
    TapResult result = canvas.Tap({0, 0});
    // The graphic hit and the button pressed are different objects here: from the icon the search
    // climbs through the parents to the nearest button.
    EXPECT_EQ(result.outcome, TapOutcome::Pressed);
    EXPECT_EQ(result.button, inner.GetComponent<Button>());
    EXPECT_EQ(result.caughtBy, &icon.GetObject());

    // An unpressable nearest button keeps the tap: it does not pass on to the outer one.
    inner.GetComponent<Button>()->pressable = false;
    EXPECT_EQ(canvas.Tap({0, 0}).outcome, TapOutcome::Blocked);
    EXPECT_EQ(outer.taps, 0);

    // A graphic that does not catch taps lets them through to what lies below.
    icon.catchesTaps = false;
    // The inner button's own image has to let go as well. It would otherwise catch the tap and,
    // being still unpressable, block it before the outer button.
    inner.GetComponent<Image>()->catchesTaps = false;
    canvas.Tap({0, 0});
    EXPECT_EQ(outer.taps, 1);
}

TEST_F(UiHitTest, ScaleAndRotationChangeWhatIsHit) {
    TapCounter& below = MakeButton("below", FullScreen());
    TapCounter& bar = MakeButton("bar", Centred({0, 0}, {400, 100}));
    Object& barObject = bar.GetObject();

    // The bar reaches 200 to each side but only 50 up and down, so this point is past it and goes
    // to the full-screen button.
    canvas.Tap({0, 150});
    EXPECT_EQ(below.taps, 1);

    // A quarter turn stands the bar upright, 200 up and down, and the same point is now inside it.
    barObject.SetLocalEulerAngles({0, 0, 90});
    canvas.Tap({0, 150});
    EXPECT_EQ(bar.taps, 1);

    // The rotation stays, so at half size the bar reaches 100 upwards, short of 150.
    barObject.SetLocalScale({0.5f, 0.5f, 1});
    canvas.Tap({0, 150});
    EXPECT_EQ(below.taps, 2);

    // Shrunk away to nothing, as the hidden levels bar is.
    barObject.SetLocalScale(Vec3(0.0f));
    canvas.Tap({0, 0});
    EXPECT_EQ(below.taps, 3);
    EXPECT_EQ(bar.taps, 1);

    // A parent's scale applies to its children.
    barObject.SetLocalScale(Vec3(1.0f));
    barObject.SetLocalEulerAngles({0, 0, 0});
    TapCounter& knob = MakeButton("knob", Centred({150, 0}, {40, 40}), &barObject);
    // Doubling the bar moves the knob's centre from 150 to 300 and makes it 80 wide, from 260 to
    // 340. The bar itself now reaches 400, so the tap is inside both and the child wins.
    barObject.SetLocalScale(Vec3(2.0f));
    canvas.Tap({300, 0});
    EXPECT_EQ(knob.taps, 1);
}

TEST_F(UiHitTest, HiddenOrDisabledGraphicsDoNotCatch) {
    TapCounter& button = MakeButton("button", Centred({0, 0}, {200, 200}));
    Object& panel = MakeRect("panel", FullScreen()).GetObject();
    Image& cover = MakeImage("cover", FullScreen(), &panel);

    cover.SetEnabled(false);
    canvas.Tap({0, 0});
    EXPECT_EQ(button.taps, 1);

    cover.SetEnabled(true);
    // The cover is enabled again, but an inactive parent hides everything beneath it.
    panel.SetActive(false);
    canvas.Tap({0, 0});
    EXPECT_EQ(button.taps, 2);

    panel.SetActive(true);
    EXPECT_EQ(canvas.Tap({0, 0}).outcome, TapOutcome::Blocked);
}

// A parent comes before its children, and those come before the parent's next sibling: the content
// precedes the front image although it is nested deeper.
TEST_F(UiHitTest, DrawsDepthFirstInChildOrder) {
    Image& back = MakeImage("back", FullScreen());
    Image& panel = MakeImage("panel", Centred({0, 0}, {500, 500}));
    Image& content = MakeImage("content", Centred({0, 0}, {400, 400}), &panel.GetObject());
    Image& front = MakeImage("front", Centred({0, 0}, {100, 100}));
    Object& hidden = MakeImage("hidden", Centred({0, 0}, {100, 100})).GetObject();
    hidden.SetActive(false);

    std::vector<UiDrawItem> list;
    canvas.BuildDrawList(list);
    // Five images were made, and the inactive one is left out. The list is indexed below, so a
    // wrong size has to end the test here.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].graphic, &back);
    EXPECT_EQ(list[1].graphic, &panel);
    EXPECT_EQ(list[2].graphic, &content);
    EXPECT_EQ(list[3].graphic, &front);
}

TEST_F(UiHitTest, TapsByNameGoThroughTheSameHitTest) {
    TapCounter& settings = MakeButton("settingsButton", Centred({300, 800}, {120, 120}));
    Object* found = GetScene().Find("settingsButton");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(canvas.TapObject(*found).outcome, TapOutcome::Pressed);
    EXPECT_EQ(settings.taps, 1);

    MakeImage("fadeImage", FullScreen());
    // The object says where to tap, not what must be pressed: a cover over it blocks this tap like
    // any other.
    EXPECT_EQ(canvas.TapObject(*found).outcome, TapOutcome::Blocked);
    EXPECT_EQ(settings.taps, 1);
}

TEST_F(UiHitTest, TheTopCanvasTakesTheScreenTapsItCatches) {
    auto& ui = engine.System<UiSystem>();
    // This makes two canvas units to a pixel. Screen y grows downwards and canvas y upwards: 880
    // is 400 pixels below the middle at 480, hence -800.
    ui.SetScreenSize(540, 960);
    TapCounter& below = MakeButton("playButton", FullScreen());
    Object& overlayObject = Make("adsOverlay");
    auto& overlay = overlayObject.AddComponent<Canvas>();
    overlay.sortOrder = 10;
    overlayObject.SetActive(false);
    overlayObject.SetActive(true); // sort order is read when the canvas is enabled
    Object& skip = Make("skip", &overlayObject);
    skip.AddComponent<RectTransform>().Set(Centred({0, -800}, {300, 120}));
    skip.AddComponent<Image>();

    // (270, 880) on a 540 x 960 screen is canvas (0, -800).
    EXPECT_EQ(ui.TapScreen({270, 880}).caughtBy, &skip);
    EXPECT_EQ(below.taps, 0);
    // The middle of the screen is canvas (0, 0). The skip image covers only y from -860 to -740,
    // so the overlay, though on top, catches nothing there and the tap goes on to the canvas
    // below.
    ui.TapScreen({270, 480});
    EXPECT_EQ(below.taps, 1);
}

// A key standing in for a finger on one button: it presses that button or nothing.
TEST_F(UiHitTest, ATapOnAButtonPressesItOrNothing) {
    auto& ui = engine.System<UiSystem>();
    ui.SetScreenSize(540, 960);
    struct Case {
        const char* name;
        // Runs once the target and the other button are in place, so whatever it makes comes later
        // and lies over them.
        std::function<void(Object& target)> arrange;
        TapOutcome outcome;
        int targetTaps;
        int otherTaps;
    };
    const Case cases[] = {
        {"shown", [](Object&) {}, TapOutcome::Pressed, 1, 0},
        {"hidden", [](Object& target) { target.SetActive(false); }, TapOutcome::Missed, 0, 0},
        {"waiting below the screen",
         [](Object& target) {
             // The target is 200 high and now spans -1300 to -1100, wholly below the screen's
             // lower edge at -960.
             target.GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -1200.0f});
         },
         TapOutcome::Missed, 0, 0},
        {"unpressable", [](Object& target) { target.GetComponent<Button>()->pressable = false; },
         TapOutcome::Blocked, 0, 0},
        {"a catcher over it", [this](Object&) { MakeImage("fadeImage", FullScreen()); }, TapOutcome::Blocked,
         0, 0},
        {"another button over its centre",
         [this](Object&) {
             // A small button in the middle is enough to stop the tap. The result is Blocked, not
             // Pressed, because the button reached is not the target.
             MakeButton("toggle", Centred({0, 0}, {50, 50}));
         },
         TapOutcome::Blocked, 0, 0},
        {"a canvas over it",
         [this](Object&) {
             Object& overlayObject = Make("adsOverlay");
             overlayObject.AddComponent<Canvas>().sortOrder = 10;
             overlayObject.SetActive(false);
             overlayObject.SetActive(true);
             Object& sheet = Make("sheet", &overlayObject);
             sheet.AddComponent<RectTransform>().Set(FullScreen());
             sheet.AddComponent<Image>();
         },
         TapOutcome::Blocked, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Object& root = Make("root", &canvasObject);
        root.AddComponent<RectTransform>().Set(FullScreen());
        TapCounter& target = MakeButton("target", Centred({0, 0}, {400, 200}), &root);
        // Below the target's centre but beside it too: a finger on the target never lands here.
        TapCounter& other = MakeButton("other", Centred({0, 0}, {1000, 1000}), &root);
        // Index 0 puts it under the target. A plain tap at the centre would press it once the
        // target is hidden, yet that case expects Missed and no count.
        other.GetObject().SetSiblingIndex(0);
        test.arrange(target.GetObject());
        EXPECT_EQ(ui.TapButton(target.GetObject()).outcome, test.outcome);
        EXPECT_EQ(target.taps, test.targetTaps);
        EXPECT_EQ(other.taps, test.otherTaps);
        // Destroying the root takes the target and the other button with it. The remaining names
        // exist only in the cases that made them, so a failed lookup is normal.
        for (const char* name : {"root", "fadeImage", "toggle", "adsOverlay"}) {
            if (Object* made = GetScene().Find(name)) {
                GetScene().Destroy(*made);
            }
        }
        Frames(1);
    }
}

} // namespace
