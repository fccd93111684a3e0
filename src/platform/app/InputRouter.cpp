/*
 * Routes SDL events through Handle as they come, and in Update polls what is held: the direction
 * keys and the pad's stick. Mouse and finger events meet in PointerDown, PointerMove and
 * PointerUp, told apart by a pointer id, and _dragPointer names the one that has the joysticks
 * until it lifts. The UI and the joysticks are looked up at each use and may be absent, which
 * skips their step. One pad is open at a time; its handle, its instance id and the rumble's
 * pointer change together.
 */
#include "platform/app/InputRouter.h"

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/InputActions.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/services/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

namespace Platform {

namespace {
constexpr int FingerPointer = 1;
constexpr int DebugGestureFingers = 3;

// The keys and pad buttons that can trigger the game's named actions.
bool ControlOfKey(SDL_Keycode key, InputControl& control) {
    // Leaves the control untouched when it returns false. Arrow keys serve twice: the press
    // triggers an action here, and Update steers with them while they are held. WASD only steers.
    switch (key) {
    case SDLK_SPACE:
        control = InputControl::Space;
        return true;
    case SDLK_RETURN:
        control = InputControl::Enter;
        return true;
    case SDLK_KP_ENTER:
        control = InputControl::KeypadEnter;
        return true;
    case SDLK_ESCAPE:
        control = InputControl::Escape;
        return true;
    case SDLK_LEFT:
        control = InputControl::Left;
        return true;
    case SDLK_RIGHT:
        control = InputControl::Right;
        return true;
    case SDLK_UP:
        control = InputControl::Up;
        return true;
    case SDLK_DOWN:
        control = InputControl::Down;
        return true;
    case SDLK_TAB:
        control = InputControl::Tab;
        return true;
    default:
        return false;
    }
}

// The D-pad gives the same controls as the arrow keys, so an action bound to Left answers to both.
// It does not steer, as Update reads only the left stick.
bool ControlOfPadButton(Uint8 button, InputControl& control) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        control = InputControl::PadA;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        control = InputControl::PadB;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        control = InputControl::PadX;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        control = InputControl::PadY;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        control = InputControl::PadStart;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        control = InputControl::PadBack;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        control = InputControl::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        control = InputControl::Right;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        control = InputControl::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        control = InputControl::Down;
        return true;
    default:
        return false;
    }
}
} // namespace

InputRouter::InputRouter(Engine& engine, Window& window) : _engine(engine), _window(window) {
    // The haptics keep a pointer to this router's own member, which the destructor has to take
    // back.
    engine.System<DeviceServices>().DesktopHaptics().SetRumble(&_rumble);
    // Opens the first usable pad already plugged in. SDL may announce the same pad again as an
    // added device, which OpenGamepad ignores while one is open.
    for (int i = 0; i < SDL_NumJoysticks() && !_gamepad; ++i) {
        OpenGamepad(i);
    }
}

InputRouter::~InputRouter() {
    // Detaches only if the haptics still point at this router's rumble, so one set by somebody
    // else since then stays in place.
    if (auto* services = _engine.FindSystem<DeviceServices>();
        services && services->DesktopHaptics().Rumble() == &_rumble) {
        services->DesktopHaptics().SetRumble(nullptr);
    }
    if (_gamepad) {
        SDL_GameControllerClose(_gamepad);
    }
}

// Scales by pixels per point on each axis: with 800x600 points over 1600x1200 pixels, (100, 50)
// becomes (200, 100). A window without a size gives the point back unchanged, avoiding a division
// by zero.
Vec2 InputRouter::WindowToScreen(Vec2 windowPoint) const {
    int pointsWide = 0;
    int pointsHigh = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    _window.PointSize(pointsWide, pointsHigh);
    _window.DrawableSize(pixelsWide, pixelsHigh);
    if (pointsWide <= 0 || pointsHigh <= 0) {
        return windowPoint;
    }
    return {windowPoint.x * static_cast<float>(pixelsWide) / static_cast<float>(pointsWide),
            windowPoint.y * static_cast<float>(pixelsHigh) / static_cast<float>(pointsHigh)};
}

