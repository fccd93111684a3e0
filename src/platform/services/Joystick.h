#pragma once
// An on-screen joystick: two axes in [-1, 1] (horizontal right, vertical up) that the game reads and
// can switch off. A disabled joystick reads (0, 0) whatever its inputs hold.
//
// Four inputs feed it, and it reads their sum, held within the unit circle:
//   touch   a floating stick: the centre appears where a drag starts, the axes are the offset over
//           the radius, and release returns them to zero. One finger at a time; disabling drops the
//           drag, and the finger must lift and touch again;
//   keys    left, right, up, down as the window reports them held (arrows and WASD): each gives a
//           full -1 or +1, a diagonal is normalised, opposite keys cancel;
//   pad     a gamepad stick, y up, with a radial dead zone;
//   direct  axes set as they are, for scripts and tests.
// Released inputs read exactly zero, so an idle joystick reads exactly (0, 0).
//
// The window code calls the feeding functions from its input handling, converting touches to
// canvas units and flipping the pad's y first. Whether a touch reaches the joystick or a UI
// control is the window's routing: UI hit testing first.

#include "platform/core/Math.h"
#include "platform/services/JoystickDef.h"
#include "platform/services/JoystickView.h"

#include <string>

namespace Platform {

class Joystick {
public:
    static constexpr int NoPointer = -1;

    explicit Joystick(std::string name, const JoystickDef& def = {});

    const std::string& Name() const { return _name; }
    const JoystickDef& Def() const { return _def; }

    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    Vec2 Axes() const;

    bool IsEnabled() const { return _enabled; }
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void SetEnabled(bool enabled);

    // Touch, in canvas units. BeginDrag is refused (false) while disabled or while another finger
    // drags; moves and ends of any other finger are ignored.
    bool BeginDrag(int pointerId, Vec2 canvasPoint);
    void MoveDrag(int pointerId, Vec2 canvasPoint);
    void EndDrag(int pointerId);
    bool IsDragging() const { return _pointer != NoPointer; }

    void SetKeys(bool left, bool right, bool up, bool down);
    // Raw stick position, each axis in [-1, 1], y up.
    void SetPadStick(Vec2 stick);
    void SetDirect(Vec2 axes);
    // Every input released: no drag, no keys, pad and direct at rest.
    void ReleaseAll();

    JoystickView View() const;

private:
    Vec2 DragAxes() const;
    Vec2 KeyAxes() const;
    Vec2 PadAxes() const;

    std::string _name;
    JoystickDef _def;
    bool _enabled = true;
    int _pointer = NoPointer;
    Vec2 _centre{0.0f};
    Vec2 _finger{0.0f};
    bool _left = false;
    bool _right = false;
    bool _up = false;
    bool _down = false;
    Vec2 _pad{0.0f};
    Vec2 _direct{0.0f};
};

} // namespace Platform
