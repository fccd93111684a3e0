/*
 * Breaks UTF-8 text into lines and places a textured quad for each visible glyph. Counting,
 * measuring and placing all walk the text through NextLine, starting at 0 and following each
 * line's next index until NoLine, so they agree on the breaks as long as they use the same
 * settings. SettingsOf settles the font size first, shrinking and then enlarging it by trial
 * measurements. Layout needs the line count before it places anything, because vertical alignment
 * depends on the height of the whole block.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace Platform {

namespace {
// Distinct from text.size(), which is a valid start: after "a\n" the next line begins at 2, the
// end of the text, and counts as an empty second line.
constexpr size_t NoLine = ~size_t{0};
constexpr uint32_t Invalid = 0xfffd;

// The character at `at`, moving `at` past it; a malformed sequence reads as one invalid character.
uint32_t Decode(std::string_view text, size_t& at) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
    // ASCII below.
    auto byte = [&](size_t i) {
        return static_cast<uint8_t>(text[i]);
    };
    uint8_t lead = byte(at++);
    if (lead < 0x80) {
        return lead;
    }
    // Number of continuation bytes the lead announces; -1 marks a stray continuation byte (0x80 to
    // 0xbf) or a lead of 0xf8 and above.
    int extra = lead >= 0xf8 ? -1 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (extra < 0) {
        return Invalid;
    }
    // Keeps the lead's payload bits: 5, 4 or 3 for one, two or three extra bytes. For C3 A9, 0xc3
    // leaves 3, and 3 << 6 | 0x29 gives 0xe9.
    uint32_t codepoint = lead & (0x3fu >> extra);
    for (int i = 0; i < extra; ++i) {
        // A sequence cut short stands in as one character; the byte that cut it starts the next.
        if (at >= text.size() || (byte(at) & 0xc0) != 0x80) {
            return Invalid;
        }
        uint8_t next = byte(at);
        codepoint = (codepoint << 6) | (next & 0x3fu);
        ++at;
    }
    return codepoint;
}

enum class Horizontal { Left, Centre, Right };
enum class Vertical { Top, Middle, Bottom };

Horizontal HorizontalOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return Horizontal::Left;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
        return Horizontal::Right;
    default:
        return Horizontal::Centre;
    }
}

Vertical VerticalOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return Vertical::Top;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
        return Vertical::Bottom;
    default:
        return Vertical::Middle;
    }
}
} // namespace

TextLayout::Settings TextLayout::SettingsOf(const Font& font, const TextLabel& label, float textScale) {
    // A wrap width of 0 means no wrapping, so a wrapping label whose box has no width is not
    // broken at words either.
    Settings settings{label.fontSize, label.alignment, label.lineSpacing,
                      label.wrap ? label.GetTextBox().Size().x : 0.0f};
    if (label.shrinkToFit && !label.wrap) {
        // Advances and kerning grow with the size, so the width does too.
        float width = Measure(font, label.text, settings).x;
        float room = label.GetTextBox().Size().x;
        if (width > room && width > 0.0f) {
            // One step is enough because width is proportional to size: a 300 wide line in a 200
            // wide box goes from size 60 to 40.
            settings.fontSize *= std::max(room, 0.0f) / width;
        }
    }
    if (textScale > 1.0f) {
        settings.fontSize = Enlarged(font, label, settings, textScale);
    }
    return settings;
}

// Settings come by value, so the trial sizes written by the lambda stay local to this search.
float TextLayout::Enlarged(const Font& font, const TextLabel& label, Settings settings, float textScale) {
    const float base = settings.fontSize;
    const Vec2 room = label.GetTextBox().Size();
    auto fits = [&](float size) {
        settings.fontSize = size;
        Vec2 used = Measure(font, label.text, settings);
        return used.x <= room.x && used.y <= room.y;
    };
    if (fits(base * textScale)) {
        return base * textScale;
    }
    // Every size from the base up that fits, by halving the gap: wrapping makes the fit step-wise.
    float low = base;
    float high = base * textScale;
    // Twelve halvings cut the gap to 1/4096: from base 60 at scale 2, to about 0.015 canvas units.
    // The lower bound moves only to sizes that were measured to fit.
    for (int i = 0; i < 12; ++i) {
        const float middle = 0.5f * (low + high);
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

float TextLayout::LineHeight(const Font& font, float fontSize, float lineSpacing) {
    // Descent is negative, so subtracting it adds the depth below the baseline.
    return (font.Ascent() - font.Descent() + font.LineGap()) * font.ScaleFor(fontSize) * lineSpacing;
}

bool TextLayout::NextLine(const Font& font, std::string_view text, size_t begin, float scale, float wrapWidth,
                          Line& line) {
    if (begin == NoLine) {
        return false;
    }
    float width = 0.0f;
    // Zero means no character before this one, so kerning starts afresh on each line.
    uint32_t previous = 0;
    size_t lastSpace = NoLine;
    float widthBeforeSpace = 0.0f;
    size_t at = begin;
    while (at < text.size()) {
        size_t start = at;
        uint32_t codepoint = Decode(text, at);
        if (codepoint == '\n') {
            line = {begin, start, at, width};
            return true;
        }
        float advance = font.GlyphOrReplacement(codepoint).advance * scale;
        if (previous != 0) {
            advance += font.Kerning(previous, codepoint) * scale;
        }
        // Spaces may run past the edge without causing a break. Requiring start > begin leaves at
        // least one character on each line, so the walk advances even in a box narrower than a
        // glyph.
        if (wrapWidth > 0.0f && codepoint != ' ' && start > begin && width + advance > wrapWidth) {
            if (lastSpace != NoLine) {
                // The space at the break is dropped from both lines. With advances of 10, no
                // kerning and a wrap width of 35, "ab cd" breaks at c (30 + 10 > 35), giving "ab"
                // with width 20 and a next line starting at c.
                line = {begin, lastSpace, lastSpace + 1, widthBeforeSpace};
            } else {
                // A word too long for the line is split before the character that overflows, which
                // then opens the next line.
                line = {begin, start, start, width};
            }
            return true;
        }
        if (codepoint == ' ') {
            lastSpace = start;
            widthBeforeSpace = width;
        }
        width += advance;
        previous = codepoint;
    }
    line = {begin, text.size(), NoLine, width};
    return true;
}

int TextLayout::CountLines(const Font& font, std::string_view text, const Settings& settings) {
    // Without this, NextLine would report one empty line for empty text; Layout relies on the zero
    // to stop early.
    if (text.empty()) {
        return 0;
    }
    float scale = font.ScaleFor(settings.fontSize);
    int count = 0;
    Line line;
    for (size_t at = 0; NextLine(font, text, at, scale, settings.wrapWidth, line); at = line.next) {
        ++count;
    }
    return count;
}

Vec2 TextLayout::Measure(const Font& font, std::string_view text, const Settings& settings) {
    if (text.empty()) {
        return Vec2(0.0f);
    }
    float scale = font.ScaleFor(settings.fontSize);
    float width = 0.0f;
    int count = 0;
    Line line;
    for (size_t at = 0; NextLine(font, text, at, scale, settings.wrapWidth, line); at = line.next) {
        width = std::max(width, line.width);
        ++count;
    }
    // The last line adds its font size, not a full line height: three lines at size 60 with a line
    // height of 66 take 60 + 2 * 66 = 192.
    return {width, settings.fontSize + static_cast<float>(count - 1) *
                                           LineHeight(font, settings.fontSize, settings.lineSpacing)};
}

void TextLayout::Layout(const Font& font, std::string_view text, const Settings& settings, const Rect& box,
                        std::vector<GlyphQuad>& out) {
    out.clear();
    int count = CountLines(font, text, settings);
    if (count == 0) {
        return;
    }
    float scale = font.ScaleFor(settings.fontSize);
    float lineHeight = LineHeight(font, settings.fontSize, settings.lineSpacing);
    float blockHeight = settings.fontSize + static_cast<float>(count - 1) * lineHeight;
    float top = box.max.y;
    switch (VerticalOf(settings.alignment)) {
    case Vertical::Top:
        break;
    case Vertical::Middle:
        // A block taller than the box sticks out equally above and below.
        top = box.Centre().y + blockHeight * 0.5f;
        break;
    case Vertical::Bottom:
        top = box.min.y + blockHeight;
        break;
    }
    Horizontal horizontal = HorizontalOf(settings.alignment);
    float baseline = top - font.Ascent() * scale;
    Line line;
    for (size_t at = 0; NextLine(font, text, at, scale, settings.wrapWidth, line); at = line.next) {
        float pen = box.min.x;
        if (horizontal == Horizontal::Centre) {
            pen = box.Centre().x - line.width * 0.5f;
        } else if (horizontal == Horizontal::Right) {
            pen = box.max.x - line.width;
        }
        uint32_t previous = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t codepoint = Decode(text, i);
            const FontGlyph& glyph = font.GlyphOrReplacement(codepoint);
            if (previous != 0) {
                // Kerning and advance are added just as in NextLine, so the pen ends at the line's
                // measured width and the alignment holds.
                pen += font.Kerning(previous, codepoint) * scale;
            }
            // Blanks such as the space produce no quad but still move the pen below.
            if (glyph.size.x > 0.0f) {
                Vec2 min(pen + glyph.offset.x * scale, baseline + glyph.offset.y * scale);
                // The rectangle's min is the bottom-left corner while uvMin belongs to the
                // bitmap's top-left, so v runs opposite to y.
                out.push_back({{min, min + glyph.size * scale}, glyph.uvMin, glyph.uvMax});
            }
            pen += glyph.advance * scale;
            previous = codepoint;
        }
        baseline -= lineHeight;
    }
}

void TextLayout::Layout(const Font& font, const TextLabel& label, std::vector<GlyphQuad>& out,
                        float textScale) {
    Layout(font, label.text, SettingsOf(font, label, textScale), label.GetTextBox(), out);
}

} // namespace Platform
