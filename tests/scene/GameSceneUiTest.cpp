// The canvas of the game scene: every UI reference of the game controller, under its field's name, and
// where the hidden parts wait.

#include "GameSceneFixture.h"
#include "flow/GameController.h"
#include "interface/ShortScaleString.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "scene/PanelsBuilder.h"
#include "tools/Snapshot.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// Checks the canvas from the controller's side: that its UI references are wired, where the parts
// sit on various screens, what is hidden at the start and which object a tap reaches. The
// constructor picks a level past the tutorial, builds the scene and then keeps the controller,
// through which the tests reach the HUD. Layout tests change the screen size on the UiSystem and
// read the positions back in canvas units, with the origin in the middle of the screen. Tap tests
// go through the canvas and its hit testing, so the order of the objects on the canvas decides
// their result.
class GameSceneUi : public ContentTest::GameSceneFixture {
protected:
    GameSceneUi() {
        // A level after the tutorial: its set-up waits for the serve tap.
        settings.resetMode = DataResetMode::AllButLevel;
        // Has to be set before BuildScene, which passes the settings on to the controller as it
        // builds.
        settings.debugLevel = 2;
        BuildScene();
        controller = parts.gameController->GetComponent<GameController>();
    }

    // Searches depth first: a child, then everything below that child, then its next sibling. With
    // children A and C, and B under A, the order is A, B, C. The starting object itself is not
    // compared, and null means that no descendant has the name.
    static Object* Below(const Object& from, std::string_view name) {
        for (Object* child : from.Children()) {
            if (child->name == name) {
                return child;
            }
            if (Object* found = Below(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    GameController* controller = nullptr;
};

// One row of the table below: a field's name and a way to read it. The reader returns the
// Component base, so labels, images and rectangles can share one table.
struct Field {
    const char* name;
    std::function<const Component*(const GameController&)> get;
};

// Turns a field that holds a plain object into a component, so it fits the table. An unset field
// and an object without a RectTransform both give null, and the test reports either one as not
// set.
const Component* Of(const Object* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

// Every UI field of the controller: each is set, on the canvas, on an object named as the field.
const Field Fields[] = {
    {"currencyText",
     [](const GameController& c) {
         // The lambda returns the field's own pointer type and std::function converts it to the
         // base pointer. A field that is not a component pointer needs Of, as further down.
         return c.hud.currencyText;
     }},
    {"levelsBarLevelText",
     [](const GameController& c) {
         return c.hud.levelsBarLevelText;
     }},
    {"tapToServeText",
     [](const GameController& c) {
         return c.hud.tapToServeText;
     }},
    {"settingsVibrationOnlyPanel",
     [](const GameController& c) {
         return c.hud.settingsVibrationOnlyPanel;
     }},
    {"settingsVibrationSoundPanel",
     [](const GameController& c) {
         return c.hud.settingsVibrationSoundPanel;
     }},
    {"levelCompletedPanel",
     [](const GameController& c) {
         return c.hud.levelCompletedPanel;
     }},
    {"vibrationOnlyButtonToggle",
     [](const GameController& c) {
         return c.hud.vibrationOnlyButtonToggle;
     }},
    {"vibrationButtonToggle",
     [](const GameController& c) {
         return c.hud.vibrationButtonToggle;
     }},
    {"soundButtonToggle",
     [](const GameController& c) {
         return c.hud.soundButtonToggle;
     }},
    {"musicButtonToggle",
     [](const GameController& c) {
         return c.hud.musicButtonToggle;
     }},
    {"levelBarsFadeImage",
     [](const GameController& c) {
         return c.hud.levelBarsFadeImage;
     }},
    {"fadeImage",
     [](const GameController& c) {
         return c.hud.fadeImage;
     }},
    {"vibrationOnlyButton",
     [](const GameController& c) {
         return c.hud.vibrationOnlyButton;
     }},
    {"vibrationButton",
     [](const GameController& c) {
         return c.hud.vibrationButton;
     }},
    {"soundButton",
     [](const GameController& c) {
         return c.hud.soundButton;
     }},
    {"musicButton",
     [](const GameController& c) {
         return c.hud.musicButton;
     }},
    {"vibrationOnlyNotSupportedText",
     [](const GameController& c) {
         // This field and the three after it hold objects and not components, hence the detour
         // through Of.
         return Of(c.hud.vibrationOnlyNotSupportedText);
     }},
    {"vibrationNotSupportedText",
     [](const GameController& c) {
         return Of(c.hud.vibrationNotSupportedText);
     }},
    {"musicComingSoonText",
     [](const GameController& c) {
         return Of(c.hud.musicComingSoonText);
     }},
    {"firstInteractionButton",
     [](const GameController& c) {
         return Of(c.hud.firstInteractionButton);
     }},
    {"levelBarBackground",
     [](const GameController& c) {
         return c.hud.levelBarBackground;
     }},
    {"levelsBarRoot",
     [](const GameController& c) {
         return c.hud.levelsBarRoot;
     }},
    {"levelsBarCurrentLevelIndicator",
     [](const GameController& c) {
         return c.hud.levelsBarCurrentLevelIndicator;
     }},
    {"currencyCounter",
     [](const GameController& c) {
         return c.hud.currencyCounter;
     }},
    {"soundToggleText",
     [](const GameController& c) {
         return c.hud.soundToggleText;
     }},
    {"musicToggleText",
     [](const GameController& c) {
         return c.hud.musicToggleText;
     }},
    {"vibrationToggleText",
     [](const GameController& c) {
         return c.hud.vibrationToggleText;
     }},
    {"vibrationOnlyToggleText",
     [](const GameController& c) {
         return c.hud.vibrationOnlyToggleText;
     }},
    {"settingsButton",
     [](const GameController& c) {
         return c.hud.settingsButton;
     }},
    {"closeSettingsVibrationOnlyPanelButton",
     [](const GameController& c) {
         return c.hud.closeSettingsVibrationOnlyPanelButton;
     }},
    {"closeSettingsPanelButton",
     [](const GameController& c) {
         return c.hud.closeSettingsPanelButton;
     }},
    {"levelCompletedResetButton",
     [](const GameController& c) {
         return c.hud.levelCompletedResetButton;
     }},
    {"levelOverCoinDisplay",
     [](const GameController& c) {
         return c.hud.levelOverCoinDisplay;
     }},
    {"levelOverBar",
     [](const GameController& c) {
         return c.hud.levelOverBar;
     }},
    {"levelOverDoubleButton",
     [](const GameController& c) {
         return c.hud.levelOverDoubleButton;
     }},
    {"levelOverNormalButton",
     [](const GameController& c) {
         return c.hud.levelOverNormalButton;
     }},
};

TEST_F(GameSceneUi, EveryUiFieldIsSetOnTheCanvasUnderItsName) {
    ASSERT_NE(controller, nullptr);
    const Object& canvas = parts.hud.canvas->GetObject();
    std::set<const Object*> objects;
    for (const Field& field : Fields) {
        // Adds the field's name to any failure inside the loop, which would otherwise show only
        // the same line for each field.
        SCOPED_TRACE(field.name);
        const Component* component = field.get(*controller);
        // Ends the whole test at the first unset field, since the next line dereferences it;
        // fields later in the table are then not checked in that run.
        ASSERT_NE(component, nullptr);
        const Object& object = component->GetObject();
        EXPECT_EQ(object.name, field.name);
        EXPECT_TRUE(object.IsChildOf(canvas));
        EXPECT_NE(object.GetComponent<RectTransform>(), nullptr);
        // The name alone is not enough: if another object of that name came earlier on the canvas,
        // a lookup by name would reach the wrong one.
        EXPECT_EQ(Below(canvas, field.name), &object) << "the first of its name, as a script's tap finds it";
        objects.insert(&object);
    }
    // The set holds each object once, so a smaller size means that two fields point to the same
    // object.
    EXPECT_EQ(objects.size(), std::size(Fields));
    ASSERT_EQ(controller->hud.completedIndicators.size(), 5u);
    for (const RectTransform* marker : controller->hud.completedIndicators) {
        ASSERT_NE(marker, nullptr);
        // The markers must hang below the bar's root, so that they move and scale along with the
        // bar.
        EXPECT_TRUE(marker->GetObject().IsChildOf(controller->hud.levelsBarRoot->GetObject()));
    }
    EXPECT_NE(controller->hud.levelsBarIndicatorBonusSprite, controller->hud.levelsBarIndicatorNormalSprite);
    EXPECT_NE(controller->joystick, nullptr);
}

TEST_F(GameSceneUi, TheCanvasIsThePortraitReference) {
    EXPECT_EQ(Canvas::ReferenceSize(), Vec2(1080.0f, 1920.0f));
    int canvases = 0;
    for (const Object* root : GetScene().Roots()) {
        // Counts canvases on root objects, so one nested deeper would not be noticed here.
        canvases += root->GetComponent<Canvas>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(canvases, 1) << "the whole UI on one canvas";
}

TEST_F(GameSceneUi, OnATallPhoneTheHudKeepsToItsEdgesAndTheShownScreenToItsPlaces) {
    auto& ui = engine.System<UiSystem>();
    ui.SetScreenSize(1170, 2532);
    Vec2 half = ui.CanvasSize() * 0.5f;
    // Makes sure that the canvas really grew. The reference gives half of 1920, which is 960,
    // whereas a width of 1080 on this screen gives a height of 1080 * 2532 / 1170, about 2337, and
    // a half of about 1169. Without the growth the edge checks below would prove little.
    ASSERT_GT(half.y, 1100.0f);
    // Corners run from the lower left (0) by way of the upper left (1) to the upper right (2), so
    // the y of corner 1 is the top edge.
    auto top = [](const RectTransform& rect) {
        Vec2 corners[4];
        rect.GetCanvasCorners(corners);
        return corners[1].y;
    };
    auto bottom = [](const RectTransform& rect) {
        Vec2 corners[4];
        rect.GetCanvasCorners(corners);
        return corners[0].y;
    };
    // The settings button and the levels bar hang from the top edge as they do on the reference.
    EXPECT_NEAR(top(*controller->hud.settingsButton), half.y - 40.0f, 1.0f);
    // On the reference this centre is at 960 - 360 = 600, here at about 809. A bar anchored to the
    // middle of the screen would stay at 600 and fail.
    EXPECT_NEAR(controller->hud.levelsBarRoot->GetCanvasCentre().y, half.y - 360.0f, 1.0f);
    // Shows that the counter is anchored to the right edge, as its centre is that edge plus its
    // own offset. The next check wants the offset negative, which puts the centre inside the
    // screen.
    EXPECT_NEAR(controller->hud.currencyCounter->GetCanvasCentre().x,
                half.x + controller->hud.currencyCounter->GetAnchoredPosition().x, 1.0f);
    EXPECT_LT(controller->hud.currencyCounter->GetAnchoredPosition().x, 0.0f);
    // The level-over parts, moved to their shown places, sit that far from their own edges.
    controller->hud.levelOverBar->SetAnchoredY(-430.0f);
    controller->hud.levelOverNormalButton->SetAnchoredY(150.0f);
    // The bar hangs its top edge a little below its anchored place.
    EXPECT_NEAR(top(*controller->hud.levelOverBar), half.y - 430.0f - PanelsBuilder::TitleBarDrop, 1.0f);
    // This button counts from the bottom edge: with a half height of about 1169 its centre is at
    // about -1019.
    EXPECT_NEAR(controller->hud.levelOverNormalButton->GetCanvasCentre().y, -half.y + 150.0f, 1.0f);
    // The centre alone could be on the screen while the lower part is cut off, so the lower edge
    // is checked as well.
    EXPECT_GT(bottom(*controller->hud.levelOverNormalButton), -half.y);
    // Full-screen images cover the whole taller canvas, so the fade still hides everything.
    Vec2 corners[4];
    controller->hud.fadeImage->GetRectTransform()->GetCanvasCorners(corners);
    EXPECT_NEAR(corners[0].x, -half.x, 1e-2f);
    EXPECT_NEAR(corners[0].y, -half.y, 1e-2f);
    EXPECT_NEAR(corners[2].x, half.x, 1e-2f);
    EXPECT_NEAR(corners[2].y, half.y, 1e-2f);
}

TEST_F(GameSceneUi, TheCoinCounterKeepsTheLongestCountsWhollyOnTheScreen) {
    const Font* font = engine.System<UiSystem>().GetFont();
    // The letters' sizes come from the font, so without one there is nothing to measure and the
    // test is skipped instead of failing.
    if (font == nullptr) {
        GTEST_SKIP() << "no font on this machine";
    }
    // The longest texts the counter's formatter writes: the most fraction digits below a million,
    // each symbol with all six digits, past the last symbol the multiple in full, and the signs.
    std::vector<double> counts = {0.0,
                                  999999.999,
                                  -999999.999,
                                  1e40,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max()};
    // Multiplies by 1000 to the power symbol + 1, so symbol 1 gives 999.999 million and symbol 10
    // gives 999.999 times 10 to the 33rd. The 1e40 in the list above lies beyond these.
    for (int symbol = 1; symbol <= 10; ++symbol) {
        counts.push_back(999.999 * std::pow(1000.0, symbol + 1));
        counts.push_back(-999.999 * std::pow(1000.0, symbol + 1));
    }
    constexpr float ShownScale = 0.7f; // where the levels bar's tweens bring the counter
    TextLabel& text = *controller->hud.currencyText;
    Object& counter = controller->hud.currencyCounter->GetObject();
    // The counter is put at its shown size by hand, since no frames run here to let the tweens do
    // it.
    counter.SetLocalScale(Vec3(ShownScale));
    std::vector<GlyphQuad> quads;
    // The narrowest canvas the game has (every tall screen's), and a landscape one.
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1170, 2532), Vec2(1280, 720)}) {
        engine.System<UiSystem>().SetScreenSize(screen.x, screen.y);
        Vec2 half = engine.System<UiSystem>().CanvasSize() * 0.5f;
        for (double count : counts) {
            // Writes the text as the counter would show it, with the currency symbol after the
            // number, because that symbol adds to the width to be tested.
            text.text = ShortScaleString::ParseDouble(count, 3, 1000000, true) + controller->currencySymbol;
            SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y << ": " << text.text);
            Vec2 pill[4];
            // Reads the frame of the counter before the label is scaled. The pulse acts on the
            // label only, so this frame holds for both pulse values.
            controller->hud.currencyCounter->GetCanvasCorners(pill);
            // Resting, and at the top of its pulse.
            for (float pulse : {1.0f, 1.05f}) {
                text.GetObject().SetLocalScale(Vec3(pulse));
                TextLayout::Layout(*font, text, quads);
                ASSERT_FALSE(quads.empty());
                // Taken after the scale is set, so it includes the counter's 0.7 and the pulse: at
                // 1.05 a glyph comes out at 0.735 of its laid-out size.
                Mat4 toCanvas = text.GetRectTransform()->GetLocalToCanvas();
                // Glyph quads carry a margin for the outline beyond the letters' advances.
                float margin = Font::Padding * font->ScaleFor(TextLayout::SettingsOf(*font, text).fontSize) *
                               ShownScale * pulse;
                for (const GlyphQuad& quad : quads) {
                    // Two opposite corners are enough, as the label is not rotated and they hold
                    // the extremes of x and y.
                    for (Vec2 corner : {quad.position.min, quad.position.max}) {
                        Vec2 at(toCanvas * Vec4(corner, 0.0f, 1.0f));
                        EXPECT_GE(at.x, -half.x);
                        // Keeps 10 units free at the right and at the top, the two edges the
                        // counter sits near. On the left it only has to stay on the screen.
                        EXPECT_LE(at.x, half.x - 10.0f) << "off the right edge";
                        EXPECT_LE(at.y, half.y - 10.0f) << "off the top";
                        // Only the resting text has to stay within the counter. At the top of the
                        // pulse it may stick out a little, as long as it stays on the screen.
                        if (pulse == 1.0f) {
                            EXPECT_LE(at.x, pill[2].x + margin) << "out of the counter";
                        }
                    }
                }
            }
            text.GetObject().SetLocalScale(Vec3(1.0f));
        }
    }
}

TEST_F(GameSceneUi, TheLevelOverScreenWaitsOffScreen) {
    struct Hidden {
        RectTransform* rect;
        float anchorY;
        float y;
    };
    // An anchor of 1 is the top edge of the canvas and 0 the bottom edge, so a hidden bar has a
    // positive y above the top and hidden buttons a negative y below the bottom.
    for (const Hidden& part :
         {Hidden{controller->hud.levelOverBar, 1.0f, PanelsBuilder::HiddenBarY},
          Hidden{controller->hud.levelOverNormalButton, 0.0f, PanelsBuilder::HiddenNormalButtonY},
          Hidden{controller->hud.levelOverDoubleButton, 0.0f, PanelsBuilder::HiddenDoubleButtonY}}) {
        SCOPED_TRACE(part.rect->GetObject().name);
        // Minimum and maximum are both checked because equal values pin the part to one height. If
        // they differed, the part would stretch with the screen and its y would no longer be a
        // plain distance from one edge.
        EXPECT_FLOAT_EQ(part.rect->GetAnchorMin().y, part.anchorY);
        EXPECT_FLOAT_EQ(part.rect->GetAnchorMax().y, part.anchorY);
        EXPECT_FLOAT_EQ(part.rect->GetAnchoredPosition().y, part.y);
        EXPECT_FALSE(Snapshot::IsShown(part.rect->GetObject()));
    }
    // The loop compares the parts with these constants and would still pass if a constant changed,
    // so the values themselves are pinned here.
    EXPECT_FLOAT_EQ(PanelsBuilder::HiddenBarY, 300.0f);
    EXPECT_FLOAT_EQ(PanelsBuilder::HiddenNormalButtonY, -340.0f);
    EXPECT_FLOAT_EQ(PanelsBuilder::HiddenDoubleButtonY, -140.0f);
    // The coin display's three parts: a faint image, the amount, the coin rectangle.
    const Object& display = controller->hud.levelOverCoinDisplay->GetObject();
    // The children are fetched by index below, so their order is part of what is tested and a new
    // child has to go after these three.
    ASSERT_GE(display.ChildCount(), 3u);
    EXPECT_NE(display.GetChild(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(display.GetChild(1)->GetComponent<TextLabel>(), nullptr);
    EXPECT_NE(display.GetChild(2)->GetComponent<RectTransform>(), nullptr);
    EXPECT_FALSE(Snapshot::IsShown(display));
    // The normal button: its first child has its image, its caption below it.
    const Object& normal = controller->hud.levelOverNormalButton->GetObject();
    EXPECT_NE(normal.GetComponent<Button>(), nullptr);
    EXPECT_NE(normal.GetChild(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(FindTextLabel(normal), nullptr);
    // The rewarded-video button's own image and button, child 0 an image and child 1 its caption.
    const Object& twice = controller->hud.levelOverDoubleButton->GetObject();
    // The button's object has an image of its own besides the one on child 0, so both are checked
    // separately.
    EXPECT_NE(twice.GetComponent<Image>(), nullptr);
    EXPECT_NE(twice.GetComponent<Button>(), nullptr);
    EXPECT_NE(twice.GetChild(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(twice.GetChild(1)->GetComponent<TextLabel>(), nullptr);
    // The bar's image is its first child; the title the first label below it.
    EXPECT_NE(controller->hud.levelOverBar->GetObject().GetChild(0)->GetComponent<Image>(), nullptr);
    // The search takes the first label it meets, so another label placed before the title would be
    // taken for it.
    EXPECT_NE(FindTextLabel(controller->hud.levelOverBar->GetObject()), nullptr);
}

TEST_F(GameSceneUi, PanelsAreHiddenWithTheirContentAtScaleZeroAndShowOverTheFade) {
    const Object& canvas = parts.hud.canvas->GetObject();
    for (Image* panel : {controller->hud.settingsVibrationSoundPanel,
                         controller->hud.settingsVibrationOnlyPanel, controller->hud.levelCompletedPanel}) {
        SCOPED_TRACE(panel->GetObject().name);
        // Three things are checked on a closed panel: its object is off, its image is transparent
        // and its content is scaled to nothing. An opening animation can thus start from zero
        // without a flash of the finished panel.
        EXPECT_FALSE(panel->GetObject().IsActiveSelf());
        EXPECT_FLOAT_EQ(panel->GetAlpha(), 0.0f);
        ASSERT_GE(panel->GetObject().ChildCount(), 1u);
        EXPECT_EQ(panel->GetObject().GetChild(0)->GetLocalScale(), Vec3(0.0f));
    }
    // Draw order is child order: the all-levels panel over the dark fade, the settings under it.
    auto order = [&](const Component* c) {
        return c->GetObject().GetSiblingIndex();
    };
    // A sibling index counts places under one parent, so the comparisons below mean something only
    // between objects that lie side by side. This ties the fade image to the canvas itself.
    EXPECT_EQ(controller->hud.fadeImage->GetObject().GetParent(), &canvas);
    EXPECT_GT(order(controller->hud.levelCompletedPanel), order(controller->hud.fadeImage));
    // The fade therefore darkens an open settings panel too, while the all-levels panel stays
    // visible above it.
    EXPECT_LT(order(controller->hud.settingsVibrationSoundPanel), order(controller->hud.fadeImage));
    // The serve catcher lies under the settings button, so a tap there opens the panel instead.
    EXPECT_LT(controller->hud.firstInteractionButton->GetSiblingIndex(),
              order(controller->hud.settingsButton));
}

TEST_F(GameSceneUi, TheHudButtonsTakeTheirTapsThroughHitTesting) {
    Canvas& canvas = *parts.hud.canvas;
    Frames(60); // the fade is gone, the serve catcher up
    ASSERT_TRUE(controller->hud.firstInteractionButton->IsActiveInHierarchy());
    // TapObject does not call the button directly; the result tells whether the tap got through,
    // so an object lying over the button would make this fail.
    TapResult settingsTap = canvas.TapObject(controller->hud.settingsButton->GetObject());
    EXPECT_EQ(settingsTap.outcome, TapOutcome::Pressed);
    EXPECT_EQ(settingsTap.button, controller->hud.settingsButton->GetObject().GetComponent<Button>());
    Seconds(0.7); // the press, then the panel over everything
    TapResult close = canvas.TapObject(controller->hud.closeSettingsPanelButton->GetObject());
    EXPECT_EQ(close.outcome, TapOutcome::Pressed);
    // The closing panel lies over the serve catcher, so it needs this time to go away before the
    // next tap can get through.
    Seconds(0.6);
    TapResult serve = canvas.TapObject(*controller->hud.firstInteractionButton);
    EXPECT_EQ(serve.outcome, TapOutcome::Pressed);
    EXPECT_EQ(serve.button, controller->hud.firstInteractionButton->GetComponent<Button>());
    // The catcher switches itself off only when its handler runs, so this shows that the tap had
    // its effect and was not merely reported as pressed.
    EXPECT_FALSE(controller->hud.firstInteractionButton->IsActiveSelf()) << "its handler ran";
}

TEST_F(GameSceneUi, TheFadeImageCatchesEveryTapWhileItIsUp) {
    // No frames are run first, unlike in the test above, so the fade is still up from the build.
    // If this fails, the rest would test the wrong situation.
    ASSERT_TRUE(controller->hud.fadeImage->GetObject().IsActiveInHierarchy());
    TapResult tap = parts.hud.canvas->TapObject(*controller->hud.firstInteractionButton);
    EXPECT_EQ(tap.outcome, TapOutcome::Blocked);
    // Names the object that took the tap, since a different object in the way would give the same
    // blocked outcome.
    EXPECT_EQ(tap.caughtBy, &controller->hud.fadeImage->GetObject());
    // In the test above a successful tap switches the catcher off, so its still being active means
    // that the handler did not run.
    EXPECT_TRUE(controller->hud.firstInteractionButton->IsActiveSelf());
}

} // namespace
