/*
 * Registers labels with the UiSystem while they are enabled, and works out where a label's text
 * box and its world plane lie.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Rect TextLabel::GetTextBox() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->GetRect() : Rect{};
}

Mat4 TextLabel::GetWorldMatrix() const {
    // glm::scale multiplies on the right, so label units shrink first: x = 100 at 0.01 becomes 1
    // before the object's own transform applies.
    return glm::scale(GetObject().GetLocalToWorld(), Vec3(worldUnitsPerCanvasUnit));
}

void TextLabel::OnEnable() {
    GetEngine().System<UiSystem>().AddLabel(*this);
}

void TextLabel::OnDisable() {
    GetEngine().System<UiSystem>().RemoveLabel(*this);
}

TextLabel* FindTextLabel(const Object& object) {
    return object.GetComponentInChildren<TextLabel>(true);
}

} // namespace Platform
