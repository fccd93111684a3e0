#pragma once
// Internal to the renderer: the UI canvases over the picture, world-space texts in the scene, and
// the ads stand-in's countdown overlay. Every quad of a pass goes into one buffer, in draw order;
// each run of quads of one kind (flat colour, sprite, glyph) is one draw with that kind's shader.
// The generated sprites share one atlas texture and glyphs read the font's distance-field atlas,
// so only a change of kind starts a new draw.

#include "platform/core/Math.h"
#include "platform/render/GlObject.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteShape.h"
#include "platform/ui/TextLayout.h"

#include <array>
#include <vector>

namespace Platform {

class Font;
class Image;
class JoystickRegistry;
class TextLabel;
class UiSystem;
struct AdOverlayState;
struct RenderView;

class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Create(GlslDialect dialect, std::string& error);
    // In the scene pass: depth-tested, not written.
    void DrawWorldTexts(UiSystem& ui, const RenderView& view);
    // Over the scene, in the letter-boxed viewport: the canvases, the floating joysticks while
    // dragged, and the ads overlay (when showing) over everything.
    void DrawCanvases(UiSystem& ui, const JoystickRegistry* joysticks, const AdOverlayState* overlay);

    int DrawCalls() const { return _drawCalls; }
    void ResetCounters() { _drawCalls = 0; }

private:
    enum class Kind : uint8_t { Flat, Sprite, Glyph };
    static constexpr int KindCount = 3;

    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
        Vec4 outlineColor;
        float outlineThreshold; // glyphs: the distance at the outline's edge; 1 for no outline
    };
    struct Run {
        Kind kind;
        size_t first;
        size_t count;
    };
    struct KindProgram {
        ShaderProgram program;
        GLint matrix = -1;
    };
    struct SpriteRegion {
        Vec2 uvMin{0.0f}; // top-left
        Vec2 uvMax{0.0f}; // bottom-right
        Vec2 pixels{0.0f};
        Vec4 border{0.0f}; // left, bottom, right, top, in sprite pixels
    };

    void Prepare(UiSystem& ui);
    void AddQuad(const Mat4& toSpace, Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, Vec4 color,
                 Kind kind = Kind::Sprite);
    void AddGlyphs(const Mat4& toSpace, Vec4 color, Vec4 outline, float threshold);
    // Two triangles, corners bottom-left, bottom-right, top-right, top-left.
    void Push(Kind kind, const Vertex (&corners)[4]);
    void AddImage(const Image& image, const Mat4& toSpace, const Rect& rect);
    void AddText(const Font& font, const TextLabel& label, const Mat4& toSpace, float textScale = 1.0f);
    void AddJoysticks(const JoystickRegistry& joysticks);
    void AddOverlay(const Font* font, const AdOverlayState& overlay, const Rect& whole);
    void Flush(const Mat4& matrix);

    KindProgram _programs[KindCount];
    GlVertexArray _array;
    GlBuffer _buffer;
    GlTexture _spriteTexture;
    GlTexture _fontTexture;
    const Font* _uploadedFont = nullptr;
    bool _spritesUploaded = false;
    std::array<SpriteRegion, SpriteShapeCount> _regions{};
    std::vector<Vertex> _vertices;
    std::vector<Run> _runs;
    std::vector<UiDrawItem> _items;
    std::vector<GlyphQuad> _glyphs;
    int _drawCalls = 0;
};

} // namespace Platform