bool InputRouter::WindowToCanvas(Vec2 windowPoint, Vec2& canvasPoint) const {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    _window.DrawableSize(pixelsWide, pixelsHigh);
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    Vec2 drawable(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    // One scale, taken from the width, serves both axes. If a 1600x1200 drawable had a canvas 800
    // units wide, that is 2 pixels a unit, and screen point (1200, 300) would land at (200, 150).
    float pixelsPerUnit = drawable.x / Canvas::SizeFor(drawable).x;
    Vec2 screen = WindowToScreen(windowPoint);
    canvasPoint = {(screen.x - drawable.x * 0.5f) / pixelsPerUnit,
                   (drawable.y * 0.5f - screen.y) / pixelsPerUnit};
    // The point has been written even when this is false, which PointerMove relies on; the edges
    // count as inside.
    return screen.x >= 0.0f && screen.x <= drawable.x && screen.y >= 0.0f && screen.y <= drawable.y;
}

void InputRouter::PointerDown(int pointer, Vec2 windowPoint) {
    if (PanelWantsPointer()) {
        return;
    }
    _engine.System<PointerInput>().Press(); // a touch anywhere counts, whatever takes it below
    // While one pointer drags, a second press is still reported above but neither taps the UI nor
    // starts another drag.
    if (_dragPointer >= 0) {
        return;
    }
    Vec2 canvasPoint;
    if (!WindowToCanvas(windowPoint, canvasPoint)) {
        return;
    }
    if (UiSystem* ui = _engine.FindSystem<UiSystem>()) {
        int pixelsWide = 0;
        int pixelsHigh = 0;
        _window.DrawableSize(pixelsWide, pixelsHigh);
        // Update sets this too, but a press handled after a resize and before the next Update
        // would be tested against the old size.
        ui->SetScreenSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
        if (ui->TapScreen(WindowToScreen(windowPoint)).outcome != TapOutcome::Missed) {
            return;
        }
    }
    JoystickRegistry* joysticks = _engine.FindSystem<JoystickRegistry>();
    if (!joysticks) {
        return;
    }
    bool began = false;
    for (const auto& joystick : joysticks->All()) {
        // BeginDrag stands before the ||, so each joystick is offered the press even after one has
        // taken it.
        began = joystick->BeginDrag(pointer, canvasPoint) || began;
    }
    // When no joystick begins, the pointer is not remembered, and its later moves and release are
    // ignored.
    if (began) {
        _dragPointer = pointer;
    }
}

void InputRouter::PointerMove(int pointer, Vec2 windowPoint) {
    if (pointer != _dragPointer) {
        return;
    }
    Vec2 canvasPoint;
    WindowToCanvas(windowPoint, canvasPoint); // outside the picture still steers, clamped by the stick
    if (JoystickRegistry* joysticks = _engine.FindSystem<JoystickRegistry>()) {
        for (const auto& joystick : joysticks->All()) {
            joystick->MoveDrag(pointer, canvasPoint);
        }
    }
}

// The panel is not asked here, unlike in PointerDown: a drag that has begun must end wherever the
// pointer lifts.
void InputRouter::PointerUp(int pointer) {
    if (pointer != _dragPointer) {
        return;
    }
    _dragPointer = -1;
    if (JoystickRegistry* joysticks = _engine.FindSystem<JoystickRegistry>()) {
        for (const auto& joystick : joysticks->All()) {
            joystick->EndDrag(pointer);
        }
    }
}

void InputRouter::OpenGamepad(int deviceIndex) {
    if (_gamepad || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    _gamepad = SDL_GameControllerOpen(deviceIndex);
    if (_gamepad) {
        // The device index serves only for opening. Later button and removal events carry the
        // instance id, so that is what is kept.
        _gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_gamepad));
        _rumble.SetController(_gamepad);
    }
}

void InputRouter::CloseGamepad(int instanceId) {
    if (!_gamepad || instanceId != _gamepadId) {
        return;
    }
    // The rumble lets go of the pad before it is closed, so no pulse can reach a freed controller.
    _rumble.SetController(nullptr);
    SDL_GameControllerClose(_gamepad);
    _gamepad = nullptr;
    _gamepadId = -1;
    if (JoystickRegistry* joysticks = _engine.FindSystem<JoystickRegistry>()) {
        for (const auto& joystick : joysticks->All()) {
            // Centres the stick at once; the last tilt would otherwise stay in the joysticks until
            // the next Update.
            joystick->SetPadStick(Vec2(0.0f));
        }
    }
}

