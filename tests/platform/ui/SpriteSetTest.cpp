#include "platform/ui/SpriteSet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace Platform;

namespace {

// Sample points as fractions of the sprite, (0, 0) bottom-left, y up.
struct Point {
    float u;
    float v;
};

uint8_t AlphaAt(const SpriteBitmap& bitmap, Point p) {
    int x = std::min(static_cast<int>(p.u * static_cast<float>(bitmap.width)), bitmap.width - 1);
    int y = std::min(static_cast<int>((1.0f - p.v) * static_cast<float>(bitmap.height)), bitmap.height - 1);
    return bitmap.Alpha(x, y);
}

Vec4 PixelAt(const SpriteBitmap& bitmap, Point p) {
    int x = std::min(static_cast<int>(p.u * static_cast<float>(bitmap.width)), bitmap.width - 1);
    int y = std::min(static_cast<int>((1.0f - p.v) * static_cast<float>(bitmap.height)), bitmap.height - 1);
    return bitmap.Pixel(x, y);
}

const SpriteSet& Sprites() {
    static const SpriteSet sprites;
    return sprites;
}

TEST(UiSprites, EachShapeCoversWhereItShould) {
    struct Case {
        SpriteShape shape;
        std::vector<Point> opaque;
        std::vector<Point> clear;
    };
    const std::vector<Point> corners = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const Case cases[] = {
        {SpriteShape::White, {{0.5f, 0.5f}, {0, 0}, {1, 1}}, {}},
        {SpriteShape::RoundedRect, {{0.5f, 0.5f}, {0.5f, 0.02f}, {0.02f, 0.5f}, {0.15f, 0.15f}}, corners},
        {SpriteShape::Circle, {{0.5f, 0.5f}, {0.5f, 0.97f}, {0.03f, 0.5f}}, corners},
        {SpriteShape::Coin, {{0.5f, 0.5f}, {0.5f, 0.97f}}, corners},
        // Fingertip and palm; beside the pointing finger.
        {SpriteShape::Hand, {{0.4f, 0.8f}, {0.53f, 0.34f}}, {{0.1f, 0.9f}, {0.75f, 0.8f}, {0, 0}, {1, 1}}},
        // Tip, head, shaft; beside the shaft, beside the tip.
        {SpriteShape::Arrow,
         {{0.5f, 0.93f}, {0.1f, 0.56f}, {0.5f, 0.1f}},
         {{0.1f, 0.2f}, {0.2f, 0.9f}, {0, 0}}},
        // Centre and top point; the notch between the lower points and between the top and a side.
        {SpriteShape::Star, {{0.5f, 0.5f}, {0.5f, 0.9f}}, {{0.5f, 0.12f}, {0.22f, 0.8f}, {0, 0}}},
        {SpriteShape::Knob, {{0.5f, 0.5f}, {0.5f, 0.88f}}, corners},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SpriteShapeName(c.shape));
        const SpriteBitmap& bitmap = Sprites().Get(c.shape);
        ASSERT_EQ(bitmap.rgba.size(), static_cast<size_t>(bitmap.width * bitmap.height * 4));
        for (Point p : c.opaque) {
            EXPECT_EQ(AlphaAt(bitmap, p), 255) << p.u << ", " << p.v;
        }
        for (Point p : c.clear) {
            EXPECT_EQ(AlphaAt(bitmap, p), 0) << p.u << ", " << p.v;
        }
    }
}

TEST(UiSprites, EdgesAreSoft) {
    for (int i = 1; i < SpriteShapeCount; ++i) {
        auto shape = static_cast<SpriteShape>(i);
        SCOPED_TRACE(SpriteShapeName(shape));
        const SpriteBitmap& bitmap = Sprites().Get(shape);
        int partial = 0;
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                uint8_t alpha = bitmap.Alpha(x, y);
                partial += alpha > 0 && alpha < 255 ? 1 : 0;
            }
        }
        // Along the whole outline, about a pixel wide.
        EXPECT_GT(partial, bitmap.width);
    }
}

TEST(UiSprites, ACircleCoversItsArea) {
    const SpriteBitmap& circle = Sprites().Get(SpriteShape::Circle);
    double covered = 0.0;
    for (int y = 0; y < circle.height; ++y) {
        for (int x = 0; x < circle.width; ++x) {
            covered += circle.Alpha(x, y) / 255.0;
        }
    }
    double radius = circle.width / 2.0 - 1.0; // a pixel of room for the soft edge
    EXPECT_NEAR(covered, std::numbers::pi * radius * radius, 0.005 * covered);
}

TEST(UiSprites, TheRoundedRectangleSlicesAroundItsCorners) {
    const SpriteBitmap& rect = Sprites().Get(SpriteShape::RoundedRect);
    float border = rect.border.x;
    EXPECT_EQ(rect.border, Vec4(border));
    EXPECT_LT(border, static_cast<float>(rect.width) / 2.0f);
    // Inside the border the corner curves; just past it the edge runs straight and solid.
    int b = static_cast<int>(border);
    EXPECT_LT(rect.Alpha(b / 4, b / 4), 255);
    for (int y = b; y < rect.height - b; ++y) {
        EXPECT_EQ(rect.Alpha(1, y), 255) << y;
    }
    for (int x = b; x < rect.width - b; ++x) {
        EXPECT_EQ(rect.Alpha(x, 1), 255) << x;
    }
}

TEST(UiSprites, ShadedShapesCarryTheirOwnColours) {
    Vec4 gold = PixelAt(Sprites().Get(SpriteShape::Coin), {0.5f, 0.5f});
    EXPECT_GT(gold.r, gold.g);
    EXPECT_GT(gold.g, gold.b + 0.2f);

    const SpriteBitmap& hand = Sprites().Get(SpriteShape::Hand);
    Vec4 fill = PixelAt(hand, {0.53f, 0.34f});
    EXPECT_GT(fill.r, 0.95f);
    // Just above the fingertip: the outline, dark and opaque.
    Vec4 ink = PixelAt(hand, {0.4f, 0.94f});
    EXPECT_LT(ink.r, 0.3f);
    EXPECT_EQ(AlphaAt(hand, {0.4f, 0.94f}), 255);

    const SpriteBitmap& knob = Sprites().Get(SpriteShape::Knob);
    // A shadow below the knob, not above it.
    EXPECT_GT(AlphaAt(knob, {0.5f, 0.03f}), AlphaAt(knob, {0.5f, 0.97f}));
}

} // namespace
