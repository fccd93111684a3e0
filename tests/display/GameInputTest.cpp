// The game scene in a real window, played by keys and a pad as SDL delivers them: Space, Enter and
// keypad Enter tap the serve prompt, Esc opens and closes the settings, a pad's A and Start do the same,
// and whatever a finger could not tap the keys cannot either. The frames are stepped in game time, so
// what a press meets does not hang on the machine's speed.

#include "ball/Ball.h"
#include "characters/Autopilot.h"
#include "characters/Player.h"
#include "display/DisplayFixture.h"
#include "flow/GameController.h"
#include "platform/app/InputRouter.h"
#include "platform/app/WindowedLoop.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tools/GameLaunch.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace Platform;
using namespace Project::Scripts;
using namespace Support;

namespace {

class GameInput : public DisplayFixture {
protected:
    // A level after the tutorial, on a fresh save of its own: its set-up waits for the serve tap.
    void Start() {
        std::string problem = Open(GlslDialect::Core330);
        ASSERT_TRUE(problem.empty()) << problem;
        save = std::filesystem::temp_directory_path() /
               ("fuse-rally-keys-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        GameOptions options;
        options.save = save.string();
        options.resetMode = DataResetMode::AllButLevel;
        options.debugLevel = 2;
        options.seed = 3;
        GameLaunch::Prepared prepared = GameLaunch::Prepare(options);
        ASSERT_TRUE(prepared.error.empty()) << prepared.error;
        std::string refused = prepared.open();
        ASSERT_TRUE(refused.empty()) << refused;
        loop = std::make_unique<WindowedLoop>(engine, *window, *renderer);
        engine.LoadSceneNow(prepared.setup(engine));
        controller = GameController::Instance;
        ASSERT_NE(controller, nullptr);
        Frame();
    }
    void Finish() {
        loop.reset();
        std::filesystem::remove(save);
    }

    // One frame of the window's loop in game time: the events SDL has for it, the held keys and the
    // pad's stick, then a step of 1/60 s (the loop's own step follows the real clock).
    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            loop->HandleEvent(event);
        }
        loop->Input().Update();
        Step(1);
    }

    // Down and up, as the window system sends them, then the frame that takes them in.
    void Press(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = SDL_GetWindowID(window->Handle());
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        Frame();
    }

    // Game frames of 1/60 s until the condition holds; false after `seconds` of them.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (condition()) {
                return true;
            }
            Step(1);
        }
        return condition();
    }

    bool PromptTappable() const { return Autopilot::ServePromptTappable(*controller); }
    bool BombInPlay() const { return controller->GetState().theBall != nullptr; }
    // A serve, had one been started, has its bomb in the air within this time.
    bool ServedWithin(double seconds) {
        return StepUntil([&] { return BombInPlay(); }, seconds);
    }
    bool SettingsOpen() const {
        return controller->hud.settingsVibrationSoundPanel->GetObject().IsActiveInHierarchy() ||
               controller->hud.settingsVibrationOnlyPanel->GetObject().IsActiveInHierarchy();
    }
    bool Pressing() const { return controller->hud.fadeImage->GetObject().IsActiveInHierarchy(); }

    std::filesystem::path save;
    std::unique_ptr<WindowedLoop> loop;
    GameController* controller = nullptr;
};

