/*
 * Derives a UI rectangle from anchors, pivot and size delta, and keeps its place in the object's
 * local position. Sizes are worked out on demand from the direct parent's frame, whose own size
 * may depend on its parent in turn. The setters read the old size, pivot or anchored position
 * before writing a field, because these are computed from the fields, and then shift the children
 * by the difference.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}
} // namespace

RectTransform& RectTransform::Set(const RectLayout& layout) {
    Vec2 oldSize = GetSize();
    Vec2 oldPivot = _pivot;
    _anchorMin = layout.anchorMin;
    _anchorMax = layout.anchorMax;
    _pivot = layout.pivot;
    _sizeDelta = layout.sizeDelta;
    // Comes after the fields, because the anchor reference it adds is computed from the new
    // anchors and pivot.
    SetAnchoredPosition(layout.anchoredPosition);
    ReflowChildren(oldSize, oldPivot);
    return *this;
}

RectLayout RectTransform::GetLayout() const {
    return {_anchorMin, _anchorMax, _pivot, GetAnchoredPosition(), _sizeDelta};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Vec2 anchored = GetAnchoredPosition();
    Vec2 oldSize = GetSize();
    _anchorMin = min;
    _anchorMax = max;
    SetAnchoredPosition(anchored);
    ReflowChildren(oldSize, _pivot);
}

void RectTransform::SetPivot(Vec2 pivot) {
    Vec2 anchored = GetAnchoredPosition();
    Vec2 oldPivot = _pivot;
    _pivot = pivot;
    SetAnchoredPosition(anchored);
    ReflowChildren(GetSize(), oldPivot);
}

// This rectangle's own position needs no rewrite, since its anchor reference does not depend on
// the size delta.
void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    Vec2 oldSize = GetSize();
    _sizeDelta = sizeDelta;
    ReflowChildren(oldSize, _pivot);
}

Vec2 RectTransform::GetAnchoredPosition() const {
    Frame parent = ParentFrameOf(GetObject());
    Vec3 local = GetObject().GetLocalPosition();
    // In a 200 x 100 parent with a centred pivot, anchors at (1, 1) give the reference (100, 50),
    // so a local position of (90, 40) reads as (-10, -10).
    return Vec2(local.x, local.y) - AnchorReference(parent.size, parent.pivot);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Frame parent = ParentFrameOf(GetObject());
    Vec2 place = AnchorReference(parent.size, parent.pivot) + position;
    Object& object = GetObject();
    object.SetLocalPosition({place.x, place.y, object.GetLocalPosition().z});
}

void RectTransform::SetAnchoredX(float x) {
    SetAnchoredPosition({x, GetAnchoredPosition().y});
}

void RectTransform::SetAnchoredY(float y) {
    SetAnchoredPosition({GetAnchoredPosition().x, y});
}

Vec2 RectTransform::GetSize() const {
    return SizeIn(ParentFrameOf(GetObject()).size);
}

Rect RectTransform::GetRect() const {
    return RectOf(GetSize(), _pivot);
}

Mat4 RectTransform::GetLocalToCanvas() const {
    const Object* object = &GetObject();
    Mat4 toCanvas(1.0f);
    // Stops at the canvas's object, whose own transform is left out. Ancestors multiply from the
    // left, so a point passes through the child's transform before the parent's.
    while (object != nullptr && object->GetComponent<Canvas>() == nullptr) {
        toCanvas =
            ComposeTrs(object->GetLocalPosition(), object->GetLocalRotation(), object->GetLocalScale()) *
            toCanvas;
        object = object->GetParent();
    }
    return toCanvas;
}

void RectTransform::GetCanvasCorners(Vec2 (&corners)[4]) const {
    Mat4 toCanvas = GetLocalToCanvas();
    Rect rect = GetRect();
    const Vec2 local[4] = {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vec2(toCanvas * Vec4(local[i], 0.0f, 1.0f));
    }
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    Rect rect = GetRect();
    const Vec2 local[4] = {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = GetObject().TransformPoint(Vec3(local[i], 0.0f));
    }
}

Vec2 RectTransform::GetCanvasCentre() const {
    return Vec2(GetLocalToCanvas() * Vec4(GetRect().Centre(), 0.0f, 1.0f));
}

bool RectTransform::ContainsCanvasPoint(Vec2 point) const {
    return Contains(GetLocalToCanvas(), GetRect(), point);
}

void RectTransform::SetParent(Object* parent, bool keepWorldPosition) {
    Object& object = GetObject();
    if (keepWorldPosition) {
        object.SetParent(parent, true);
        return;
    }
    // Read while the old parent still defines the frame.
    Vec2 anchored = GetAnchoredPosition();
    object.SetParent(parent, false);
    SetAnchoredPosition(anchored);
}

Rect RectTransform::RectOf(Vec2 size, Vec2 pivot) {
    return {-pivot * size, (Vec2(1.0f) - pivot) * size};
}

// The own pivot picks a point between the anchors: with anchors 0 and 1, pivot 0 and a parent 200
// wide pivoted at 0.5, it is 200 * (0 - 0.5) = -100, the parent's left edge.
Vec2 RectTransform::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
    return parentSize * (Lerp2(_anchorMin, _anchorMax, _pivot) - parentPivot);
}

bool RectTransform::Contains(const Mat4& toCanvas, const Rect& rect, Vec2 point) {
    // The rectangle's image is a parallelogram; solve for the point's fractions along its two edges.
    Vec2 origin(toCanvas * Vec4(rect.min, 0.0f, 1.0f));
    Vec2 right(toCanvas * Vec4(rect.max.x, rect.min.y, 0.0f, 1.0f));
    Vec2 up(toCanvas * Vec4(rect.min.x, rect.max.y, 0.0f, 1.0f));
    Vec2 edgeX = right - origin;
    Vec2 edgeY = up - origin;
    float det = Cross(edgeX, edgeY);
    if (det == 0.0f) {
        return false;
    }
    Vec2 offset = point - origin;
    // Cramer's rule: edges (100, 0) and (0, 50) with offset (25, 10) give det 5000, u = 1250 /
    // 5000 = 0.25 and v = 1000 / 5000 = 0.2. A mirroring scale turns det negative but flips the
    // numerators too, so the range test still holds.
    float u = Cross(offset, edgeY) / det;
    float v = Cross(edgeX, offset) / det;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

RectTransform::Frame RectTransform::ParentFrameOf(const Object& object) {
    const Object* parent = object.GetParent();
    if (parent == nullptr) {
        return {};
    }
    if (const auto* canvas = parent->GetComponent<Canvas>()) {
        return {canvas->GetSize(), Vec2(0.5f)};
    }
    if (const auto* rect = parent->GetComponent<RectTransform>()) {
        return {rect->GetSize(), rect->_pivot};
    }
    // A zero size makes the anchor reference zero, so the anchored position equals the local one.
    return {};
}

void RectTransform::ReflowChildren(Object& parent, Vec2 oldSize, Vec2 oldPivot, Vec2 newSize, Vec2 newPivot) {
    // Also ends the recursion at a child whose anchors meet: its size ignores the parent's, so
    // nothing below it has to move.
    if (newSize == oldSize && newPivot == oldPivot) {
        return;
    }
    for (Object* child : parent.Children()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        Vec2 shift = rect->AnchorReference(newSize, newPivot) - rect->AnchorReference(oldSize, oldPivot);
        Vec3 local = child->GetLocalPosition();
        child->SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
        // The child's old size is rebuilt from the parent's old one, but its new size is read
        // through GetSize, so the parent's fields must already hold their new values.
        rect->ReflowChildren(rect->SizeIn(oldSize), rect->_pivot);
    }
}

} // namespace Platform
