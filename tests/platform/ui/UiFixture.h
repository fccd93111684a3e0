/*
 * The helpers build on one another: MakeRect creates the object and sets its layout, MakeImage
 * adds an Image to that object, and MakeButton adds a counter and a Button to that. An object made
 * without a parent hangs under the canvas, which the constructor creates before any test body
 * runs.
 */
#pragma once
// A canvas at the reference size and helpers to hang rectangles, images and buttons under it.

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <string>

namespace Support {

// Counts the taps its handler receives.
class TapCounter final : public Platform::Component {
public:
    void Tapped() { ++taps; }
    int taps = 0;
};

class UiFixture : public EngineFixture {
protected:
    UiFixture() : canvasObject(Make("canvas")), canvas(canvasObject.AddComponent<Platform::Canvas>()) {}

    Platform::RectTransform& MakeRect(std::string name, const Platform::RectLayout& layout,
                                      Platform::Object* parent = nullptr) {
        Platform::Object& object = Make(std::move(name), parent != nullptr ? parent : &canvasObject);
        return object.AddComponent<Platform::RectTransform>().Set(layout);
    }
    Platform::Image& MakeImage(std::string name, const Platform::RectLayout& layout,
                               Platform::Object* parent = nullptr) {
        return MakeRect(std::move(name), layout, parent).GetObject().AddComponent<Platform::Image>();
    }
    // An image with a button whose taps the returned counter counts.
    TapCounter& MakeButton(std::string name, const Platform::RectLayout& layout,
                           Platform::Object* parent = nullptr) {
        Platform::Object& object = MakeImage(std::move(name), layout, parent).GetObject();
        // The counter is added before the button because the button's callback is bound to the
        // counter's address.
        auto& counter = object.AddComponent<TapCounter>();
        object.AddComponent<Platform::Button>(Platform::Callback::Of<&TapCounter::Tapped>(&counter));
        return counter;
    }

    static Platform::RectLayout FullScreen() {
        // Anchors on opposite corners with no size delta make the rectangle match its parent's
        // size and follow its changes.
        return {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}};
    }
    static Platform::RectLayout Centred(Platform::Vec2 position, Platform::Vec2 size) {
        return {.anchoredPosition = position, .sizeDelta = size};
    }

    // Must stay declared above canvas: members are initialised in declaration order, and canvas is
    // added to this object.
    Platform::Object& canvasObject;
    Platform::Canvas& canvas;
};

} // namespace Support