class ServeKey : public ::testing::TestWithParam<SDL_Keycode>, protected GameInput {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

TEST_P(ServeKey, TapsTheServePromptOnceItCanBeTapped) {
    // Before the prompt is up the key is a tap on nothing.
    ASSERT_FALSE(PromptTappable());
    Press(GetParam());
    ASSERT_TRUE(StepUntil([&] { return PromptTappable(); }, 5.0)) << "the serve prompt never came up";
    EXPECT_FALSE(ServedWithin(2.0));
    ASSERT_TRUE(PromptTappable());

    Press(GetParam());
    EXPECT_FALSE(controller->hud.firstInteractionButton->IsActiveSelf()) << "the prompt took the tap";
    EXPECT_TRUE(ServedWithin(3.0)) << "no bomb was served";
}

INSTANTIATE_TEST_SUITE_P(Keys, ServeKey, ::testing::Values(SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER),
                         [](const ::testing::TestParamInfo<SDL_Keycode>& testCase) {
                             std::string name = SDL_GetKeyName(testCase.param);
                             std::erase(name, ' ');
                             return name;
                         });

class GameKeys : public ::testing::Test, protected GameInput {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

TEST_F(GameKeys, EscOpensTheSettingsAndClosesThemAsTheirButtonsWould) {
    ASSERT_TRUE(StepUntil([&] { return PromptTappable(); }, 5.0));

    // Open: the settings button's press first, the panel 0.2 s later.
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(Pressing()) << "the press animation's touch catcher is up";
    EXPECT_FALSE(SettingsOpen());
    // A second Esc during the press lands on the touch catcher: nothing.
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(StepUntil([&] { return SettingsOpen() && !Pressing(); }, 1.0));
    Step(30); // the panel's content has grown in

    // The open panel lies over the serve prompt: Space cannot reach it.
    Press(SDLK_SPACE);
    EXPECT_FALSE(ServedWithin(2.0));
    EXPECT_TRUE(SettingsOpen());

    // Close: through the panel's close button, with its press and delays.
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(Pressing());
    EXPECT_TRUE(SettingsOpen());
    ASSERT_TRUE(StepUntil([&] { return !SettingsOpen(); }, 2.0)) << "the panel stayed open";
    ASSERT_TRUE(StepUntil([&] { return !Pressing(); }, 1.0));

    ASSERT_TRUE(PromptTappable());
    Press(SDLK_SPACE);
    EXPECT_TRUE(ServedWithin(3.0));
}

TEST_F(GameKeys, EscDuringAServeFindsTheSettingsButtonUnpressable) {
    ASSERT_TRUE(StepUntil([&] { return PromptTappable(); }, 5.0));
    Press(SDLK_SPACE);
    ASSERT_FALSE(controller->hud.firstInteractionButton->IsActiveSelf());
    Press(SDLK_ESCAPE); // the settings button is dimmed for the length of a serve
    Step(30);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_FALSE(Pressing());
}

// SDL's virtual game controller, attached before the window's input opens the pads it finds.
class GamePad : public ::testing::Test, protected GameInput {
protected:
    void SetUp() override {
        // The hidden test window never has the focus, and SDL drops the pads of an unfocused window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device)) << "the virtual pad has no game controller mapping";
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Start();
    }
    void TearDown() override {
        Finish();
        if (pad != nullptr) {
            SDL_JoystickClose(pad);
        }
        if (device >= 0) {
            SDL_JoystickDetachVirtual(device);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    void PressButton(SDL_GameControllerButton button) {
        for (Uint8 state : {Uint8{SDL_PRESSED}, Uint8{SDL_RELEASED}}) {
            ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, state), 0) << SDL_GetError();
            Frame(); // the poll updates the pad and hands out its events
        }
    }

    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamePad, StartTogglesTheSettingsAndAServes) {
    ASSERT_TRUE(StepUntil([&] { return PromptTappable(); }, 5.0));

    PressButton(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(StepUntil([&] { return SettingsOpen() && !Pressing(); }, 1.0)) << "Start did not open them";
    Step(30);
    PressButton(SDL_CONTROLLER_BUTTON_A); // on the panel, not the prompt
    EXPECT_FALSE(ServedWithin(2.0));
    PressButton(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(StepUntil([&] { return !SettingsOpen() && !Pressing(); }, 2.0)) << "Start did not close them";

    PressButton(SDL_CONTROLLER_BUTTON_B); // bound to nothing
    EXPECT_FALSE(ServedWithin(2.0));
    PressButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(controller->hud.firstInteractionButton->IsActiveSelf());
    EXPECT_TRUE(ServedWithin(3.0));
}

// A whole level with nothing but the pad: the left stick walks the player under the bomb's line, A
// serves, and on the level-over screen A takes the plain reward, so the next level is set up.
TEST_F(GamePad, AWholeLevelPlaysWithThePadAlone) {
    constexpr float Full = 32767.0f;
    const int32_t firstLevel = controller->GetState().level;
    float leftmost = 1e9f;
    float rightmost = -1e9f;
    bool levelOver = false;
    for (int frame = 0; frame < 60 * 300 && controller->GetState().level == firstLevel; ++frame) {
        levelOver = levelOver || controller->gameState == GameSate::OverUI;
        Object* root = controller->player->GetObject().GetParent();
        const Vec3 at = root->GetPosition();
        leftmost = std::min(leftmost, at.x);
        rightmost = std::max(rightmost, at.x);
        // Where a person would walk: under a bomb on its way, else back to the middle.
        Vec3 target(0.0f, 0.0f, at.z);
        if (Ball* ball = controller->GetState().theBall) {
            const auto* body = ball->GetObject().GetComponent<RigidBody>();
            if (body != nullptr && body->GetVelocity().z > 0.5f) {
                target.x = ball->GetObject().GetPosition().x;
            }
        }
        const Vec3 local = glm::inverse(root->GetRotation()) * ((target - at) / 0.25f);
        const Vec2 stick = glm::clamp(Vec2(local.x, local.z), Vec2(-1.0f), Vec2(1.0f));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(stick.x * Full));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-stick.y * Full));
        // A now and then, as a person presses it when a prompt or a button asks for it.
        const bool pressA = frame % 30 == 0;
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, pressA ? SDL_PRESSED : SDL_RELEASED);
        Frame();
    }
    EXPECT_TRUE(levelOver) << "the level never ended";
    EXPECT_EQ(controller->GetState().level, firstLevel + 1) << "the level-over screen kept the game";
    EXPECT_GT(rightmost - leftmost, 1.0f) << "the stick never walked the player";
}

} // namespace
