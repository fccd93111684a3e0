// The window loop's input and window events, fed as SDL would feed them, on the demo scene.

#include "display/DisplayFixture.h"
#include "platform/app/DemoDirector.h"
#include "platform/app/InputRouter.h"
#include "platform/app/WindowedLoop.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/InputActions.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/services/PointerInput.h"
#include "support/HookRecorder.h"

#include <SDL.h>

using namespace Platform;
using namespace Support;

namespace {

class WindowInput : public ::testing::Test, protected DisplayFixture {
protected:
    // The order counts: the window and renderer must exist before the loop can refer to them, and
    // the demo is loaded before any frame is stepped. A failed Open stops here, before either
    // pointer is used.
    void SetUp() override {
        std::string problem = Open(GlslDialect::Core330);
        ASSERT_TRUE(problem.empty()) << problem;
        LoadDemo();
        loop = std::make_unique<WindowedLoop>(engine, *window, *renderer);
        Step(30); // faded in
        loop->RunFrame();
    }
    // The loop works on the fixture's engine, window and renderer, so it goes before they do.
    void TearDown() override { loop.reset(); }

    // A canvas point in window points (top-left origin), for a window showing the whole canvas.
    Vec2 WindowPoint(Vec2 canvas) const {
        int w = 0;
        int h = 0;
        window->PointSize(w, h);
        // The canvas is 1080 x 1920 with its origin in the middle and y upwards, while window
        // points run down from the top. In a 540 x 960 window, (0, 0) becomes (270, 480) and the
        // corner (540, 960) becomes (540, 0).
        return {(canvas.x / 1080.0f + 0.5f) * static_cast<float>(w),
                (0.5f - canvas.y / 1920.0f) * static_cast<float>(h)};
    }
    // The event goes straight to the loop and not through SDL's queue, so its effect can be
    // checked on the next line. Positions lose their fraction here, which is one reason the
    // joystick checks allow a tolerance.
    void Mouse(Uint32 type, Vec2 at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(at.y);
            // Motion is sent as a drag, with the left button held.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
        }
        loop->HandleEvent(event);
    }
    // The zeroed event has repeat at 0, so each call counts as a fresh press. No key-up follows.
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        loop->HandleEvent(event);
    }
    // SDL reports touches as fractions of the window, 0 to 1 on each axis, unlike the mouse's
    // points.
    void Finger(Uint32 type, SDL_FingerID id, Vec2 normalised) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = normalised.x;
        event.tfinger.y = normalised.y;
        loop->HandleEvent(event);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        loop->HandleEvent(event);
    }
    DemoDirector& Director() {
        return *engine.GetScene().Find("Demo Director")->GetComponent<DemoDirector>();
    }
    Joystick& Stick() { return *engine.System<JoystickRegistry>().Find("joystick"); }

    std::unique_ptr<WindowedLoop> loop;
};

TEST_F(WindowInput, APressOnTheButtonTapsItAndNothingElse) {
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(DemoScene::ButtonCentre));
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(DemoScene::ButtonCentre));
    EXPECT_EQ(Director().Taps(), 1);
    EXPECT_FALSE(Stick().IsDragging()) << "the button took the touch";
    // A finger does the same.
    int w = 0;
    int h = 0;
    window->PointSize(w, h);
    Vec2 at = WindowPoint(DemoScene::ButtonCentre);
    // Dividing by the window's size turns the same button position into the fractions a touch
    // needs.
    Finger(SDL_FINGERDOWN, 7, {at.x / static_cast<float>(w), at.y / static_cast<float>(h)});
    Finger(SDL_FINGERUP, 7, {at.x / static_cast<float>(w), at.y / static_cast<float>(h)});
    // Taps is a running total: one from the mouse and one from the finger.
    EXPECT_EQ(Director().Taps(), 2);
}

TEST_F(WindowInput, EveryPrimaryPressIsReportedWhateverTakesIt) {
    auto& pointer = engine.System<PointerInput>();
    for (Vec2 canvas : {DemoScene::ButtonCentre, Vec2(0.0f, 0.0f)}) { // a button's, the joystick's
        SCOPED_TRACE(canvas.x);
        Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(canvas));
        Mouse(SDL_MOUSEBUTTONUP, WindowPoint(canvas));
        Step(1);
        // The press shows up in the first frame stepped after it, though the button was already
        // released by then, and is gone again in the next.
        EXPECT_TRUE(pointer.PrimaryWentDown());
        Step(1);
        EXPECT_FALSE(pointer.PrimaryWentDown()) << "one press, one frame";
    }
}

