#pragma once
// Tweens of UI state, made on the engine's tween engine with its fluent settings:
//   UiTweens::AnchorPosY(bar, -430.0f, 0.5f).Delay(1.0f).Loops(-1, LoopType::Yoyo);
// Kill keys: position and size tweens key on the rectangle's Object*, like the transform tweens of
// scale and rotation, so KillByKey(&object) stops everything that moves a rectangle. Colour, alpha and
// text tweens key on the graphic component's address. Scale and rotation use the core's transform
// tweens (TweenEngine::Scale, LocalRotate) on the rectangle's object.

#include "platform/core/Math.h"
#include "platform/core/Tween.h"

#include <string_view>

namespace Platform {

class Graphic;
class RectTransform;
class TextLabel;

class UiTweens {
public:
    static Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
    // One axis only: a tween of the other axis may run at the same time.
    static Tween AnchorPosX(RectTransform& rect, float to, float duration);
    static Tween AnchorPosY(RectTransform& rect, float to, float duration);
    static Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);
    static Tween Colour(Graphic& graphic, Vec4 to, float duration);
    // Alpha only: the colour's other lanes are left as they are at every step.
    static Tween Alpha(Graphic& graphic, float to, float duration);
    // Writes `to` in, from nothing, over the duration.
    static Tween Text(TextLabel& label, std::string_view to, float duration);
};

} // namespace Platform
