#pragma once
// Turns the window's input into the game's. The primary pointer (the left mouse button, or the first
// finger down) taps the UI canvases where it lands; a press no UI graphic catches starts a drag of
// the floating joysticks instead, which follows the pointer until it lifts; every primary press is
// also reported to PointerInput, whatever takes it. Arrows and WASD feed the
// joysticks' keys; a gamepad's left stick feeds their pad input. Space, Enter, keypad Enter, Esc and
// the pad's face, Start and Back buttons trigger the named actions bound to them (InputActions),
// each the moment it is pressed, as a tap would be. F1 or a three-finger tap toggles the debug
// panel, F11 full screen. The opened pad's motors serve the haptics.

#include "platform/app/GamepadRumble.h"
#include "platform/core/Math.h"

#include <functional>

union SDL_Event;
struct _SDL_GameController;

namespace Platform {

class Engine;
class Window;

class InputRouter {
public:
    static constexpr int MousePointer = 0; // the joystick's pointer id for the mouse; fingers use 1

    InputRouter(Engine& engine, Window& window);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // False for events it has no use for.
    bool Handle(const SDL_Event& event);
    // Once a frame, before the engine steps: the screen size for the canvases, held keys and the
    // pad's stick into the joysticks.
    void Update();

    // A window point (SDL's points, top-left origin) in drawable pixels, top-left origin: what the
    // canvases call screen space.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    // A window point on the canvas (centre origin, y up), which covers the whole drawable at the size
    // Canvas::SizeFor gives it; false outside the window.
    bool WindowToCanvas(Vec2 windowPoint, Vec2& canvasPoint) const;

    // Set by the loop: whether the debug panel has the pointer or the keys this frame.
    std::function<bool()> panelWantsPointer;
    std::function<bool()> panelWantsKeys;

private:
    void PointerDown(int pointer, Vec2 windowPoint);
    void PointerMove(int pointer, Vec2 windowPoint);
    void PointerUp(int pointer);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId);
    bool PanelWantsPointer() const { return panelWantsPointer && panelWantsPointer(); }
    bool PanelWantsKeys() const { return panelWantsKeys && panelWantsKeys(); }

    Engine& _engine;
    Window& _window;
    int _dragPointer = -1; // the pointer dragging the joysticks, -1 for none
    long long _primaryFinger = -1;
    int _fingersDown = 0;
    bool _gestureFired = false; // the three-finger tap of this touch has toggled already
    _SDL_GameController* _gamepad = nullptr;
    int _gamepadId = -1;
    GamepadRumble _rumble;
};

} // namespace Platform
