#pragma once
// The root of a screen of UI: laid out for a portrait reference of 1080 x 1920 canvas units and
// grown to the screen's shape, so it covers the whole screen at one scale, never stretched. A screen
// taller than 9:16 gets a canvas 1080 wide and taller than 1920; a wider one gets one 1920 high and
// wider than 1080. Rectangles keep their anchored positions through a change of size, so what is
// anchored to the top stays at the top, the bottom at the bottom, the centre in the centre.
//
// Canvas space: origin at the canvas's centre, x right, y up, in canvas units, so the reference
// canvas spans (-540, -960) to (540, 960). It is the canvas object's local space. Screen space:
// pixels, origin at the top-left of the window, y down, as the window system reports touches.
//
// Draw order is a depth-first walk of the canvas's objects in child order (later siblings and children
// over earlier ones); taps walk it backwards. Only graphics shown (active and enabled) that catch taps
// take part; the first hit takes the tap, which goes to the nearest enabled Button on that graphic's
// object or above it, if that button is pressable. A shown full-screen image with no button above a
// button therefore swallows every tap. Colour and alpha play no part: a clear image still catches.
// A canvas below another is left out of the outer one's walk: it draws and takes taps on its own.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Button;
class Graphic;
class Object;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Mat4 toCanvas{1.0f}; // from the graphic's rectangle space (origin at its pivot) to canvas space
    Rect rect;           // the graphic's rectangle in that space
};

struct UiHit {
    Graphic* graphic = nullptr; // the front-most shown graphic under the point that catches taps
    Button* button = nullptr;   // the nearest enabled button on its object or above, pressable or not
};

enum class TapOutcome : uint8_t {
    Missed,  // no graphic under the point catches taps
    Pressed, // a pressable button took it and its handler ran
    Blocked, // a graphic caught it, with no pressable button to hand it to
};

struct TapResult {
    TapOutcome outcome = TapOutcome::Missed;
    Button* button = nullptr;   // Pressed: the button tapped
    Object* caughtBy = nullptr; // Pressed or Blocked: the object of the graphic hit
};

class Canvas final : public Component {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    static Vec2 ReferenceSize() { return {ReferenceWidth, ReferenceHeight}; }
    // The canvas size that covers a screen of this shape: the reference grown along one axis.
    static Vec2 SizeFor(Vec2 screenSize);
    // The canvas rectangle in canvas space; the reference until a screen size is set.
    Vec2 GetSize() const { return _size; }
    Rect GetRect() const { return {-_size * 0.5f, _size * 0.5f}; }

    // Among several canvases, higher draws later and is tapped first; read when it is enabled.
    int sortOrder = 0;

    // The window's size in pixels, which sets the canvas's; sizes that are not positive (a minimised
    // window) are ignored.
    void SetScreenSize(float width, float height);
    Vec2 GetScreenSize() const { return _screenSize; }
    // Screen pixels per canvas unit.
    float GetScaleFactor() const { return _scale; }
    // Where the canvas lands on the screen, in screen pixels (min is its top-left corner): all of it.
    Rect GetViewport() const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // Every shown graphic in draw order, into `out` (cleared first; its capacity is reused).
    void BuildDrawList(std::vector<UiDrawItem>& out) const;
    UiHit HitTest(Vec2 canvasPoint);
    // Room in the hit test's draw list for this many graphics, so no tap allocates.
    void ReserveDrawItems(size_t count) { _scratch.reserve(count); }
    TapResult Tap(Vec2 canvasPoint);
    TapResult TapScreen(Vec2 screenPoint) { return Tap(ScreenToCanvas(screenPoint)); }
    // A finger on the centre of the object's rectangle: whatever is drawn in front of it takes the tap.
    TapResult TapObject(const Object& object);

    // The nearest canvas on the object or above it, or null.
    static Canvas* Of(const Object& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Collect(const Object& object, const Mat4& parentToCanvas, Vec2 parentSize,
                        std::vector<UiDrawItem>& out);
    static void AddGraphics(const Object& object, const Mat4& toCanvas, const Rect& rect,
                            std::vector<UiDrawItem>& out);

    std::vector<UiDrawItem> _scratch; // the hit test's draw list, kept for its capacity
    Vec2 _screenSize = ReferenceSize();
    Vec2 _size = ReferenceSize();
    float _scale = 1.0f;
};

} // namespace Platform
