#pragma once
// Lines, sizes and glyph quads of a text in a font, in canvas units, y up.
//
// A line is as tall as the font size (descent to ascent) and lines follow each other by the font's
// line height times the line spacing; a block of n lines is fontSize + (n - 1) * LineHeight tall. A
// line is as wide as its advances and kerning. '\n' always breaks; with a wrap width, lines also
// break at the last space that keeps them within it (the space is dropped), and a word wider than
// the whole width is broken between characters. Characters the font lacks show its replacement.

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

#include <string_view>
#include <vector>

namespace Platform {

class Font;
class TextLabel;

struct GlyphQuad {
    Rect position;    // in the box's space
    Vec2 uvMin{0.0f}; // the atlas's texture coordinates of the quad's top-left ...
    Vec2 uvMax{0.0f}; // ... and bottom-right corners
};

class TextLayout {
public:
    struct Settings {
        float fontSize = 60.0f;
        TextAlignment alignment = TextAlignment::Center;
        float lineSpacing = 1.0f;
        float wrapWidth = 0.0f; // 0 never wraps
    };
    // The label's settings, at the size it is written in this font (see TextLabel::shrinkToFit).
    // Above 1, `textScale` writes it that much larger, or as much larger as its box still holds
    // (never smaller than at 1): the player's larger text.
    static Settings SettingsOf(const Font& font, const TextLabel& label, float textScale = 1.0f);

    static float LineHeight(const Font& font, float fontSize, float lineSpacing = 1.0f);
    static int CountLines(const Font& font, std::string_view text, const Settings& settings);
    // Width of the widest line, height of the block; zero for an empty text.
    static Vec2 Measure(const Font& font, std::string_view text, const Settings& settings);
    // The quads of every visible glyph, aligned in the box, into `out` (cleared first; its capacity is
    // reused, so a warm layout allocates nothing).
    static void Layout(const Font& font, std::string_view text, const Settings& settings, const Rect& box,
                       std::vector<GlyphQuad>& out);
    // A label's text in its own box.
    static void Layout(const Font& font, const TextLabel& label, std::vector<GlyphQuad>& out,
                       float textScale = 1.0f);

private:
    // The largest size from settings.fontSize to textScale times it that the label's box holds.
    static float Enlarged(const Font& font, const TextLabel& label, Settings settings, float textScale);
    struct Line {
        size_t begin = 0; // bytes of the text in this line
        size_t end = 0;
        size_t next = 0; // where the following line starts
        float width = 0.0f;
    };
    // The line that starts at `begin`, or false at the end of the text.
    static bool NextLine(const Font& font, std::string_view text, size_t begin, float scale, float wrapWidth,
                         Line& line);
};

} // namespace Platform
