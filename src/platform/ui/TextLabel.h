#pragma once
// A line or block of text laid out in its rectangle (TextLayout.h does the arithmetic).
//
// On a canvas it is a UI graphic like an image, except that it does not catch taps unless asked.
// In world space (worldSpace set, on an object in the 3D scene) the same label
// is drawn on its object's local xy plane, x along the reading direction and y up, one canvas unit
// being worldUnitsPerCanvasUnit metres, and seen the right way round by a viewer looking along the
// object's forward (+z). Its box is its RectTransform's rectangle if it has one, else an empty box at
// the object's origin, which the alignment places the text around.

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

#include <string>

namespace Platform {

class Object;

class TextLabel final : public Graphic {
public:
    TextLabel() : Graphic(Vec4(1.0f), false) {}
    explicit TextLabel(std::string initialText, float size = 60.0f)
        : Graphic(Vec4(1.0f), false), text(std::move(initialText)), fontSize(size) {}

    std::string text;       // UTF-8; '\n' breaks a line
    float fontSize = 60.0f; // canvas units from the font's lowest descent to its highest ascent
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = false; // break lines between words at the box's width
    // A line wider than the box is written smaller, just small enough to fit it (never larger than
    // fontSize); for texts whose length has no bound. Left to wrap when that is set.
    bool shrinkToFit = false;
    float lineSpacing = 1.0f; // times the font's own line height
    // Drawn around the glyphs, its alpha times the label's, so fading the label fades its outline.
    Vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // canvas units; 0 draws none
    bool worldSpace = false;
    float worldUnitsPerCanvasUnit = 0.01f;

    // The box the text is aligned in, in the label's rectangle space.
    Rect GetTextBox() const;
    // World space: from the label's rectangle space to the world, metres.
    Mat4 GetWorldMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

// The first text label on the object or below it, depth-first in child order, shown or not.
TextLabel* FindTextLabel(const Object& object);

} // namespace Platform