TEST_F(WindowInput, APressOnTheCourtDrivesTheFloatingJoystick) {
    Vec2 start(0.0f, 0.0f);
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(start));
    ASSERT_TRUE(Stick().IsDragging());
    EXPECT_EQ(Director().Taps(), 0);
    // Right and up on the screen by more than the stick's radius: full right, full up.
    Mouse(SDL_MOUSEMOTION, WindowPoint(start + Vec2(400.0f, 0.0f)));
    // 400 canvas units lie past the stick's radius, so the axis stops at 1 instead of growing with
    // the distance.
    EXPECT_NEAR(Stick().Horizontal(), 1.0f, 0.02f);
    EXPECT_NEAR(Stick().Vertical(), 0.0f, 0.02f);
    Mouse(SDL_MOUSEMOTION, WindowPoint(start + Vec2(0.0f, 75.0f)));
    // The offset is taken from where the press began, not from the last motion. 75 units giving
    // one half puts full deflection at 150, if the axis is linear.
    EXPECT_NEAR(Stick().Vertical(), 0.5f, 0.05f);
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(start));
    EXPECT_FALSE(Stick().IsDragging());
    EXPECT_EQ(Stick().Axes(), Vec2(0.0f));
}

TEST_F(WindowInput, KeysTriggerTheActionsBoundToThem) {
    std::vector<std::string> journal;
    auto& owner = engine.GetScene().CreateObject("binder").AddComponent<HookRecorder>(journal, "b");
    InputActions& actions = engine.System<InputActions>();
    // Three keys share one action and must all end in the same callback; the recorder writes
    // "b:ping" for Serve and "b:pong" for Settings.
    actions.Bind("Serve", {InputControl::Space, InputControl::Enter, InputControl::KeypadEnter},
                 Callback::Of<&HookRecorder::Ping>(&owner));
    actions.Bind("Settings", {InputControl::Escape}, Callback::Of<&HookRecorder::Pong>(&owner));
    struct Press {
        SDL_Keycode key;
        int serves;
        int settings;
    };
    // The numbers are totals so far, not counts per key. Tab and F2 are bound to nothing, so the
    // totals stay at 3 and 1.
    const Press presses[] = {{SDLK_SPACE, 1, 0},    {SDLK_RETURN, 2, 0}, {SDLK_ESCAPE, 2, 1},
                             {SDLK_KP_ENTER, 3, 1}, {SDLK_TAB, 3, 1},    {SDLK_F2, 3, 1}};
    auto count = [&](const char* entry) {
        return std::count(journal.begin(), journal.end(), entry);
    };
    for (const Press& press : presses) {
        Key(press.key);
        EXPECT_EQ(count("b:ping"), press.serves) << SDL_GetKeyName(press.key);
        EXPECT_EQ(count("b:pong"), press.settings) << SDL_GetKeyName(press.key);
    }
    // A held key's repeats are no new presses.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_SPACE;
    repeat.key.repeat = 1;
    loop->HandleEvent(repeat);
    EXPECT_EQ(count("b:ping"), 3);
    // Once its owner is gone, the binding does nothing at all.
    engine.GetScene().Destroy(owner.GetObject());
    // Pressed once directly after Destroy and once more after a frame, so the binding must be dead
    // both before and after the scene has moved on.
    Key(SDLK_SPACE);
    Step(1);
    Key(SDLK_SPACE);
    EXPECT_EQ(count("b:ping"), 3);
}

TEST_F(WindowInput, F1AndAThreeFingerTapToggleTheDebugPanel) {
    DebugPanel& panel = engine.System<DebugPanel>();
    ASSERT_FALSE(panel.IsShown());
    Key(SDLK_F1);
    EXPECT_TRUE(panel.IsShown());
    loop->RunFrame(); // draws it
    Key(SDLK_F1);
    EXPECT_FALSE(panel.IsShown());

    // The fingers land one by one at 0.2, 0.4 and 0.6 of the width. The first may look like the
    // start of a drag, which the check below requires to be over once the third is down.
    for (SDL_FingerID finger = 1; finger <= 3; ++finger) {
        Finger(SDL_FINGERDOWN, finger, {0.2f * static_cast<float>(finger), 0.5f});
    }
    EXPECT_TRUE(panel.IsShown());
    EXPECT_FALSE(Stick().IsDragging()) << "the gesture is no drag";
    // A fourth finger of the same touch does not toggle again.
    Finger(SDL_FINGERDOWN, 4, {0.9f, 0.5f});
    EXPECT_TRUE(panel.IsShown());
    // All four fingers lift before the next gesture, so the three that follow count as a new touch
    // and hide the panel.
    for (SDL_FingerID finger = 1; finger <= 4; ++finger) {
        Finger(SDL_FINGERUP, finger, {0.5f, 0.5f});
    }
    for (SDL_FingerID finger = 1; finger <= 3; ++finger) {
        Finger(SDL_FINGERDOWN, finger, {0.2f * static_cast<float>(finger), 0.5f});
    }
    EXPECT_FALSE(panel.IsShown());
}

