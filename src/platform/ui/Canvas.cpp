/*
 * Fits the canvas to the screen, flattens its object tree into a draw list and resolves taps
 * against that list. BuildDrawList serves hit testing as well as drawing, so both see the same
 * graphics in the same places. A tap passes from TapScreen or TapObject through Tap to HitTest,
 * which rebuilds the list in _scratch every time and so follows the current state of the tree.
 * SetScreenSize updates _screenSize, _scale and _size together, and the conversions between screen
 * and canvas depend on them agreeing.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace Platform {

// A 1080 x 2400 screen is narrower than the reference, so the width stays and the height becomes
// 1080 * 2400 / 1080 = 2400. A 1536 x 2048 one is wider, so the height stays and the width becomes
// 1920 * 1536 / 2048 = 1440.
Vec2 Canvas::SizeFor(Vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        return ReferenceSize();
    }
    // Compared as products, so that exactly 9:16 gives exactly the reference.
    if (screenSize.x * ReferenceHeight <= screenSize.y * ReferenceWidth) {
        return {ReferenceWidth, ReferenceWidth * screenSize.y / screenSize.x};
    }
    return {ReferenceHeight * screenSize.x / screenSize.y, ReferenceHeight};
}

void Canvas::SetScreenSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _screenSize = {width, height};
    // The smaller ratio belongs to the axis that SizeFor leaves at the reference. For 1536 x 2048
    // it is 2048 / 1920, about 1.067, and the 1440 units of width then fill the 1536 pixels.
    _scale = std::min(width / ReferenceWidth, height / ReferenceHeight);
    Vec2 oldSize = _size;
    _size = SizeFor(_screenSize);
    // A resize that keeps the shape, such as 1080 x 1920 to 720 x 1280, changes only the scale and
    // needs no new layout.
    if (_size != oldSize) {
        RectTransform::ReflowChildren(GetObject(), oldSize, Vec2(0.5f), _size, Vec2(0.5f));
    }
}

Rect Canvas::GetViewport() const {
    Vec2 size = _size * _scale;
    Vec2 min = (_screenSize - size) * 0.5f;
    return {min, min + size};
}

// The y subtraction is reversed because the two axes point opposite ways. On a 720 x 1280 screen
// the scale is 2/3, so the pixel (360, 0) becomes (0, 960). The scale stays above zero because
// SetScreenSize ignores sizes that are not positive.
Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const {
    Vec2 centre = _screenSize * 0.5f;
    return {(screenPoint.x - centre.x) / _scale, (centre.y - screenPoint.y) / _scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    Vec2 centre = _screenSize * 0.5f;
    return {centre.x + canvasPoint.x * _scale, centre.y - canvasPoint.y * _scale};
}

void Canvas::BuildDrawList(std::vector<UiDrawItem>& out) const {
    // Cleared before the early return, so an inactive canvas yields an empty list, and no hits,
    // rather than stale items.
    out.clear();
    const Object& root = GetObject();
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The canvas object's own space is canvas space.
    AddGraphics(root, Mat4(1.0f), GetRect(), out);
    // The walk starts at the children because Collect turns back at an object holding a Canvas,
    // which the root does.
    for (const Object* child : root.Children()) {
        Collect(*child, Mat4(1.0f), _size, out);
    }
}

// Adds an object's graphics before descending, which puts parents under their children. An object
// turned away here takes its whole subtree with it.
void Canvas::Collect(const Object& object, const Mat4& parentToCanvas, Vec2 parentSize,
                     std::vector<UiDrawItem>& out) {
    if (!object.IsActiveInHierarchy() || object.IsDestroyed() || object.GetComponent<Canvas>() != nullptr) {
        return;
    }
    Mat4 toCanvas = parentToCanvas *
                    ComposeTrs(object.GetLocalPosition(), object.GetLocalRotation(), object.GetLocalScale());
    // An object without a RectTransform counts as a point: its children are still placed by its
    // transform, but are sized against a parent of zero size.
    Vec2 size(0.0f);
    Vec2 pivot(0.5f);
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        size = rect->SizeIn(parentSize);
        pivot = rect->GetPivot();
    }
    AddGraphics(object, toCanvas, RectTransform::RectOf(size, pivot), out);
    for (const Object* child : object.Children()) {
        Collect(*child, toCanvas, size, out);
    }
}

// Items hold plain pointers to the graphics, so a list is good only while those components live.
void Canvas::AddGraphics(const Object& object, const Mat4& toCanvas, const Rect& rect,
                         std::vector<UiDrawItem>& out) {
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic == nullptr || !graphic->IsEnabled()) {
            continue;
        }
        if (auto* label = dynamic_cast<TextLabel*>(graphic); label != nullptr && label->worldSpace) {
            continue;
        }
        out.push_back({graphic, toCanvas, rect});
    }
}

UiHit Canvas::HitTest(Vec2 canvasPoint) {
    BuildDrawList(_scratch);
    for (auto it = _scratch.rbegin(); it != _scratch.rend(); ++it) {
        if (!it->graphic->catchesTaps || !RectTransform::Contains(it->toCanvas, it->rect, canvasPoint)) {
            continue;
        }
        UiHit hit{it->graphic, nullptr};
        // Climbs from the graphic's object to the canvas's own. A disabled button is passed over
        // for one higher up, while an enabled but unpressable one ends the climb and leaves the
        // tap blocked.
        for (const Object* object = &it->graphic->GetObject(); object != nullptr;
             object = object->GetParent()) {
            if (auto* button = object->GetComponent<Button>(); button != nullptr && button->IsEnabled()) {
                hit.button = button;
                break;
            }
            // Tested after the button, so a button on the canvas object itself still counts but
            // nothing above it does.
            if (object == &GetObject()) {
                break;
            }
        }
        return hit;
    }
    return {};
}

TapResult Canvas::Tap(Vec2 canvasPoint) {
    UiHit hit = HitTest(canvasPoint);
    if (hit.graphic == nullptr) {
        return {};
    }
    TapResult result{TapOutcome::Blocked, nullptr, &hit.graphic->GetObject()};
    if (hit.button != nullptr && hit.button->pressable) {
        result.outcome = TapOutcome::Pressed;
        result.button = hit.button;
        // Runs last, with the result already filled in: a handler may change the UI or tap again,
        // which rebuilds _scratch, and nothing after this reads either.
        hit.button->Press();
    }
    return result;
}

TapResult Canvas::TapObject(const Object& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    return Tap(rect->GetCanvasCentre());
}

Canvas* Canvas::Of(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->GetParent()) {
        if (auto* canvas = at->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

void Canvas::OnEnable() {
    GetEngine().System<UiSystem>().AddCanvas(*this);
}

// Undoes OnEnable, which handed UiSystem a reference to this canvas.
void Canvas::OnDisable() {
    GetEngine().System<UiSystem>().RemoveCanvas(*this);
}

} // namespace Platform
