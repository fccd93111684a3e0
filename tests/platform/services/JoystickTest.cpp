/*
 * Feeds an on-screen joystick from a finger's drag, four keys, a pad's stick and a direct vector,
 * then reads its two axes. The sources add up to one vector that is held within the unit circle. A
 * drag belongs to the finger id that began it, and moves or ends with another id have no effect.
 * Disabling sets the axes to zero and drops the drag, while keys and pad count again after
 * enabling. The last test keeps a joystick in the registry across scene loads.
 */
#include "platform/services/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/services/JoystickRegistry.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// With 100 units to the rim, an offset reads directly as hundredths of an axis: 50 units give 0.5.
constexpr float Radius = 100.0f;
// One over the square root of two: each axis of a full push at 45 degrees.
constexpr float Diagonal = 0.70710678f;
// Away from the origin on both axes, so code that used the finger's position in place of its
// offset would fail.
const Vec2 Start{200.0f, -300.0f};

Joystick MakeJoystick() {
    JoystickDef def;
    def.radius = Radius;
    def.padDeadZone = 0.2f;
    return Joystick("joystick", def);
}

void ExpectAxes(const Joystick& joystick, Vec2 expected) {
    EXPECT_NEAR(joystick.Horizontal(), expected.x, 1e-5f);
    EXPECT_NEAR(joystick.Vertical(), expected.y, 1e-5f);
}

// Compares exactly, where ExpectAxes allows 1e-5. A tiny rest left on an axis would pass there,
// yet it would still count as a push.
void ExpectExactlyZero(const Joystick& joystick) {
    EXPECT_EQ(joystick.Horizontal(), 0.0f);
    EXPECT_EQ(joystick.Vertical(), 0.0f);
}

TEST(JoystickDisabled, ReadsZeroWhateverFeedsIt) {
    Joystick joystick = MakeJoystick();
    ASSERT_TRUE(joystick.BeginDrag(1, Start));
    joystick.MoveDrag(1, Start + Vec2(50.0f, 0.0f));
    // The order is left, right, up, down, so this holds right and up.
    joystick.SetKeys(false, true, true, false);
    joystick.SetPadStick({0.0f, 1.0f});
    joystick.SetDirect({-1.0f, 0.0f});
    joystick.Disable();
    ExpectExactlyZero(joystick);
    EXPECT_FALSE(joystick.View().shown);

    // Keys and the pad are held levels: they count again once enabled. The drag is gone for good.
    joystick.SetDirect({0.0f, 0.0f});
    joystick.Enable();
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_GT(joystick.Vertical(), 0.0f);
}

TEST(JoystickDisabled, ADragStartedWhileDisabledDoesNothingEvenAfterEnabling) {
    Joystick joystick = MakeJoystick();
    joystick.Disable();
    EXPECT_FALSE(joystick.BeginDrag(1, Start));
    joystick.MoveDrag(1, Start + Vec2(0.0f, 80.0f));
    ExpectExactlyZero(joystick);
    joystick.Enable();
    // The finger is still down from before, but its drag was refused, so its moves stay without
    // effect after enabling too.
    joystick.MoveDrag(1, Start + Vec2(0.0f, 90.0f));
    ExpectExactlyZero(joystick);
    EXPECT_FALSE(joystick.View().shown);
}

TEST(JoystickDisabled, DisablingMidDragReturnsToZeroAndDropsTheDrag) {
    Joystick joystick = MakeJoystick();
    ASSERT_TRUE(joystick.BeginDrag(1, Start));
    joystick.MoveDrag(1, Start + Vec2(-60.0f, 0.0f));
    ExpectAxes(joystick, {-0.6f, 0.0f});
    joystick.Disable();
    ExpectExactlyZero(joystick);
    joystick.Enable();
    joystick.MoveDrag(1, Start + Vec2(-70.0f, 0.0f));
    ExpectExactlyZero(joystick);
    // Ending a drag that was already dropped must do no harm, as the finger still lifts at some
    // point.
    joystick.EndDrag(1);

    // A new touch starts a new stick where it lands.
    const Vec2 elsewhere{-400.0f, 100.0f};
    ASSERT_TRUE(joystick.BeginDrag(2, elsewhere));
    // The offset is measured from the new landing point: -30 of 100 units gives -0.3.
    joystick.MoveDrag(2, elsewhere + Vec2(0.0f, -30.0f));
    ExpectAxes(joystick, {0.0f, -0.3f});
}