bool InputRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        // Repeats are swallowed so that a held key triggers its action once. While the panel has
        // the keys, every press stops here, F1 and F11 included.
        if (event.key.repeat != 0 || PanelWantsKeys()) {
            return true;
        }
        InputControl control{};
        switch (event.key.keysym.sym) {
        case SDLK_F1:
            _engine.System<DebugPanel>().Toggle();
            return true;
        case SDLK_F11:
            _window.ToggleFullscreen();
            return true;
        default:
            if (!ControlOfKey(event.key.keysym.sym, control)) {
                return false;
            }
            _engine.System<InputActions>().Trigger(control);
            return true;
        }
    }
    // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events serve them.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        PointerDown(MousePointer, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        PointerMove(MousePointer, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        PointerUp(MousePointer);
        return true;
    case SDL_FINGERDOWN: {
        ++_fingersDown;
        // The third finger toggles the panel and ends the first finger's drag. A fourth finds the
        // gesture already fired and does nothing.
        if (_fingersDown >= DebugGestureFingers && !_gestureFired) {
            _gestureFired = true;
            PointerUp(FingerPointer); // the gesture is no drag
            _engine.System<DebugPanel>().Toggle();
            return true;
        }
        // Only a finger that lands alone becomes the primary one. If it lifts while others stay
        // down, no new finger takes over until all have lifted.
        if (_primaryFinger < 0 && _fingersDown == 1) {
            _primaryFinger = static_cast<long long>(event.tfinger.fingerId);
            int w = 0;
            int h = 0;
            _window.PointSize(w, h);
            // SDL gives finger positions as fractions of the window, so 0.5 across 800 points is
            // 400, the unit mouse events use.
            PointerDown(FingerPointer,
                        {event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
        }
        return true;
    }
    case SDL_FINGERMOTION:
        if (static_cast<long long>(event.tfinger.fingerId) == _primaryFinger) {
            int w = 0;
            int h = 0;
            _window.PointSize(w, h);
            PointerMove(FingerPointer,
                        {event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
        }
        return true;
    case SDL_FINGERUP:
        // Held at zero, so a release whose press was not counted cannot push the count negative
        // and spoil the next touch.
        _fingersDown = _fingersDown > 0 ? _fingersDown - 1 : 0;
        if (static_cast<long long>(event.tfinger.fingerId) == _primaryFinger) {
            _primaryFinger = -1;
            PointerUp(FingerPointer);
        }
        // Rearmed only once all fingers are up, so lifting one of three and putting it back does
        // not toggle the panel again.
        if (_fingersDown == 0) {
            _gestureFired = false;
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // Here the event's number is a device index; in the removal event below it is an instance
        // id.
        OpenGamepad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseGamepad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        if (event.cbutton.which != _gamepadId) {
            return false;
        }
        InputControl control{};
        if (ControlOfPadButton(event.cbutton.button, control)) {
            _engine.System<InputActions>().Trigger(control);
        }
        return true;
    }
    default:
        return false;
    }
}

void InputRouter::Update() {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    _window.DrawableSize(pixelsWide, pixelsHigh);
    if (UiSystem* ui = _engine.FindSystem<UiSystem>()) {
        ui->SetScreenSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    }
    JoystickRegistry* joysticks = _engine.FindSystem<JoystickRegistry>();
    if (!joysticks) {
        return;
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    bool typing = PanelWantsKeys();
    // Scancodes name key positions, so the WASD cluster keeps its place on other keyboard layouts.
    // When the panel takes the keys, all four directions read as released.
    bool left = !typing && (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]);
    bool right = !typing && (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]);
    bool up = !typing && (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]);
    bool down = !typing && (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]);
    Vec2 stick(0.0f);
    if (_gamepad) {
        constexpr float Full = 32767.0f;
        stick.x = static_cast<float>(SDL_GameControllerGetAxis(_gamepad, SDL_CONTROLLER_AXIS_LEFTX)) / Full;
        // SDL's y grows downward; the joystick's up is positive.
        stick.y = -static_cast<float>(SDL_GameControllerGetAxis(_gamepad, SDL_CONTROLLER_AXIS_LEFTY)) / Full;
        // SDL's axes run from -32768 to 32767, so the lowest value divides to just under -1 and
        // needs the clamp.
        stick = glm::clamp(stick, Vec2(-1.0f), Vec2(1.0f));
    }
    // Sent even when nothing is held, so that letting go reaches the joysticks too.
    for (const auto& joystick : joysticks->All()) {
        joystick->SetKeys(left, right, up, down);
        joystick->SetPadStick(stick);
    }
}

} // namespace Platform
