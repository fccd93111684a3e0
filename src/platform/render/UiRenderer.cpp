/*
 * Collects UI pictures, text, joysticks and the ad overlay as textured or flat quads, then draws
 * them in the order they were added. The two public draw methods call Prepare to get the sprite
 * and font atlases onto the GPU, empty the shared vertex and run lists, fill them through the Add
 * functions, and hand them to Flush with the matrix that takes the vertices to clip space. Push is
 * the one place that appends geometry, and it splits the list into runs by shader variant. Create
 * must have succeeded before any drawing.
 */
#include "platform/render/UiRenderer.h"

#include "platform/render/RenderView.h"
#include "platform/render/ShaderSources.h"
#include "platform/services/AdOverlayState.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteSet.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace Platform {

namespace {

constexpr int AtlasGap = 2; // pixels between sprites, so filtering never reaches a neighbour

// Where in the atlas a slice at `fraction` of the way through the sprite lies.
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    // Each axis has its own fraction, so u and v are interpolated independently.
    return a + (b - a) * t;
}

} // namespace

// Stops at the first variant that fails to build, with the reason in `error`; the vertex array,
// buffer and textures are then not created.
bool UiRenderer::Create(GlslDialect dialect, std::string& error) {
    struct Variant {
        Kind kind;
        const char* name;
        const char* define;
        int textureUnit; // -1: none
    };
    const Variant variants[] = {{Kind::Flat, "flat UI", "#define FLAT\n", -1},
                                {Kind::Sprite, "sprite", "#define SPRITE\n", 0},
                                {Kind::Glyph, "glyph", "#define GLYPH\n", 1}};
    for (const Variant& variant : variants) {
        // Indexed by the value of Kind, the same way Flush looks the program up for a run.
        KindProgram& kind = _programs[static_cast<int>(variant.kind)];
        if (!kind.program.Build(dialect, variant.name, ShaderSources::SpriteVertex,
                                ShaderSources::SpriteFragment, error, variant.define)) {
            return false;
        }
        kind.matrix = kind.program.Uniform("u_matrix");
        // A sampler's unit is stored in the program, so setting it once here is enough. The units
        // must match the bindings in Flush: sprites on 0, font on 1. glUniform1i acts on the
        // current program, hence Use() first.
        if (variant.textureUnit >= 0) {
            kind.program.Use();
            glUniform1i(kind.program.Uniform("u_texture"), variant.textureUnit);
        }
    }
    glUseProgram(0);

    _array.Create();
    _buffer.Create();
    glBindVertexArray(_array);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers are set. Flush can then replace the buffer's contents without describing
    // the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    constexpr auto Stride = static_cast<GLsizei>(sizeof(Vertex));
    // Locations 0 to 4 must match the layout qualifiers in SpriteVertex. All variants share one
    // vertex format, so quads of different kinds can sit in one buffer even though only GLYPH uses
    // the outline values.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, outlineColor)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, outlineThreshold)));
    glBindVertexArray(0);

    _spriteTexture.Create();
    _fontTexture.Create();
    for (GLuint texture : {GLuint{_spriteTexture}, GLuint{_fontTexture}}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minification filter expects mipmaps; with only level 0 supplied, the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Until something is uploaded: one white texel, so nothing samples garbage.
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Sprites are uploaded once. The font is recognised by its address, so its atlas is sent again
// only when GetFont() returns a different pointer; with no font, the font texture stays as it was.
void UiRenderer::Prepare(UiSystem& ui) {
    // The font atlas has one byte per texel and tightly packed rows. With the default alignment of
    // 4, GL would expect padding after any row whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!_spritesUploaded) {
        const SpriteSet& set = ui.GetSprites();
        int width = 0;
        int height = 0;
        // The first pass measures a single row of sprites, as high as the tallest, with a gap
        // after each. Sprites 64 and 32 wide need 64 + 2 + 32 + 2 = 100 texels, and the second
        // starts at x = 66.
        for (int i = 0; i < SpriteShapeCount; ++i) {
            const SpriteBitmap& bitmap = set.Get(static_cast<SpriteShape>(i));
            width += bitmap.width + AtlasGap;
            height = std::max(height, bitmap.height);
        }
        glBindTexture(GL_TEXTURE_2D, _spriteTexture);
        // Allocates the storage that glTexSubImage2D writes into, and makes the gaps and the space
        // beside shorter sprites transparent.
        std::vector<uint8_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
        int x = 0;
        for (int i = 0; i < SpriteShapeCount; ++i) {
            const SpriteBitmap& bitmap = set.Get(static_cast<SpriteShape>(i));
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            bitmap.rgba.data());
            // Half a texel in from the edges, so the border texels are not blended with the gap.
            SpriteRegion& region = _regions[static_cast<size_t>(i)];
            // For a sprite 32 wide at x = 66 in an atlas 100 wide, u runs from 66.5 / 100 = 0.665
            // to 97.5 / 100 = 0.975. The bitmap's first row counts as its top, so uvMin is the top
            // left corner.
            region.uvMin = {(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                            0.5f / static_cast<float>(height)};
            region.uvMax = {(static_cast<float>(x + bitmap.width) - 0.5f) / static_cast<float>(width),
                            (static_cast<float>(bitmap.height) - 0.5f) / static_cast<float>(height)};
            region.pixels = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
            region.border = bitmap.border;
            x += bitmap.width + AtlasGap;
        }
        _spritesUploaded = true;
    }
    const Font* font = ui.GetFont();
    if (font && font != _uploadedFont) {
        glBindTexture(GL_TEXTURE_2D, _fontTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::AtlasWidth, font->AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->AtlasPixels().data());
        _uploadedFont = font;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Corners must go round the quad in order, as it is split into triangles 0-1-2 and 0-2-3. A new
// run starts only when the kind changes, which keeps the painting order across shaders: Sprite,
// Sprite, Glyph, Sprite gives runs starting at vertices 0, 12 and 18.
void UiRenderer::Push(Kind kind, const Vertex (&corners)[4]) {
    if (_runs.empty() || _runs.back().kind != kind) {
        _runs.push_back({kind, _vertices.size(), 0});
    }
    _vertices.insert(_vertices.end(),
                     {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    _runs.back().count += 6;
}

// Positions have y up while v grows downwards, so the lower corners take the v of uvBottomRight.
// The w of the transformed point is dropped, so `toSpace` must be affine.
void UiRenderer::AddQuad(const Mat4& toSpace, Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight,
                         Vec4 color, Kind kind) {
    auto at = [&](float x, float y) {
        return Vec3(toSpace * Vec4(x, y, 0.0f, 1.0f));
    };
    const Vertex corners[4] = {{at(min.x, min.y), {uvTopLeft.x, uvBottomRight.y}, color, Vec4(0.0f), 1.0f},
                               {at(max.x, min.y), uvBottomRight, color, Vec4(0.0f), 1.0f},
                               {at(max.x, max.y), {uvBottomRight.x, uvTopLeft.y}, color, Vec4(0.0f), 1.0f},
                               {at(min.x, max.y), uvTopLeft, color, Vec4(0.0f), 1.0f}};
    Push(kind, corners);
}

// Reads the quads that the latest TextLayout::Layout call left in `_glyphs`, so it has to run
// before the next layout overwrites them.
void UiRenderer::AddGlyphs(const Mat4& toSpace, Vec4 color, Vec4 outline, float threshold) {
    auto at = [&](float x, float y) {
        return Vec3(toSpace * Vec4(x, y, 0.0f, 1.0f));
    };
    for (const GlyphQuad& glyph : _glyphs) {
        const Rect& p = glyph.position;
        const Vertex corners[4] = {
            {at(p.min.x, p.min.y), {glyph.uvMin.x, glyph.uvMax.y}, color, outline, threshold},
            {at(p.max.x, p.min.y), glyph.uvMax, color, outline, threshold},
            {at(p.max.x, p.max.y), {glyph.uvMax.x, glyph.uvMin.y}, color, outline, threshold},
            {at(p.min.x, p.max.y), glyph.uvMin, color, outline, threshold}};
        Push(Kind::Glyph, corners);
    }
}

void UiRenderer::AddImage(const Image& image, const Mat4& toSpace, const Rect& rect) {
    Vec4 color = image.GetColour();
    if (color.a <= 0.0f) {
        return;
    }
    const SpriteRegion& region = _regions[static_cast<size_t>(image.sprite)];
    if (image.sprite == SpriteShape::White) {
        // Plain white times the colour: the colour itself, no texture read (full-screen fades).
        AddQuad(toSpace, rect.min, rect.max, region.uvMin, region.uvMax, color, Kind::Flat);
        return;
    }
    if (image.type != ImageType::Sliced || region.border == Vec4(0.0f)) {
        AddQuad(toSpace, rect.min, rect.max, region.uvMin, region.uvMax, color);
        return;
    }
    // Nine slices: the corners keep their size (border pixels over pixelsPerUnit), shrunk evenly
    // when the rectangle is smaller than two borders.
    float perUnit = image.pixelsPerUnit > 0.0f ? image.pixelsPerUnit : 1.0f;
    // With a 16 pixel border on both sides and perUnit 2, each side is 8 units. In a rectangle 10
    // wide, 16 > 10 gives shrinkX = 0.625, so each side becomes 5 and the middle column has no
    // width.
    Vec4 border = region.border / perUnit; // left, bottom, right, top
    Vec2 size = rect.Size();
    float shrinkX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
    float shrinkY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
    float xs[4] = {rect.min.x, rect.min.x + border.x * shrinkX, rect.max.x - border.z * shrinkX, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + border.y * shrinkY, rect.max.y - border.w * shrinkY, rect.max.y};
    // In the sprite, fractions from its left and from its top.
    float us[4] = {0.0f, region.border.x / region.pixels.x, 1.0f - region.border.z / region.pixels.x, 1.0f};
    // Rows are built from the bottom up, so this runs from 1 (the sprite's bottom) to 0 (its top),
    // and a row's top edge is vs[row + 1]. The fractions use the unscaled border: resizing the
    // corners never changes which pixels they show.
    float vs[4] = {1.0f, 1.0f - region.border.y / region.pixels.y, region.border.w / region.pixels.y, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Vec2 uvTopLeft = Lerp2(region.uvMin, region.uvMax, {us[col], vs[row + 1]});
            Vec2 uvBottomRight = Lerp2(region.uvMin, region.uvMax, {us[col + 1], vs[row]});
            AddQuad(toSpace, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, uvTopLeft, uvBottomRight, color);
        }
    }
}

void UiRenderer::AddText(const Font& font, const TextLabel& label, const Mat4& toSpace, float textScale) {
    Vec4 color = label.GetColour();
    if (color.a <= 0.0f || label.text.empty()) {
        return;
    }
    TextLayout::Layout(font, label, _glyphs, textScale);
    // The outline fades together with the text.
    Vec4 outline = label.outlineColour;
    outline.a *= color.a;
    float threshold = 1.0f;
    if (label.outlineWidth > 0.0f) {
        // The width is capped at what the font's distance field can show, then converted to atlas
        // pixels. The field drops from 0.5 at the outline by DistanceScale() / 255 per pixel: a
        // product of 51 puts the threshold at 0.5 - 0.2 = 0.3. The floor of 0.02 matters because
        // at 0 the shader would half cover even texels whose distance value is zero.
        float atlasPixels =
            std::min(label.outlineWidth, font.MaxOutline(label.fontSize)) / font.ScaleFor(label.fontSize);
        threshold = std::max(0.02f, 0.5f - atlasPixels * Font::DistanceScale() / 255.0f);
    }
    AddGlyphs(toSpace, color, outline, threshold);
}

// The identity matrix means View() is taken to be in canvas units already. The faint base goes in
// before the knob so the knob lies on top; a radius of 100 gives a base 200 across and a knob 90
// across.
void UiRenderer::AddJoysticks(const JoystickRegistry& joysticks) {
    const SpriteRegion& disc = _regions[static_cast<size_t>(SpriteShape::Circle)];
    for (const auto& joystick : joysticks.All()) {
        JoystickView look = joystick->View();
        if (!look.shown) {
            continue;
        }
        Vec2 base(look.radius);
        Vec2 knob(look.radius * 0.45f);
        AddQuad(Mat4(1.0f), look.centre - base, look.centre + base, disc.uvMin, disc.uvMax,
                Vec4(1, 1, 1, 0.22f));
        AddQuad(Mat4(1.0f), look.knob - knob, look.knob + knob, disc.uvMin, disc.uvMax, Vec4(1, 1, 1, 0.75f));
    }
}

void UiRenderer::AddOverlay(const Font* font, const AdOverlayState& overlay, const Rect& whole) {
    // The zero texture coordinates are harmless, since FLAT reads no texture.
    AddQuad(Mat4(1.0f), whole.min, whole.max, Vec2(0.0f), Vec2(0.0f), Vec4(0.04f, 0.05f, 0.09f, 0.92f),
            Kind::Flat);
    if (!font) {
        return;
    }
    // Each call reuses `_glyphs`, so a line is turned into vertices before the next is laid out.
    auto line = [&](const std::string& text, float y, float size, Vec4 color) {
        TextLayout::Settings settings;
        settings.fontSize = size;
        TextLayout::Layout(*font, text, settings, Rect{{-500.0f, y}, {500.0f, y}}, _glyphs);
        AddGlyphs(Mat4(1.0f), color, Vec4(0.0f), 1.0f);
    };
    // Rounded up, so 4.2 seconds left shows 5 and 0 appears only once the time has run out.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.secondsLeft)));
    line("Rewarded video", 120.0f, 70.0f, Vec4(1.0f));
    line(std::to_string(seconds), -60.0f, 220.0f, Vec4(1.0f, 0.85f, 0.2f, 1.0f));
}

// Empties both lists whether or not it draws. After drawing it leaves blending off, culling on and
// texture unit 0 active, whatever they were before; depth state is the caller's to set.
void UiRenderer::Flush(const Mat4& matrix) {
    if (_vertices.empty()) {
        _runs.clear();
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Colours are straight alpha. The alpha channel uses GL_ONE so that coverage builds up
    // properly: 0.5 over 0.5 gives 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // World text may be seen from behind and a transform may mirror a quad; either reverses the
    // winding.
    glDisable(GL_CULL_FACE);
    for (const Run& run : _runs) {
        const KindProgram& kind = _programs[static_cast<int>(run.kind)];
        kind.program.Use();
        // Uniforms belong to a program, so the matrix is set again for each run.
        glUniformMatrix4fv(kind.matrix, 1, GL_FALSE, &matrix[0][0]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    _vertices.clear();
    _runs.clear();
}

// Draws nothing without a font. Labels are placed in world space by their own matrices, and the
// view-projection is applied in the shader.
void UiRenderer::DrawWorldTexts(UiSystem& ui, const RenderView& view) {
    if (ui.WorldTexts().empty()) {
        return;
    }
    const Font* font = ui.GetFont();
    if (!font) {
        return;
    }
    Prepare(ui);
    _vertices.clear();
    _runs.clear();
    for (TextLabel* label : ui.WorldTexts()) {
        if (label->IsActiveAndEnabled()) {
            AddText(*font, *label, label->GetWorldMatrix());
        }
    }
    glEnable(GL_DEPTH_TEST);
    // Geometry in front still hides the text, but the text writes no depth, so the see-through
    // parts of its quads cannot block what is drawn later. Writes go back on after the flush; the
    // depth test stays on.
    glDepthMask(GL_FALSE);
    Flush(view.viewProjection);
    glDepthMask(GL_TRUE);
}

// With depth testing off, the order of adding decides what is on top: canvases in list order, then
// joysticks, then the overlay over everything. The depth test is left disabled on return.
void UiRenderer::DrawCanvases(UiSystem& ui, const JoystickRegistry* joysticks,
                              const AdOverlayState* overlay) {
    bool showOverlay = overlay && overlay->showing;
    if (ui.Canvases().empty() && !showOverlay && !joysticks) {
        return;
    }
    Prepare(ui);
    const Font* font = ui.GetFont();
    _vertices.clear();
    _runs.clear();
    for (Canvas* canvas : ui.Canvases()) {
        canvas->BuildDrawList(_items);
        for (const UiDrawItem& item : _items) {
            // Graphics of other types are skipped, and so are labels while there is no font.
            if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                AddImage(*image, item.toCanvas, item.rect);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(item.graphic); label && font) {
                AddText(*font, *label, item.toCanvas, ui.TextScale());
            }
        }
    }
    if (joysticks) {
        AddJoysticks(*joysticks);
    }
    Vec2 size = ui.CanvasSize();
    // Canvas space is centred on the origin: a size of 1920 by 1080 spans -960 to 960 and -540 to
    // 540. The projection below maps exactly this rectangle to the viewport, with y up.
    Rect whole{-size * 0.5f, size * 0.5f};
    if (showOverlay) {
        AddOverlay(font, *overlay, whole);
    }
    glDisable(GL_DEPTH_TEST);
    Flush(glm::ortho(whole.min.x, whole.max.x, whole.min.y, whole.max.y, -1.0f, 1.0f));
}

} // namespace Platform
