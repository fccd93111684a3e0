/*
 * Turns the stored state of four inputs into one stick reading on demand: the setters keep raw
 * values, and Axes converts, sums and limits them when it is asked. DragAxes serves both that sum
 * and View, so the drawn knob and the touch part of the reading agree.
 */
#include "platform/services/Joystick.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Within the unit circle, direction kept; a zero vector stays exactly zero.
Vec2 ClampToUnit(Vec2 v) {
    // One NaN or infinity would spread through the sum to the game, so such a vector counts as no
    // input.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        return Vec2(0.0f);
    }
    const float length = std::hypot(v.x, v.y);
    if (length > 1.0f) {
        v /= length;
    }
    // The division can round a component to just above 1, so the range is enforced once more.
    return glm::clamp(v, Vec2(-1.0f), Vec2(1.0f));
}

} // namespace

Joystick::Joystick(std::string name, const JoystickDef& def) : _name(std::move(name)), _def(def) {
    PLATFORM_ASSERT(def.radius > 0.0f, "a joystick's radius must be positive");
    PLATFORM_ASSERT(def.padDeadZone >= 0.0f && def.padDeadZone < 1.0f, "a pad dead zone must lie in [0, 1)");
    // Negated comparisons fail for NaN too, so a NaN radius or dead zone also falls back to its
    // default. DragAxes divides by the radius.
    if (!(_def.radius > 0.0f)) {
        _def.radius = JoystickDef{}.radius;
    }
    if (!(_def.padDeadZone >= 0.0f && _def.padDeadZone < 1.0f)) {
        _def.padDeadZone = JoystickDef{}.padDeadZone;
    }
}

Vec2 Joystick::Axes() const {
    if (!_enabled) {
        return Vec2(0.0f);
    }
    // The direct axes are stored unbounded, so they are limited before the sum: direct (5, 0) with
    // the left key held gives 1 - 1 = 0, not a full push right.
    return ClampToUnit(DragAxes() + KeyAxes() + PadAxes() + ClampToUnit(_direct));
}

void Joystick::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        // Keys, pad and direct axes stay stored and count again once enabled.
        _pointer = NoPointer;
    }
}

bool Joystick::BeginDrag(int pointerId, Vec2 canvasPoint) {
    if (!_enabled || _pointer != NoPointer || pointerId == NoPointer) {
        return false;
    }
    _pointer = pointerId;
    _centre = canvasPoint;
    _finger = canvasPoint;
    return true;
}

void Joystick::MoveDrag(int pointerId, Vec2 canvasPoint) {
    if (pointerId == _pointer && _pointer != NoPointer) {
        _finger = canvasPoint;
    }
}

void Joystick::EndDrag(int pointerId) {
    if (pointerId == _pointer) {
        _pointer = NoPointer;
    }
}

void Joystick::SetKeys(bool left, bool right, bool up, bool down) {
    _left = left;
    _right = right;
    _up = up;
    _down = down;
}

void Joystick::SetPadStick(Vec2 stick) {
    _pad = stick;
}

void Joystick::SetDirect(Vec2 axes) {
    _direct = axes;
}

void Joystick::ReleaseAll() {
    _pointer = NoPointer;
    SetKeys(false, false, false, false);
    _pad = Vec2(0.0f);
    _direct = Vec2(0.0f);
}

JoystickView Joystick::View() const {
    JoystickView view;
    view.radius = _def.radius;
    if (_enabled && _pointer != NoPointer) {
        view.shown = true;
        view.centre = _centre;
        // With radius 150, a finger 300 units right of the centre draws the knob 150 units right.
        view.knob = _centre + DragAxes() * _def.radius;
    }
    return view;
}

Vec2 Joystick::DragAxes() const {
    if (_pointer == NoPointer) {
        return Vec2(0.0f);
    }
    return ClampToUnit((_finger - _centre) / _def.radius);
}

Vec2 Joystick::KeyAxes() const {
    const Vec2 keys(static_cast<float>(_right) - static_cast<float>(_left),
                    static_cast<float>(_up) - static_cast<float>(_down));
    if (keys.x != 0.0f && keys.y != 0.0f) {
        // Right and up together give about (0.71, 0.71), a length of 1.
        return keys * (1.0f / std::sqrt(2.0f));
    }
    return keys;
}

Vec2 Joystick::PadAxes() const {
    const Vec2 stick = ClampToUnit(_pad);
    const float length = std::hypot(stick.x, stick.y);
    // This also catches a resting stick when the dead zone is 0, so the division by length below
    // cannot be by zero.
    if (length <= _def.padDeadZone) {
        return Vec2(0.0f);
    }
    // Stretch what lies beyond the dead zone to the full range, so a push starts from zero.
    const float scaled = std::min(1.0f, (length - _def.padDeadZone) / (1.0f - _def.padDeadZone));
    // With a dead zone of 0.15, a push of 0.575 becomes 0.425 / 0.85 = 0.5, its direction
    // unchanged.
    return stick * (scaled / length);
}

} // namespace Platform
