/*
 * Finds a button's graphic and runs its handler on a tap.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace Platform {

Graphic* Button::GetTargetGraphic() const {
    return targetGraphic != nullptr ? targetGraphic : GetObject().GetComponent<Graphic>();
}

bool Button::Press() {
    if (!pressable) {
        return false;
    }
    ObjectRef owner = onTap.Owner();
    if (onTap && (owner.IsNone() || GetObject().GetScene().IsAlive(owner))) {
        onTap();
    }
    // The tap counts as taken even when the handler was skipped.
    return true;
}

} // namespace Platform