TEST_F(WindowInput, LosingTheWindowPausesAndStopsTheClock) {
    std::vector<std::string> journal;
    engine.GetScene().CreateObject("witness").AddComponent<HookRecorder>(journal, "w");
    // Within this test the local type hides the fixture's Step method, so frames are run through
    // the loop instead.
    struct Step {
        Uint8 event;
        bool paused;
    };
    // Focus and minimising are separate reasons to pause. Gaining focus ends the first pause but
    // not the second, which lasts until the window is restored.
    const Step steps[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true},
                          {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                          {SDL_WINDOWEVENT_MINIMIZED, true},
                          {SDL_WINDOWEVENT_FOCUS_GAINED, true}, // still minimised
                          {SDL_WINDOWEVENT_RESTORED, false}};
    for (const Step& step : steps) {
        WindowEvent(step.event);
        EXPECT_EQ(engine.IsPaused(), step.paused) << int(step.event);
        // Read before the frame is run: an unchanged count afterwards means the loop skipped the
        // game's step.
        uint64_t frames = engine.time.frameCount;
        loop->RunFrame();
        EXPECT_EQ(engine.time.frameCount == frames, step.paused) << "steps only while in front";
    }
    // The pauses come at the first and third events, the resumes at the second and fifth. The
    // fourth changes nothing, so it must not call either hook.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:pause"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:resume"), 2);
}

TEST_F(WindowInput, ClosingTheWindowQuits) {
    std::vector<std::string> journal;
    engine.GetScene().CreateObject("witness").AddComponent<HookRecorder>(journal, "w");
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(engine.HasQuit());
    // False tells the caller to stop looping. The extra frame also checks that the quit hook isn't
    // called a second time.
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:quit"), 1);
}

TEST_F(WindowInput, PointersMapOntoTheCanvasGrownToTheWindow) {
    // The height stays at 1920 and the width follows the window's shape: 1920 * 900 / 960 = 1800,
    // or two canvas units to a point.
    window->SetPointSize(900, 960); // wider than portrait: the canvas grows to 1800 x 1920
    SDL_PumpEvents();
    // The frame lets the loop take up the new size before any point is mapped.
    loop->RunFrame();
    int w = 0;
    int h = 0;
    window->PointSize(w, h);
    // The figures below hold only for a window 900 points wide, and a window system is free to
    // refuse that size.
    if (w != 900) {
        GTEST_SKIP() << "the window system kept the window at " << w << "x" << h;
    }
    Vec2 canvas;
    ASSERT_TRUE(loop->Input().WindowToCanvas({450.0f, 480.0f}, canvas));
    EXPECT_NEAR(canvas.x, 0.0f, 2.0f);
    EXPECT_NEAR(canvas.y, 0.0f, 2.0f);
    // The window's top-right corner is the canvas's.
    ASSERT_TRUE(loop->Input().WindowToCanvas({899.0f, 0.0f}, canvas));
    // 899 * 2 - 900 = 898, within the tolerance of the right edge at 900.
    EXPECT_NEAR(canvas.x, 900.0f, 4.0f);
    EXPECT_NEAR(canvas.y, 960.0f, 4.0f);
    // Where a letter-boxed picture had its side bar: canvas, at one scale on both axes.
    ASSERT_TRUE(loop->Input().WindowToCanvas({100.0f, 240.0f}, canvas));
    // A portrait picture 540 wide would leave bars of 180 on each side, so x = 100 would be inside
    // one. Here it maps to 100 * 2 - 900 = -700, and y to 960 - 240 * 2 = 480.
    EXPECT_NEAR(canvas.x, -700.0f, 4.0f);
    EXPECT_NEAR(canvas.y, 480.0f, 4.0f);
    EXPECT_FALSE(loop->Input().WindowToCanvas({-5.0f, 480.0f}, canvas)) << "off the window";
    // A press there drags the joystick, as anywhere else on the court.
    Mouse(SDL_MOUSEBUTTONDOWN, {100.0f, 700.0f});
    // The press uses raw window points because WindowPoint assumes the 1080-wide canvas, which no
    // longer applies.
    EXPECT_TRUE(Stick().IsDragging());
}

} // namespace
