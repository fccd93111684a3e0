/*
 * Turns a TrueType font into a glyph table with metrics and one atlas of signed distance fields.
 * Load and LoadEmbedded both end in TryMake, which takes over the bytes, checks the table
 * directory, lets stb_truetype parse them and calls Bake. A failure at any of these steps discards
 * the half-made font and gives null with a reason. The file's bytes stay in memory afterwards
 * because Kerning still reads them through stb. Lookups rely on two things Bake sets up: glyphs in
 * ascending codepoint order and a replacement glyph that exists.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"
#include "platform/ui/DistanceField.h"
#include "platform/ui/EmbeddedFont.h"
#include "platform/ui/StbTrueType.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>

namespace Platform {

namespace {
// Printable ASCII, Latin-1's letters and signs, and the punctuation that typeset text uses.
constexpr char32_t Ranges[][2] = {
    {0x20, 0x7e},     {0xa0, 0xff},     {0x2013, 0x2014}, {0x2018, 0x2019},
    {0x201c, 0x201d}, {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20ac, 0x20ac},
};

// Font files are big-endian, so the bytes 00 01 00 00 read as 0x00010000 on any machine. There is
// no range check; LooksLikeOneFace tests the size before it calls this or ReadU16.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// stb_truetype trusts its input; this refuses files whose table directory points outside them.
bool LooksLikeOneFace(const std::vector<uint8_t>& bytes, std::string& error) {
    // The fixed header takes 12 bytes, and the reads at 0 and 4 below need it to be there.
    if (bytes.size() < 12) {
        error = "too short to be a font";
        return false;
    }
    uint32_t version = ReadU32(bytes, 0);
    if (version != 0x00010000u && version != 0x74727565u /* true */ && version != 0x4f54544fu /* OTTO */) {
        error = "not a TrueType or OpenType font";
        return false;
    }
    size_t tables = ReadU16(bytes, 4);
    // Each directory entry takes 16 bytes, so 10 tables need 12 + 160 = 172 bytes. Passing this
    // keeps every read in the loop inside the file.
    if (12 + tables * 16 > bytes.size()) {
        error = "truncated table directory";
        return false;
    }
    for (size_t i = 0; i < tables; ++i) {
        size_t entry = 12 + i * 16;
        // Held in 64 bits so that the sum cannot wrap: an offset of 0xfffffff0 with a length of
        // 0x20 gives 0x100000010 and is refused, where 32 bits would give 0x10 and pass.
        uint64_t offset = ReadU32(bytes, entry + 8);
        uint64_t length = ReadU32(bytes, entry + 12);
        if (offset + length > bytes.size()) {
            error = "a table lies outside the file";
            return false;
        }
    }
    return true;
}

// A finished distance field waiting for its place in the atlas. Sorting reorders these, so each
// carries the index of its glyph.
struct Bitmap {
    int glyph = 0; // index into the font's glyphs
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
} // namespace

// Kept together because `info` points into `bytes` and does not copy them: the vector must not be
// changed or replaced once stb has been initialised.
struct Font::Source {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

Font::Font() : _source(std::make_unique<Source>()) {
    // -1 marks a codepoint without a glyph, since 0 is a valid index.
    _latin.fill(-1);
}

// Defined here because destroying the unique_ptr needs the complete Source.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(std::string_view path) {
    std::string error;
    std::unique_ptr<Font> font = TryLoad(path, error);
    if (!font) {
        Log::Error("font " + std::string(path) + ": " + error);
    }
    return font;
}

std::unique_ptr<Font> Font::LoadEmbedded() {
    std::span<const uint8_t> embedded = EmbeddedFont::Bytes();
    std::string error;
    std::unique_ptr<Font> font =
        TryMake(EmbeddedName, std::vector<uint8_t>(embedded.begin(), embedded.end()), error);
    if (!font) {
        Log::Error("font " + std::string(EmbeddedName) + ": " + error);
    }
    return font;
}

