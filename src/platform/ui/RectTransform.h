#pragma once
// A rectangle of the UI, laid out in its parent's rectangle by anchors, pivot, anchored position and
// size delta, with the usual meanings (see RectLayout.h). Scale and rotation are its object's.
//
// The object's local position is the one source of truth for where the rectangle is: it holds the
// pivot's place in the parent's space, whose origin is the parent's pivot. The anchored position is
// read from it and written to it, so moving or re-parenting the object through its transform
// (a keep-the-world-position re-parent, a LocalMove tween) shows up in the anchored position at once.
// Changing anchors, pivot or size keeps the anchored positions of this rectangle and of those below.
// The parent's rectangle is its RectTransform's, or the canvas's; an object with neither counts as an
// empty rectangle at its origin.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectLayout.h"

namespace Platform {

class Object;

class RectTransform final : public Component {
public:
    RectTransform& Set(const RectLayout& layout);
    RectLayout GetLayout() const;

    Vec2 GetAnchorMin() const { return _anchorMin; }
    Vec2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, _anchorMax); }
    void SetAnchorMax(Vec2 anchor) { SetAnchors(_anchorMin, anchor); }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 GetPivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    Vec2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);

    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    void SetAnchoredX(float x);
    void SetAnchoredY(float y);

    // The rectangle in its own space, the pivot at the origin; before scale and rotation.
    Vec2 GetSize() const;
    Rect GetRect() const;
    // From the rectangle's space to its canvas's (or to the world when no canvas is above it).
    Mat4 GetLocalToCanvas() const;
    // Bottom-left, top-left, top-right, bottom-right, after every scale and rotation above.
    void GetCanvasCorners(Vec2 (&corners)[4]) const;
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    Vec2 GetCanvasCentre() const;
    bool ContainsCanvasPoint(Vec2 point) const;

    // Keeping the world position keeps where it is seen (the anchored position follows); otherwise the
    // anchored position, scale and rotation carry over into the new parent.
    void SetParent(Object* parent, bool keepWorldPosition = true);

    // The layout arithmetic, shared with the canvas's walk.
    static Rect RectOf(Vec2 size, Vec2 pivot);
    Vec2 SizeIn(Vec2 parentSize) const { return (_anchorMax - _anchorMin) * parentSize + _sizeDelta; }
    // Where in the parent's space (origin at its pivot) the anchors put the pivot before the offset.
    Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;
    // The parallelogram that `toCanvas` makes of `rect` holds the point; a collapsed one holds none.
    static bool Contains(const Mat4& toCanvas, const Rect& rect, Vec2 point);
    // After the rectangle of `parent` changed from the old size and pivot to the new, the rectangles
    // below it are moved so that they keep their anchored positions.
    static void ReflowChildren(Object& parent, Vec2 oldSize, Vec2 oldPivot, Vec2 newSize, Vec2 newPivot);

private:
    struct Frame {
        Vec2 size{0.0f};
        Vec2 pivot{0.5f};
    };
    static Frame ParentFrameOf(const Object& object);
    // Children keep their anchored positions across a change of this rectangle's size or pivot.
    void ReflowChildren(Vec2 oldSize, Vec2 oldPivot) {
        ReflowChildren(GetObject(), oldSize, oldPivot, GetSize(), _pivot);
    }

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.0f, 100.0f};
};

} // namespace Platform
