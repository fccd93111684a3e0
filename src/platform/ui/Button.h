#pragma once
// A tap target. The canvas's hit test chooses it (see Canvas.h); Press() then runs its handler if it
// is pressable. Drawing and the press animation are left to others.

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace Platform {

class Graphic;

class Button final : public Component {
public:
    Button() = default;
    explicit Button(Callback handler) : onTap(handler) {}

    // Whether it answers taps; an unpressable button still takes the taps that land on it.
    bool pressable = true;
    Callback onTap;
    // The graphic that shows the button; when null, the first graphic on its own object.
    Graphic* targetGraphic = nullptr;

    Graphic* GetTargetGraphic() const;
    // A tap chosen for this button: runs the handler (unless its object is gone); false when unpressable.
    bool Press();
};

} // namespace Platform
