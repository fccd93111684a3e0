/*
 * Binds UI properties to the engine's tween engine through pairs of plain get and set functions
 * and an untyped pointer to the component. Channel values travel as a Vec4: two-part values use x
 * and y, single values use x, and the lanes left over are zero and ignored by the setter. The
 * public functions pack their target the same way and hand it to RectChannel or GraphicChannel,
 * which differ in the key they pass; Text needs a setter alone.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Platform {

namespace {
// The context must have been stored from a RectTransform*, since a void* may only be cast back to
// the pointer type it came from.
RectTransform& RectOf(void* context) {
    return *static_cast<RectTransform*>(context);
}
Graphic& GraphicOf(void* context) {
    return *static_cast<Graphic*>(context);
}

Vec4 GetAnchored(void* context) {
    return Vec4(RectOf(context).GetAnchoredPosition(), 0.0f, 0.0f);
}
void SetAnchored(void* context, Vec4 value) {
    RectOf(context).SetAnchoredPosition(Vec2(value));
}
Vec4 GetAnchoredX(void* context) {
    return Vec4(RectOf(context).GetAnchoredPosition().x, 0.0f, 0.0f, 0.0f);
}
void SetAnchoredX(void* context, Vec4 value) {
    RectOf(context).SetAnchoredX(value.x);
}
Vec4 GetAnchoredY(void* context) {
    return Vec4(RectOf(context).GetAnchoredPosition().y, 0.0f, 0.0f, 0.0f);
}
void SetAnchoredY(void* context, Vec4 value) {
    // The y position travels in the x lane, as GetAnchoredY and AnchorPosY pack it.
    RectOf(context).SetAnchoredY(value.x);
}
Vec4 GetSizeDelta(void* context) {
    return Vec4(RectOf(context).GetSizeDelta(), 0.0f, 0.0f);
}
void SetSizeDelta(void* context, Vec4 value) {
    RectOf(context).SetSizeDelta(Vec2(value));
}
Vec4 GetColour(void* context) {
    return GraphicOf(context).GetColour();
}
void SetColour(void* context, Vec4 value) {
    // Hands over alpha along with the colour, so an Alpha tween running on the same graphic would
    // compete with this one.
    GraphicOf(context).SetColour(value);
}
Vec4 GetAlpha(void* context) {
    return Vec4(GraphicOf(context).GetAlpha(), 0.0f, 0.0f, 0.0f);
}
void SetAlpha(void* context, Vec4 value) {
    GraphicOf(context).SetAlpha(value.x);
}
void SetText(void* context, std::string_view text) {
    // Assigning into the same string reuses its capacity: no allocation once it has held the whole text.
    static_cast<TextLabel*>(context)->text.assign(text);
}

Tween RectChannel(RectTransform& rect, Vec4 (*get)(void*), void (*set)(void*, Vec4), Vec4 to,
                  float duration) {
    // The key is the owning object's address, so the rectangle's own address would not find these
    // tweens.
    Object& object = rect.GetObject();
    return rect.GetEngine().Tweens().Channel(object.GetRef(), &object, {get, set, &rect}, to, duration);
}

Tween GraphicChannel(Graphic& graphic, Vec4 (*get)(void*), void (*set)(void*, Vec4), Vec4 to,
                     float duration) {
    return graphic.GetEngine().Tweens().Channel(graphic, {get, set, &graphic}, to, duration);
}
} // namespace

Tween UiTweens::AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return RectChannel(rect, GetAnchored, SetAnchored, Vec4(to, 0.0f, 0.0f), duration);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float to, float duration) {
    return RectChannel(rect, GetAnchoredX, SetAnchoredX, Vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float to, float duration) {
    return RectChannel(rect, GetAnchoredY, SetAnchoredY, Vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    return RectChannel(rect, GetSizeDelta, SetSizeDelta, Vec4(to, 0.0f, 0.0f), duration);
}

Tween UiTweens::Colour(Graphic& graphic, Vec4 to, float duration) {
    return GraphicChannel(graphic, GetColour, SetColour, to, duration);
}

Tween UiTweens::Alpha(Graphic& graphic, float to, float duration) {
    return GraphicChannel(graphic, GetAlpha, SetAlpha, Vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

Tween UiTweens::Text(TextLabel& label, std::string_view to, float duration) {
    // The context is stored from a TextLabel*, not a Graphic*, to match the cast in SetText.
    return label.GetEngine().Tweens().Text(label, {SetText, &label}, to, duration);
}

} // namespace Platform
