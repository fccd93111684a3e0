/*
 * Checks how text is measured, broken into lines, aligned and shrunk, using the embedded font.
 * Glyph widths belong to the font, so the expectations are mostly relations: twice the size gives
 * twice the width, or a width measured first serves as the wrap limit afterwards. The plain tests
 * fill in the settings by hand, while the fixture tests let SettingsOf derive them from a
 * TextLabel and its rectangle. Layout writes glyph quads into a vector, and Bounds reduces these
 * to one rectangle to compare with the box.
 */
#include "platform/ui/TextLayout.h"

#include "TestFont.h"
#include "UiFixture.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

using namespace Platform;
using Support::TestFont;

namespace {

// A wrap width of 0 means no wrapping, not a line of no width. Fields not named here keep their
// defaults.
TextLayout::Settings AtSize(float fontSize, float wrapWidth = 0.0f) {
    return {.fontSize = fontSize, .wrapWidth = wrapWidth};
}

// Starts inside out, so the first quad sets both corners. An empty list comes back in that state,
// with min above max, so the result means something only when there are quads.
Rect Bounds(const std::vector<GlyphQuad>& quads) {
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const GlyphQuad& quad : quads) {
        bounds.min = glm::min(bounds.min, quad.position.min);
        bounds.max = glm::max(bounds.max, quad.position.max);
    }
    return bounds;
}

TEST(UiTextLayout, MeasurementGrowsWithTheTextAndTheSize) {
    const Font& font = TestFont();
    // Starting from 0 also requires the first text to have a width of its own.
    float previous = 0.0f;
    for (const char* text : {"+1", "+10", "+100", "+1000", "MATCH 5 - FINAL"}) {
        SCOPED_TRACE(text);
        Vec2 size = TextLayout::Measure(font, text, AtSize(60));
        EXPECT_GT(size.x, previous);
        // A single line is as high as the font size, whichever characters it holds.
        EXPECT_FLOAT_EQ(size.y, 60.0f);
        previous = size.x;

        Vec2 doubled = TextLayout::Measure(font, text, AtSize(120));
        EXPECT_NEAR(doubled.x, 2.0f * size.x, 1e-3f * size.x);
        EXPECT_FLOAT_EQ(doubled.y, 120.0f);
    }
    // Empty text has no height either, although a line with characters would be 60 high.
    EXPECT_EQ(TextLayout::Measure(font, "", AtSize(60)), Vec2(0.0f));
}

TEST(UiTextLayout, KernsPairsAndStandsInForMissingCharacters) {
    const Font& font = TestFont();
    float apart =
        TextLayout::Measure(font, "A", AtSize(100)).x + TextLayout::Measure(font, "V", AtSize(100)).x;
    // Measured together the pair is narrower than the sum of the two letters, since kerning draws
    // them closer.
    EXPECT_LT(TextLayout::Measure(font, "AV", AtSize(100)).x, apart);
    EXPECT_FLOAT_EQ(TextLayout::Measure(font, "\xe4\xb8\x80", AtSize(60)).x,
                    TextLayout::Measure(font, "?", AtSize(60)).x);
    // A malformed byte sequence is one stand-in, not a crash.
    EXPECT_FLOAT_EQ(TextLayout::Measure(font, "\xe4\xb8", AtSize(60)).x,
                    TextLayout::Measure(font, "?", AtSize(60)).x);
}

TEST(UiTextLayout, BreaksLinesAtNewlinesAndAtTheWrapWidth) {
    const Font& font = TestFont();
    float lineHeight = TextLayout::LineHeight(font, 50);

    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    };
    // A newline at the very end opens another, empty line, so the second case counts two.
    const Case cases[] = {
        {"ALL LEVELS\nCOMPLETED", 0, 2},          {"trailing\n", 0, 2}, {"one two three four five six", 0, 1},
        {"one two three four five six", 1e6f, 1}, {"ABCDEFGH", 1, 8}, // no space to break at: one character a
                                                                      // line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout::Settings settings = AtSize(50, c.wrapWidth);
        EXPECT_EQ(TextLayout::CountLines(font, c.text, settings), c.lines);
        // The first line adds the font size and each further one the line height: eight lines
        // measure 50 plus seven line heights.
        EXPECT_NEAR(TextLayout::Measure(font, c.text, settings).y,
                    50.0f + static_cast<float>(c.lines - 1) * lineHeight, 1e-3f);
    }

    // Each line holds as many words as fit, and no more.
    float width = TextLayout::Measure(font, "Watch a video", AtSize(50)).x + 1.0f;
    // The limit is the width of the first three words plus 1 to spare for rounding, so those words
    // fit and one more word starts a second line.
    TextLayout::Settings wrapped = AtSize(50, width);
    EXPECT_EQ(TextLayout::CountLines(font, "Watch a video", wrapped), 1);
    EXPECT_EQ(TextLayout::CountLines(font, "Watch a video to", wrapped), 2);
    const char* sentence = "Watch a video to double your reward";
    EXPECT_GE(TextLayout::CountLines(font, sentence, wrapped), 3);
    // The measured width of wrapped text is that of its widest line, so this holds every line to
    // the limit.
    EXPECT_LE(TextLayout::Measure(font, sentence, wrapped).x, width);
}

