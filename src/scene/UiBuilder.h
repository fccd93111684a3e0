#pragma once
// Small makers of UI objects for the scene's builders: a rectangle, an image, a label, a button, each a
// new named object under a parent, laid out by a RectLayout.

#include "platform/core/Math.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SpriteShape.h"
#include "platform/ui/TextAlignment.h"

#include <string>

namespace Platform {
class Button;
class Image;
class Object;
class RectTransform;
class Scene;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class UiBuilder {
public:
    explicit UiBuilder(Platform::Scene& scene) : _scene(&scene) {}

    // Anchored to the whole parent, no margin.
    static Platform::RectLayout Stretch();
    // A rectangle of this size whose pivot sits `position` from the anchor point `anchor`.
    static Platform::RectLayout At(Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size);
    static Platform::RectLayout Centred(Platform::Vec2 position, Platform::Vec2 size) {
        return At({0.5f, 0.5f}, position, size);
    }

    Platform::RectTransform& Rect(const std::string& name, Platform::Object& parent,
                                  const Platform::RectLayout& layout);
    // Rounded rectangles are drawn sliced so their corners keep their shape at any size.
    Platform::Image& Image(const std::string& name, Platform::Object& parent,
                           const Platform::RectLayout& layout, Platform::Vec4 colour,
                           Platform::SpriteShape sprite = Platform::SpriteShape::White);
    Platform::TextLabel& Label(const std::string& name, Platform::Object& parent,
                               const Platform::RectLayout& layout, const std::string& text, float fontSize,
                               Platform::Vec4 colour = Platform::Vec4(1.0f),
                               Platform::TextAlignment alignment = Platform::TextAlignment::Center);
    // A label with the game's dark outline, readable over the court.
    Platform::TextLabel& OutlinedLabel(const std::string& name, Platform::Object& parent,
                                       const Platform::RectLayout& layout, const std::string& text,
                                       float fontSize, Platform::Vec4 colour = Platform::Vec4(1.0f));
    // A button on the image's own object; the caller binds its handler.
    Platform::Button& ButtonOn(Platform::Image& image);

private:
    Platform::Scene* _scene;
};

} // namespace Project::Scripts