std::unique_ptr<Font> Font::TryLoad(std::string_view path, std::string& error) {
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        error = "cannot be opened";
        return nullptr;
    }
    // Stream buffer iterators take the bytes raw, without skipping white space. An empty file
    // gives an empty vector, which TryMake refuses as too short.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return TryMake(path, std::move(bytes), error);
}

std::unique_ptr<Font> Font::TryMake(std::string_view name, std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->_path = std::string(name);
    // Moved into place before stbtt_InitFont, which keeps the pointer it is given.
    font->_source->bytes = std::move(bytes);
    const std::vector<uint8_t>& kept = font->_source->bytes;
    if (!LooksLikeOneFace(kept, error)) {
        return nullptr;
    }
    if (stbtt_InitFont(&font->_source->info, kept.data(), 0) == 0) {
        error = "not a usable TrueType font";
        return nullptr;
    }
    if (!font->Bake(error)) {
        return nullptr;
    }
    return font;
}

// Works in two passes: every glyph is first measured and drawn into a bitmap of its own, then the
// bitmaps are packed and copied into the atlas. The split is needed because packing wants them
// sorted by height and the atlas height is known only at the end. On false the font is left half
// filled, and TryMake drops it.
bool Font::Bake(std::string& error) {
    const stbtt_fontinfo& info = _source->info;
    // Converts font units to pixels at the baking size; the metrics, advances and kerning are all
    // stored or returned in those pixels.
    _scale = stbtt_ScaleForPixelHeight(&info, BakePixels);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * _scale;
    _descent = static_cast<float>(descent) * _scale;
    _lineGap = static_cast<float>(lineGap) * _scale;

    std::vector<Bitmap> bitmaps;
    std::vector<uint8_t> coverage;
    // The entries of Ranges must stay ascending and must not overlap, because _glyphs is filled in
    // this order and FindGlyph searches it by halves.
    for (const auto& range : Ranges) {
        for (char32_t codepoint = range[0]; codepoint <= range[1]; ++codepoint) {
            int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
            // Index 0 is the font's missing-glyph shape. Skipping it makes FindGlyph answer null,
            // so the caller can choose a replacement.
            if (index == 0) {
                continue;
            }
            FontGlyph glyph;
            glyph.codepoint = codepoint;
            int advance = 0;
            int bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            glyph.advance = static_cast<float>(advance) * _scale;
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            stbtt_GetGlyphBitmapBox(&info, index, _scale, _scale, &x0, &y0, &x1, &y1);
            // A space has an advance but an empty box: it gets a glyph entry with no bitmap and
            // takes no room in the atlas.
            if (x1 > x0 && y1 > y0) {
                Bitmap bitmap;
                bitmap.glyph = static_cast<int>(_glyphs.size());
                // The margin on each side gives the field room to fall off outside the outline;
                // the same Padding is passed as the spread, so the fall-off fits within it.
                bitmap.width = x1 - x0 + 2 * Padding;
                bitmap.height = y1 - y0 + 2 * Padding;
                coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
                // Starts Padding rows down and Padding columns in, with the padded width as the
                // stride, so the glyph lands in the middle of its margin.
                stbtt_MakeGlyphBitmap(&info, coverage.data() + Padding * bitmap.width + Padding, x1 - x0,
                                      y1 - y0, bitmap.width, _scale, _scale, index);
                bitmap.pixels.resize(coverage.size());
                DistanceField::FromCoverage(coverage.data(), bitmap.width, bitmap.height,
                                            static_cast<float>(Padding), bitmap.pixels.data(), bitmap.width);
                // stb's box is y down from the baseline; ours is y up from it.
                glyph.offset = {static_cast<float>(x0 - Padding), static_cast<float>(-y1 - Padding)};
                glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
                bitmaps.push_back(std::move(bitmap));
            }
            if (codepoint < _latin.size()) {
                _latin[codepoint] = static_cast<int16_t>(_glyphs.size());
            }
            _glyphs.push_back(glyph);
        }
    }
    // GlyphOrReplacement dereferences the replacement without a test, so a font lacking it must
    // not get past this point.
    if (FindGlyph(Replacement) == nullptr || FindGlyph(U'A') == nullptr) {
        error = "has no Latin letters";
        return false;
    }

    // Shelves of glyphs, tallest first, one pixel apart.
    std::sort(bitmaps.begin(), bitmaps.end(),
              [](const Bitmap& a, const Bitmap& b) { return a.height > b.height; });
    int x = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    for (Bitmap& bitmap : bitmaps) {
        // Starts a new shelf when the bitmap would pass the right edge. After a first shelf 40
        // pixels high the next one begins at y = 41.
        if (x + bitmap.width > AtlasWidth) {
            shelfY += shelfHeight + 1;
            x = 0;
            shelfHeight = 0;
        }
        // Only the bitmaps were sorted; _glyphs keeps its codepoint order and is reached by index.
        FontGlyph& glyph = _glyphs[bitmap.glyph];
        glyph.atlasX = x;
        glyph.atlasY = shelfY;
        x += bitmap.width + 1;
        shelfHeight = std::max(shelfHeight, bitmap.height);
    }
    int used = shelfY + shelfHeight;
    _atlasHeight = 1;
    // Doubles up to the next power of two: 300 used rows give a height of 512.
    while (_atlasHeight < used) {
        _atlasHeight *= 2;
    }
    // Zero means far outside in the distance field, so the gaps between glyphs read as empty.
    _atlas.assign(static_cast<size_t>(AtlasWidth) * _atlasHeight, 0);
    for (const Bitmap& bitmap : bitmaps) {
        FontGlyph& glyph = _glyphs[bitmap.glyph];
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(bitmap.pixels.data() + static_cast<size_t>(row) * bitmap.width, bitmap.width,
                        _atlas.data() + static_cast<size_t>(glyph.atlasY + row) * AtlasWidth + glyph.atlasX);
        }
        // Texture coordinates wait for this pass because they depend on the final height: row 128
        // is 0.25 in an atlas 512 high, but 0.5 in one of 256.
        Vec2 atlasSize(static_cast<float>(AtlasWidth), static_cast<float>(_atlasHeight));
        glyph.uvMin = Vec2(static_cast<float>(glyph.atlasX), static_cast<float>(glyph.atlasY)) / atlasSize;
        glyph.uvMax =
            (Vec2(static_cast<float>(glyph.atlasX), static_cast<float>(glyph.atlasY)) + glyph.size) /
            atlasSize;
    }
    return true;
}

