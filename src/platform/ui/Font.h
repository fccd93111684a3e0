#pragma once
// One TrueType face, rasterised with stb_truetype at load into a single-channel atlas for the
// renderer, with the glyph metrics that text layout needs.
//
// The atlas is a signed distance field: a pixel holds 128 on a glyph's outline, rising by
// DistanceScale() per atlas pixel inside and falling as much outside, so one texture draws crisp
// text, soft edges and outlines of up to Padding atlas pixels at any size (threshold 0.5 for the
// glyph, lower for an outline). Row 0 is the atlas's top row; texture coordinates have v = 0 there.
//
// Metrics are in atlas pixels at the baked size (BakePixels from the lowest descent to the highest
// ascent); times ScaleFor(fontSize) they become canvas units. Loading keeps the face's bytes for
// kerning; nothing is allocated afterwards.
//
// The game's face ships inside the binary (EmbeddedFont, generated at build time from Debian's
// fonts-comfortaa), so nothing is read from the system's font folders at run time, in a browser
// or on a phone alike.

#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct FontGlyph {
    uint32_t codepoint = 0;
    float advance = 0.0f; // pen movement after the glyph
    // From the pen on the baseline to the bitmap's bottom-left corner, y up; padding included.
    Vec2 offset{0.0f};
    Vec2 size{0.0f}; // of the bitmap; zero for blanks such as the space
    int atlasX = 0;  // top-left pixel of the bitmap in the atlas
    int atlasY = 0;
    Vec2 uvMin{0.0f}; // texture coordinates of the bitmap's top-left ...
    Vec2 uvMax{0.0f}; // ... and bottom-right corners
};

class Font {
public:
    static constexpr std::string_view EmbeddedName = "Comfortaa-Bold.ttf (compiled in)";
    static constexpr float BakePixels = 64.0f;
    static constexpr int Padding = 8; // atlas pixels of distance field around each glyph
    static constexpr int AtlasWidth = 1024;
    static constexpr char32_t Replacement = U'?'; // drawn for characters the font lacks

    // Null, after one error line naming the file and the problem, when it cannot be used.
    [[nodiscard]] static std::unique_ptr<Font> Load(std::string_view path);
    // The game's face, compiled in; Path() is EmbeddedName.
    [[nodiscard]] static std::unique_ptr<Font> LoadEmbedded();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }
    // Null when the font has no such glyph (or it was not baked).
    const FontGlyph* FindGlyph(uint32_t codepoint) const;
    // The glyph, or the replacement's when there is none.
    const FontGlyph& GlyphOrReplacement(uint32_t codepoint) const;
    const std::vector<FontGlyph>& Glyphs() const { return _glyphs; }
    // Added to the advance between these two characters.
    float Kerning(uint32_t left, uint32_t right) const;
    float Ascent() const { return _ascent; }   // above the baseline, positive
    float Descent() const { return _descent; } // below the baseline, negative
    float LineGap() const { return _lineGap; }
    float ScaleFor(float fontSize) const { return fontSize / BakePixels; }

    int AtlasHeight() const { return _atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }
    uint8_t AtlasPixel(int x, int y) const { return _atlas[static_cast<size_t>(y) * AtlasWidth + x]; }
    static constexpr float DistanceScale() { return 128.0f / static_cast<float>(Padding); }
    // The widest outline, in canvas units, that the atlas can draw at this size.
    float MaxOutline(float fontSize) const { return static_cast<float>(Padding) * ScaleFor(fontSize); }

private:
    struct Source; // the file's bytes and stb_truetype's view of them

    Font();
    static std::unique_ptr<Font> TryLoad(std::string_view path, std::string& error);
    static std::unique_ptr<Font> TryMake(std::string_view name, std::vector<uint8_t> bytes,
                                         std::string& error);
    bool Bake(std::string& error);

    std::string _path;
    std::unique_ptr<Source> _source;
    std::vector<FontGlyph> _glyphs;
    std::array<int16_t, 256> _latin{}; // index into _glyphs of codepoints below 256, -1 for none
    float _scale = 0.0f;               // font units to baked pixels
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    int _atlasHeight = 0;
    std::vector<uint8_t> _atlas;
};

} // namespace Platform