TEST(JoystickDrag, AxesAreTheOffsetOverTheRadiusHeldToTheUnitCircle) {
    struct Case {
        Vec2 offset; // canvas units from where the finger came down, y up
        Vec2 axes;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{50.0f, 0.0f}, {0.5f, 0.0f}},
        {{0.0f, -25.0f}, {0.0f, -0.25f}},
        {{30.0f, 40.0f}, {0.3f, 0.4f}},
        {{100.0f, 0.0f}, {1.0f, 0.0f}},
        {{-300.0f, 0.0f}, {-1.0f, 0.0f}},
        {{300.0f, 400.0f}, {0.6f, 0.8f}}, // beyond the rim: direction kept
        {{-200.0f, -200.0f}, {-Diagonal, -Diagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        Joystick joystick = MakeJoystick();
        ASSERT_TRUE(joystick.BeginDrag(3, Start));
        // For the offset (300, 400) the length is 500, five times the radius, so it is cut to the
        // rim as (0.6, 0.8). The knob then sits at (260, -220), not under the finger.
        joystick.MoveDrag(3, Start + c.offset);
        ExpectAxes(joystick, c.axes);
        const JoystickView view = joystick.View();
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.centre, Start);
        // The tolerance is a hundred times that of the axes, since the axis is multiplied by the
        // radius.
        EXPECT_NEAR(view.knob.x, Start.x + c.axes.x * Radius, 1e-3f) << "the knob stays on the stick";
        EXPECT_NEAR(view.knob.y, Start.y + c.axes.y * Radius, 1e-3f);
        joystick.EndDrag(3);
        ExpectExactlyZero(joystick);
        EXPECT_FALSE(joystick.View().shown);
    }
}

TEST(JoystickDrag, OneFingerAtATime) {
    Joystick joystick = MakeJoystick();
    ASSERT_TRUE(joystick.BeginDrag(1, Start));
    // The second finger is turned away while the first holds the stick. Neither its move nor its
    // end may disturb the first drag, which goes on to read 20 / 100.
    EXPECT_FALSE(joystick.BeginDrag(2, Start + Vec2(500.0f, 0.0f)));
    joystick.MoveDrag(2, Start + Vec2(0.0f, 90.0f));
    joystick.EndDrag(2);
    joystick.MoveDrag(1, Start + Vec2(20.0f, 0.0f));
    ExpectAxes(joystick, {0.2f, 0.0f});
    EXPECT_EQ(joystick.View().centre, Start);
}

TEST(JoystickKeys, FourKeysGiveFullAxesAndNormalisedDiagonals) {
    struct Case {
        bool left, right, up, down;
        Vec2 axes;
    };
    // Opposite keys cancel before the length is limited. Left, right and up together give a full
    // (0, 1), not a shortened diagonal.
    const Case cases[] = {
        {false, false, false, false, {0.0f, 0.0f}},
        {true, false, false, false, {-1.0f, 0.0f}},
        {false, true, false, false, {1.0f, 0.0f}},
        {false, false, true, false, {0.0f, 1.0f}},
        {false, false, false, true, {0.0f, -1.0f}},
        {false, true, true, false, {Diagonal, Diagonal}},
        {true, false, false, true, {-Diagonal, -Diagonal}},
        {true, true, false, false, {0.0f, 0.0f}},
        {true, true, true, false, {0.0f, 1.0f}},
        {true, true, true, true, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right << c.up << c.down);
        Joystick joystick = MakeJoystick();
        joystick.SetKeys(c.left, c.right, c.up, c.down);
        ExpectAxes(joystick, c.axes);
        EXPECT_LE(std::hypot(joystick.Horizontal(), joystick.Vertical()), 1.0f + 1e-6f);
    }
}

TEST(JoystickPad, TheDeadZoneSwallowsDriftAndTheRestStretchesToFull) {
    struct Case {
        Vec2 stick;
        Vec2 axes;
    };
    // Dead zone 0.2: a push of 0.6 is halfway along what remains.
    const Case cases[] = {
        {{0.1f, 0.1f}, {0.0f, 0.0f}},   {{0.0f, -0.2f}, {0.0f, 0.0f}},        {{0.6f, 0.0f}, {0.5f, 0.0f}},
        {{0.0f, -1.0f}, {0.0f, -1.0f}}, {{1.0f, 1.0f}, {Diagonal, Diagonal}}, // a square pad's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        Joystick joystick = MakeJoystick();
        // A push of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, and one of exactly 0.2 still reads as
        // zero. The corner (1, 1) is longer than 1 and is brought back to the circle.
        joystick.SetPadStick(c.stick);
        ExpectAxes(joystick, c.axes);
    }
}

