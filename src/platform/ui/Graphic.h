#pragma once
// What the UI draws on a rectangle: the shared part of images and text labels. Its rectangle is its
// object's RectTransform; on an object without one it has an empty rectangle and is never hit.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class RectTransform;

// A colour given as 8-bit RGBA, as the game's tables write them.
inline Vec4 Rgba8(int r, int g, int b, int a = 255) {
    return Vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

class Graphic : public Component {
public:
    // Whether a tap on it is caught here (and handed to a button) instead of reaching what lies below.
    bool catchesTaps = true;

    // RGBA, 0..1, straight alpha.
    Vec4 GetColour() const { return _colour; }
    void SetColour(Vec4 colour) { _colour = colour; }
    float GetAlpha() const { return _colour.a; }
    void SetAlpha(float alpha) { _colour.a = alpha; }

    RectTransform* GetRectTransform() const;

protected:
    Graphic(Vec4 colour, bool catchesTapsByDefault) : catchesTaps(catchesTapsByDefault), _colour(colour) {}

private:
    Vec4 _colour;
};

} // namespace Platform