// Codepoints covered by _latin take one array read, the rest a binary search. The pointer leads
// into _glyphs and is valid only as long as the font.
const FontGlyph* Font::FindGlyph(uint32_t codepoint) const {
    if (codepoint < _latin.size()) {
        int16_t index = _latin[codepoint];
        return index >= 0 ? &_glyphs[static_cast<size_t>(index)] : nullptr;
    }
    // Baked in ascending order.
    auto found =
        std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                         [](const FontGlyph& glyph, uint32_t wanted) { return glyph.codepoint < wanted; });
    // lower_bound stops at the first glyph not below the wanted one, so the match has to be
    // confirmed: 0x2015 is never baked and would otherwise return a later glyph such as 0x2018.
    return found != _glyphs.end() && found->codepoint == codepoint ? &*found : nullptr;
}

// The second lookup cannot give null for a font that came out of TryMake, as Bake has checked for
// it.
const FontGlyph& Font::GlyphOrReplacement(uint32_t codepoint) const {
    const FontGlyph* glyph = FindGlyph(codepoint);
    return glyph != nullptr ? *glyph : *FindGlyph(Replacement);
}

// Takes codepoints, not glyph indices, and asks stb on each call, reading the kept file bytes. A
// negative result draws the pair closer together.
float Font::Kerning(uint32_t left, uint32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_source->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           _scale;
}

} // namespace Platform
