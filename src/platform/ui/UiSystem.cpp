/*
 * Keeps non-owning lists of enabled canvases and labels, and sends taps through the canvases.
 * Canvases are stored back to front, so tap code walks them in reverse to meet the front one
 * first. The font and sprites are made lazily and owned here.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSet.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace Platform {

UiSystem::UiSystem(Engine&) {
}

// Defined here, where Font and SpriteSet are complete, since the unique_ptr members need the full
// types to delete them.
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(float width, float height) {
    // A size that is not positive keeps the last good one, so _screenSize.x > 0 can stand for
    // "set".
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _screenSize = {width, height};
    for (Canvas* canvas : _canvases) {
        canvas->SetScreenSize(width, height);
    }
}

TapResult UiSystem::TapScreen(Vec2 screenPoint) {
    if (_covered) {
        return {TapOutcome::Blocked, nullptr, nullptr};
    }
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        TapResult result = (*it)->TapScreen(screenPoint);
        if (result.outcome != TapOutcome::Missed) {
            return result;
        }
    }
    return {};
}

TapResult UiSystem::TapButton(const Object& buttonObject) {
    if (_covered) {
        return {TapOutcome::Blocked, nullptr, nullptr};
    }
    const Canvas* own = Canvas::Of(buttonObject);
    const auto* rect = buttonObject.GetComponent<RectTransform>();
    if (own == nullptr || rect == nullptr || !buttonObject.IsActiveInHierarchy()) {
        return {};
    }
    const Vec2 screenPoint = own->CanvasToScreen(rect->GetCanvasCentre());
    if (!own->GetViewport().Contains(screenPoint)) {
        return {}; // waiting off the screen, where no finger reaches
    }
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        Canvas& canvas = **it;
        // Only a hit test: nothing is pressed until the front graphic at this point is known to
        // belong to this button.
        const UiHit hit = canvas.HitTest(canvas.ScreenToCanvas(screenPoint));
        if (hit.graphic == nullptr) {
            continue;
        }
        // A graphic with no button blocks as well, such as a panel lying over this one.
        if (hit.button == nullptr || &hit.button->GetObject() != &buttonObject) {
            return {TapOutcome::Blocked, nullptr, &hit.graphic->GetObject()};
        }
        return canvas.TapScreen(screenPoint); // the finger's own path, presses and all
    }
    return {};
}

const Font* UiSystem::GetFont() {
    if (!_fontTried) {
        // Set before loading, so a failed load is not tried again on each call.
        _fontTried = true;
        _font = Font::LoadEmbedded();
    }
    return _font.get();
}

Vec2 UiSystem::MeasureText(std::string_view text, const TextLayout::Settings& settings) {
    const Font* font = GetFont();
    return font != nullptr ? TextLayout::Measure(*font, text, settings) : Vec2(0.0f);
}

// Destroys the previous font, so pointers from an earlier GetFont() dangle. Marking it tried keeps
// GetFont() from loading the embedded one over it, even when `font` is null.
void UiSystem::SetFont(std::unique_ptr<Font> font) {
    _fontTried = true;
    _font = std::move(font);
}

const SpriteSet& UiSystem::GetSprites() {
    if (!_sprites) {
        _sprites = std::make_unique<SpriteSet>();
    }
    return *_sprites;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (_screenSize.x > 0.0f) {
        canvas.SetScreenSize(_screenSize.x, _screenSize.y);
    }
    // After every canvas of a lower or equal sort order: enabling order breaks ties.
    auto at = std::upper_bound(_canvases.begin(), _canvases.end(), canvas.sortOrder,
                               [](int order, const Canvas* other) { return order < other->sortOrder; });
    // With orders 0, 5, 5 held, a new 3 goes in at index 1 and a new 5 at the end.
    _canvases.insert(at, &canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

const std::vector<TextLabel*>& UiSystem::WorldTexts() {
    _worldTexts.clear();
    for (TextLabel* label : _labels) {
        if (label->worldSpace) {
            _worldTexts.push_back(label);
        }
    }
    return _worldTexts;
}

void UiSystem::ReserveLabels(size_t count) {
    _labels.reserve(count);
    // Any label may be a world text, so both lists need the full count.
    _worldTexts.reserve(count);
}

void UiSystem::AddLabel(TextLabel& label) {
    _labels.push_back(&label);
}

void UiSystem::RemoveLabel(TextLabel& label) {
    std::erase(_labels, &label);
}

} // namespace Platform
