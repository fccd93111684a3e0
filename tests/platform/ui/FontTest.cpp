/*
 * Checks font loading, the baked distance-field atlas, character lookup and the handling of bad
 * files. The atlas and lookup tests read the font from TestFont(), while the loading tests call
 * the Font loaders themselves under a LogCapture, so that the log is checked along with the
 * returned pointer. A successful embedded load must log nothing; a failed load must return null
 * and log one error naming the path.
 */
#include "platform/ui/Font.h"

#include "TestFont.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/EmbeddedFont.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace {

using Support::TestFont;

TEST(UiFont, LoadsTheCompiledInFaceQuietly) {
    LogCapture log;
    std::unique_ptr<Font> font = Font::LoadEmbedded();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Path(), Font::EmbeddedName);
    EXPECT_NE(font->FindGlyph(U'$'), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(UiFont, BakesDistanceFieldsOfEveryPrintableCharacter) {
    const Font& font = TestFont();
    for (char32_t c = U' '; c <= U'~'; ++c) {
        // Cast to int so that a failure shows the code point as a number; C++20 streams reject
        // char32_t.
        SCOPED_TRACE(static_cast<int>(c));
        const FontGlyph* glyph = font.FindGlyph(c);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->advance, 0.0f);
        // A space has an advance but no bitmap, so the pixel checks below would have nothing to
        // read.
        if (c == U' ') {
            EXPECT_EQ(glyph->size, Vec2(0.0f));
            continue;
        }
        // The bitmap has padding on both sides, so only a width beyond twice the padding leaves
        // room for an outline.
        ASSERT_GT(glyph->size.x, 2.0f * Font::Padding);
        int x = glyph->atlasX;
        int y = glyph->atlasY;
        int w = static_cast<int>(glyph->size.x);
        int h = static_cast<int>(glyph->size.y);
        ASSERT_LE(x + w, Font::AtlasWidth);
        ASSERT_LE(y + h, font.AtlasHeight());
        // The padding's outer ring lies a full spread outside any outline.
        EXPECT_EQ(font.AtlasPixel(x, y), 0);
        EXPECT_EQ(font.AtlasPixel(x + w - 1, y + h - 1), 0);
        // Somewhere inside, the field says "inside".
        uint8_t deepest = 0;
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) {
                deepest = std::max(deepest, font.AtlasPixel(column, row));
            }
        }
        // 128 is the field's value on the outline; greater values lie inside the stroke.
        EXPECT_GT(deepest, 128);
    }
}

TEST(UiFont, SamplesInsideAStrokeAndBesideIt) {
    const Font& font = TestFont();
    // The bar of an 'I' runs up the middle of its bitmap.
    const FontGlyph& l = *font.FindGlyph(U'I');
    int middleX = l.atlasX + static_cast<int>(l.size.x) / 2;
    int middleY = l.atlasY + static_cast<int>(l.size.y) / 2;
    // DistanceScale() is the change in value per pixel, so this asks for a point at least two
    // pixels inside the edge.
    EXPECT_GT(font.AtlasPixel(middleX, middleY), 128 + 2 * Font::DistanceScale()); // two pixels deep
    EXPECT_LT(font.AtlasPixel(l.atlasX + 2, middleY), 64);
    EXPECT_GT(l.uvMax.y, l.uvMin.y); // v grows downwards with the rows
}

TEST(UiFont, CoversTheGameExtrasAndStandsInForTheRest) {
    const Font& font = TestFont();
    for (char32_t c : {U'é', U'ü', U'…', U'’', U'€'}) {
        EXPECT_NE(font.FindGlyph(c), nullptr) << static_cast<int>(c);
    }
    EXPECT_EQ(font.FindGlyph(U'\u4e00'), nullptr);
    EXPECT_EQ(font.GlyphOrReplacement(U'\u4e00').codepoint, U'?');
    EXPECT_GT(font.Ascent(), 0.0f);
    EXPECT_LT(font.Descent(), 0.0f);
    // Descent is negative, so subtracting it adds the two extents: 30 and -10 would make 40.
    EXPECT_NEAR(font.Ascent() - font.Descent(), Font::BakePixels, 0.5f);
}

TEST(UiFont, AMissingFileIsOneErrorAndNoFont) {
    LogCapture log;
    std::unique_ptr<Font> font = Font::Load("/nonexistent/a.ttf");
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/a.ttf"));
}

TEST(UiFont, RefusesFilesThatAreNotFonts) {
    std::span<const uint8_t> embedded = EmbeddedFont::Bytes();
    std::vector<char> real(embedded.begin(), embedded.end());
    // Keeps the 2048-byte prefix below within range and at most half of the font, so it really is
    // cut short.
    ASSERT_GT(real.size(), 4096u);
    struct Case {
        const char* why;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '\n', 'a', 't', ' ', 'a', 'l', 'l'}},
        {"a font cut short", std::vector<char>(real.begin(), real.begin() + 2048)},
    };
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuse-ui-font-test-" + std::to_string(getpid()) + ".ttf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        {
            // The inner scope closes the stream, which flushes the bytes to disk before Font::Load
            // opens the path.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        // A new capture for each case, so the count of one belongs to this load alone.
        LogCapture log;
        EXPECT_EQ(Font::Load(path.string()), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
    }
    std::filesystem::remove(path);
}

} // namespace