TEST(JoystickInputs, CombineAsOneVectorWithinTheUnitCircle) {
    struct Case {
        const char* name;
        Vec2 drag; // offset in radii, none when zero
        int keys;  // bits: 1 left, 2 right, 4 up, 8 down
        Vec2 pad;
        Vec2 axes;
    };
    // The pad passes its dead zone before it is added, so 0.6 counts as 0.5 and a drift of 0.15 as
    // nothing. Only the sum is limited: key up with pad right makes (1, 1), which becomes the
    // diagonal, while (0.5, 0.5) is short enough to stay.
    const Case cases[] = {
        {"pad adds to a half drag", {0.5f, 0.0f}, 0, {0.0f, 0.6f}, {0.5f, 0.5f}},
        {"key against pad cancels", {0.0f, 0.0f}, 1, {1.0f, 0.0f}, {0.0f, 0.0f}},
        {"key and pad the same way saturate", {0.0f, 0.0f}, 2, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"key up and pad right", {0.0f, 0.0f}, 4, {1.0f, 0.0f}, {Diagonal, Diagonal}},
        {"drift under a key does not bend it", {0.0f, 0.0f}, 8, {0.15f, 0.0f}, {0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Joystick joystick = MakeJoystick();
        if (c.drag != Vec2(0.0f)) {
            ASSERT_TRUE(joystick.BeginDrag(1, Start));
            // The table gives the drag in radii, so 0.5 becomes 50 canvas units here.
            joystick.MoveDrag(1, Start + c.drag * Radius);
        }
        joystick.SetKeys((c.keys & 1) != 0, (c.keys & 2) != 0, (c.keys & 4) != 0, (c.keys & 8) != 0);
        joystick.SetPadStick(c.pad);
        ExpectAxes(joystick, c.axes);
    }
}

TEST(JoystickInputs, ReleasingEverythingReadsExactlyZero) {
    Joystick joystick = MakeJoystick();
    ASSERT_TRUE(joystick.BeginDrag(1, Start));
    joystick.MoveDrag(1, Start + Vec2(13.0f, -7.0f));
    joystick.SetKeys(true, false, true, false);
    joystick.SetPadStick({0.33f, 0.71f});
    joystick.SetDirect({0.2f, 0.1f});
    // Lets go of all four sources at once, the direct vector included.
    joystick.ReleaseAll();
    ExpectExactlyZero(joystick);
    // The joystick is still enabled and takes new input. The exact vector coming back also shows
    // that nothing of the old sources is mixed in.
    joystick.SetDirect({0.3f, -0.4f});
    ExpectAxes(joystick, {0.3f, -0.4f});
    // One axis that is not a number discards the whole vector, so the vertical reads 0 and not
    // 0.5.
    joystick.SetDirect({std::nanf(""), 0.5f});
    ExpectExactlyZero(joystick);
}

class JoystickRegistryTest : public Support::EngineFixture {};

TEST_F(JoystickRegistryTest, FindsAJoystickByNameAndKeepsItAcrossSceneLoads) {
    // Runs at each load, so the second load adds a name that is already there. The registry must
    // keep the joystick it has: the pointer stays the same, the disabled state survives, and there
    // is still one entry.
    engine.RegisterScene("court", [](Engine& e) { e.System<JoystickRegistry>().Add("joystick"); });
    engine.LoadSceneNow("court");
    auto& registry = engine.System<JoystickRegistry>();
    Joystick* joystick = registry.Find("joystick");
    ASSERT_NE(joystick, nullptr);
    // Names are matched with regard to upper and lower case.
    EXPECT_EQ(registry.Find("Joystick"), nullptr);
    joystick->Disable();
    engine.LoadSceneNow("court");
    EXPECT_EQ(registry.Find("joystick"), joystick);
    EXPECT_FALSE(joystick->IsEnabled()) << "the game switches it on again itself";
    EXPECT_EQ(registry.All().size(), 1u);
}

} // namespace
