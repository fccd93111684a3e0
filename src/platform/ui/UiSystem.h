#pragma once
// The UI's part of the engine: which canvases and world-space texts are shown, the screen size they
// share, taps across canvases, and the font and sprites made once for the renderer and for layout.
// Reached as engine.System<UiSystem>().

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;
class Font;
class Object;
class SpriteSet;
class TextLabel;

class UiSystem final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Interface;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Enabled canvases in draw order: sort order, then the order they were enabled in.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    // Enabled labels whose worldSpace is set, in the order they were enabled in; the list is rebuilt
    // on each call into storage kept for the next.
    const std::vector<TextLabel*>& WorldTexts();
    // Room for this many enabled labels at once, world texts included, so enabling them never
    // allocates.
    void ReserveLabels(size_t count);

    // For every canvas, now and enabled later.
    void SetScreenSize(float width, float height);
    // The size every canvas has for that screen: the reference until a screen size is set.
    Vec2 CanvasSize() const {
        return _screenSize.x > 0.0f ? Canvas::SizeFor(_screenSize) : Canvas::ReferenceSize();
    }
    // Tried on the top canvas first; the first canvas on which it lands on a catching graphic keeps it.
    // While the screen is covered, every tap is blocked before it reaches a canvas.
    TapResult TapScreen(Vec2 screenPoint);
    // A key or pad button standing in for a finger on this button's object: the tap a finger on the
    // centre of its rectangle would make, through every canvas, front first, but it presses only this
    // button. Whatever is drawn in front there takes it instead (Blocked, and nothing runs), and a
    // button that is not shown, or waits off the screen, misses.
    TapResult TapButton(const Object& buttonObject);
    // How much larger every canvas's texts are written, each kept inside its box (see
    // TextLayout::SettingsOf); 1 until set, and never below it. World texts keep their size.
    void SetTextScale(float scale) { _textScale = scale > 1.0f ? scale : 1.0f; }
    float TextScale() const { return _textScale; }

    // Something drawn over every canvas that takes every touch, as a phone's full-screen video does.
    void SetCovered(bool covered) { _covered = covered; }
    bool IsCovered() const { return _covered; }

    // The game's font (Font::LoadEmbedded), baked on first use; null, after one logged error, when
    // it cannot be.
    const Font* GetFont();
    // TextLayout::Measure in the default font; zero when there is no font.
    Vec2 MeasureText(std::string_view text, const TextLayout::Settings& settings);
    // Replaces the font, e.g. with one loaded from another file.
    void SetFont(std::unique_ptr<Font> font);
    // Every generated sprite, made on first use.
    const SpriteSet& GetSprites();

private:
    friend class Canvas;

    float _textScale = 1.0f;
    bool _covered = false;
    friend class TextLabel;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLabel(TextLabel& label);
    void RemoveLabel(TextLabel& label);

    std::vector<Canvas*> _canvases;
    std::vector<TextLabel*> _labels; // every enabled label, on a canvas or not
    std::vector<TextLabel*> _worldTexts;
    std::unique_ptr<Font> _font;
    std::unique_ptr<SpriteSet> _sprites;
    Vec2 _screenSize{0.0f}; // zero until set: canvases keep their own
    bool _fontTried = false;
};

} // namespace Platform