TEST(UiTextLayout, AlignsTheBlockInItsBox) {
    const Font& font = TestFont();
    const Rect box{{-300, -100}, {300, 100}};
    struct Case {
        TextAlignment alignment;
        int column; // -1 left, 0 centre, 1 right
        // Rows count upwards because y does: the top row is compared with the box's max.y.
        int row;    // 1 top, 0 middle, -1 bottom
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, -1, 1},     {TextAlignment::Top, 0, 1},
        {TextAlignment::TopRight, 1, 1},     {TextAlignment::Left, -1, 0},
        {TextAlignment::Center, 0, 0},       {TextAlignment::Right, 1, 0},
        {TextAlignment::BottomLeft, -1, -1}, {TextAlignment::Bottom, 0, -1},
        {TextAlignment::BottomRight, 1, -1},
    };
    // One vector serves all the cases. The count of 8 each time shows that Layout replaces the
    // contents instead of adding to them.
    std::vector<GlyphQuad> quads;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayout::Settings settings{.fontSize = 60, .alignment = c.alignment};
        TextLayout::Layout(font, "No thanks", settings, box, quads);
        ASSERT_EQ(quads.size(), 8u); // the space has no quad
        Rect ink = Bounds(quads);
        // Glyph quads carry the distance field's padding, an eighth of the size on each side.
        float slack = Font::Padding * font.ScaleFor(60) + 6.0f;
        // Only the edge or centre that the alignment fixes is checked; where the opposite edge
        // falls depends on the text's width.
        switch (c.column) {
        case -1:
            EXPECT_NEAR(ink.min.x, box.min.x, slack);
            break;
        case 0:
            EXPECT_NEAR(ink.Centre().x, box.Centre().x, slack);
            break;
        default:
            EXPECT_NEAR(ink.max.x, box.max.x, slack);
        }
        switch (c.row) {
        case 1:
            // The extra 12 is there because the letters' ink need not fill the full height of the
            // line.
            EXPECT_NEAR(ink.max.y, box.max.y, slack + 12.0f);
            EXPECT_LT(ink.Centre().y, box.max.y);
            break;
        case 0:
            EXPECT_NEAR(ink.Centre().y, box.Centre().y, slack + 12.0f);
            break;
        default:
            EXPECT_NEAR(ink.min.y, box.min.y, slack + 12.0f);
            EXPECT_GT(ink.Centre().y, box.min.y);
        }
    }
}

class UiTextLayoutLabel : public Support::UiFixture {};

TEST_F(UiTextLayoutLabel, ALabelLaysOutInItsRectangleAndWrapsToItsWidth) {
    const Font& font = TestFont();
    auto& label = MakeRect("note", Centred({0, 0}, {400, 300})).GetObject().AddComponent<TextLabel>();
    label.text = "Music coming soon to this game";
    label.fontSize = 50;
    std::vector<GlyphQuad> quads;
    TextLayout::Layout(font, label, quads);
    // Without wrapping the rectangle does not limit the text. This also makes sure that the
    // sentence is too long for 400, so that the wrapping below has work to do.
    EXPECT_GT(Bounds(quads).Size().x, 400.0f);

    label.wrap = true;
    TextLayout::Layout(font, label, quads);
    Rect ink = Bounds(quads);
    // The padding is allowed twice, as the quads at both ends of a line carry it.
    EXPECT_LE(ink.Size().x, 400.0f + 2 * Font::Padding * font.ScaleFor(50));
    EXPECT_GT(TextLayout::CountLines(font, label.text, TextLayout::SettingsOf(font, label)), 1);
    EXPECT_NEAR(ink.Centre().x, 0.0f, 20.0f);
}

TEST_F(UiTextLayoutLabel, AShrinkingLabelWritesALongLineSmallEnoughToFitAndAShortOneAsItIs) {
    const Font& font = TestFont();
    auto& label = MakeRect("counter", Centred({0, 0}, {300, 100})).GetObject().AddComponent<TextLabel>();
    label.fontSize = 80;
    label.alignment = TextAlignment::Left;
    label.shrinkToFit = true;
    std::vector<GlyphQuad> quads;
    for (const char* text : {"12", "999,999$", "123.456 T$", "179,769,313,486,231,570,814,527 D$"}) {
        SCOPED_TRACE(text);
        label.text = text;
        // The size depends on the text the label holds at this moment, so the settings are taken
        // again after each change.
        TextLayout::Settings settings = TextLayout::SettingsOf(font, label);
        float natural = TextLayout::Measure(font, text, {.fontSize = 80}).x;
        // Width grows in step with the size, so one division finds the fit: a text 600 wide at 80
        // is written at 80 * 300 / 600 = 40. A text within 300 keeps its 80 and is not enlarged.
        EXPECT_NEAR(settings.fontSize, natural > 300.0f ? 80.0f * 300.0f / natural : 80.0f, 1e-3f);
        EXPECT_LE(TextLayout::Measure(font, text, settings).x, 300.0f + 1e-2f);
        TextLayout::Layout(font, label, quads);
        Rect ink = Bounds(quads);
        float padding = Font::Padding * font.ScaleFor(settings.fontSize);
        // The rectangle is 300 wide around 0, so its edges are at -150 and 150; only the quads'
        // padding may reach past them.
        EXPECT_GE(ink.min.x, -150.0f - padding - 1e-2f);
        EXPECT_LE(ink.max.x, 150.0f + padding + 1e-2f);
    }
}

} // namespace
