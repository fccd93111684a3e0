/*
 * Builds UI objects in layers: Rect makes the named object with its transform, Image and Label add
 * a graphic to what Rect made, and OutlinedLabel restyles a Label. Stretch and At supply the
 * layouts these take. References to the new components are returned so that the caller can go on
 * setting them up.
 */
#include "scene/UiBuilder.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec2;

Platform::RectLayout UiBuilder::Stretch() {
    return {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}};
}

// Both anchors are the same point, so the size is the rectangle's own and doesn't follow the
// parent's. Centred is this with the anchor at half the parent's width and height.
Platform::RectLayout UiBuilder::At(Vec2 anchor, Vec2 position, Vec2 size) {
    return {.anchorMin = anchor, .anchorMax = anchor, .anchoredPosition = position, .sizeDelta = size};
}

Platform::RectTransform& UiBuilder::Rect(const std::string& name, Object& parent,
                                         const Platform::RectLayout& layout) {
    Object& object = _scene->CreateObject(name, &parent);
    return object.AddComponent<Platform::RectTransform>().Set(layout);
}

Platform::Image& UiBuilder::Image(const std::string& name, Object& parent, const Platform::RectLayout& layout,
                                  Platform::Vec4 colour, Platform::SpriteShape sprite) {
    Object& object = Rect(name, parent, layout).GetObject();
    auto& image = object.AddComponent<Platform::Image>(colour, sprite);
    // Other shapes keep the image's default type and are not sliced.
    if (sprite == Platform::SpriteShape::RoundedRect) {
        image.type = Platform::ImageType::Sliced;
        image.pixelsPerUnit = 1.0f;
    }
    return image;
}

Platform::TextLabel& UiBuilder::Label(const std::string& name, Object& parent,
                                      const Platform::RectLayout& layout, const std::string& text,
                                      float fontSize, Platform::Vec4 colour,
                                      Platform::TextAlignment alignment) {
    Object& object = Rect(name, parent, layout).GetObject();
    auto& label = object.AddComponent<Platform::TextLabel>(text, fontSize);
    label.SetColour(colour);
    label.alignment = alignment;
    return label;
}

Platform::TextLabel& UiBuilder::OutlinedLabel(const std::string& name, Object& parent,
                                              const Platform::RectLayout& layout, const std::string& text,
                                              float fontSize, Platform::Vec4 colour) {
    // Passes no alignment, so the text takes Label's default and is centred.
    Platform::TextLabel& label = Label(name, parent, layout, text, fontSize, colour);
    label.outlineColour = {0.08f, 0.1f, 0.22f, 1.0f};
    // The outline grows with the text: a font size of 50 gives a width of 4.
    label.outlineWidth = fontSize * 0.08f;
    return label;
}

Platform::Button& UiBuilder::ButtonOn(Platform::Image& image) {
    auto& button = image.GetObject().AddComponent<Platform::Button>();
    // The button keeps a plain pointer to the image. Both sit on the same object; removing the
    // image alone would leave the pointer dangling.
    button.targetGraphic = &image;
    return button;
}

} // namespace Project::Scripts
