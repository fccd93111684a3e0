/*
 * Draws the sprites by formula. Generate maps each pixel's centre into the shape square and asks a
 * Painter for its colour; the Painter measures signed distances, turns them into coverage for a
 * soft edge and layers the colours. Among distances, the smaller of two joins shapes, and
 * subtracting a constant grows one. A Painter suits one bitmap size only, since its edge width is
 * one pixel of that size.
 */
#include "platform/ui/SpriteSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace Platform {

namespace {
// Shapes live in [-1, 1] on both axes, y up; distances are negative inside.
constexpr int WhiteSize = 4;
constexpr float RoundedRectRadius = 0.5f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float Circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// halfSize includes the rounding: the box is shrunk by radius, then grown back. The first term
// measures outside that inner box; the second, zero or negative, inside it.
float RoundBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    Vec2 q = glm::abs(p - centre) - halfSize + radius;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    // Clamping keeps the nearest point on the segment, which gives round ends; a and b must differ
    // or this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Exact distance to a simple polygon; the sign from the crossing count.
float Polygon(Vec2 p, std::span<const Vec2> v) {
    // Squared distances are compared, so one root at the end is enough; v needs at least one
    // point.
    float best = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        best = std::min(best, glm::dot(b, b));
        // An edge to the right of p flips the sign when it spans p's height. Using >= at one end
        // and < at the other keeps a crossing through a shared vertex from counting twice.
        bool up = p.y >= v[i].y;
        bool down = p.y < v[j].y;
        bool left = Cross(e, w) > 0.0f;
        if ((up && down && left) || (!up && !down && !left)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(best);
}

// A five-pointed star, its corners alternating between the outer and inner radius every 36 degrees
// from straight up.
struct StarPoints {
    Vec2 points[10];

    StarPoints(Vec2 centre, float outer, float inner) {
        for (int k = 0; k < 10; ++k) {
            float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(k) / 5.0f);
            float radius = k % 2 == 0 ? outer : inner;
            points[k] = centre + radius * Vec2(std::cos(angle), std::sin(angle));
        }
    }
    float Distance(Vec2 p) const { return Polygon(p, points); }
};

float Arrow(Vec2 p) {
    static const Vec2 Outline[] = {{0.0f, 0.92f},  {-0.85f, 0.08f}, {-0.34f, 0.08f}, {-0.34f, -0.9f},
                                   {0.34f, -0.9f}, {0.34f, 0.08f},  {0.85f, 0.08f}};
    // Growing the outline by 0.04 rounds its outer corners and puts the tip at 0.96.
    return Polygon(p, Outline) - 0.04f;
}

float Hand(Vec2 p) {
    float d = RoundBox(p, {0.06f, -0.32f}, {0.40f, 0.36f}, 0.2f);          // palm
    d = std::min(d, Capsule(p, {-0.20f, -0.15f}, {-0.20f, 0.70f}, 0.14f)); // index, pointing
    d = std::min(d, Capsule(p, {0.06f, -0.10f}, {0.06f, 0.16f}, 0.13f));   // folded fingers
    d = std::min(d, Capsule(p, {0.30f, -0.12f}, {0.30f, 0.10f}, 0.12f));
    d = std::min(d, Capsule(p, {0.50f, -0.18f}, {0.50f, 0.00f}, 0.10f));
    d = std::min(d, Capsule(p, {-0.30f, -0.42f}, {-0.60f, -0.10f}, 0.13f));  // thumb
    return std::min(d, RoundBox(p, {0.08f, -0.78f}, {0.30f, 0.12f}, 0.06f)); // wrist
}

// Straight-alpha colour composited over another, both straight.
Vec4 Over(Vec4 top, Vec4 bottom) {
    float alpha = top.a + bottom.a * (1.0f - top.a);
    // Avoids dividing by zero where both layers are fully transparent.
    if (alpha <= 0.0f) {
        return Vec4(0.0f);
    }
    Vec3 colour = (Vec3(top) * top.a + Vec3(bottom) * bottom.a * (1.0f - top.a)) / alpha;
    return Vec4(colour, alpha);
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

class Painter {
public:
    // _pixel has to stay declared before _star: members are initialised in declaration order, and
    // the star's radius uses it.
    explicit Painter(int size)
        : _pixel(2.0f / static_cast<float>(size)), _star({0.0f, -0.08f}, 0.96f - _pixel, 0.46f),
          _coinStar({0.0f, -0.03f}, 0.46f, 0.21f) {}

    // How much of a pixel a shape at this distance covers: one pixel of soft edge.
    float Cover(float distance) const { return std::clamp(0.5f - distance / _pixel, 0.0f, 1.0f); }
    float Pixel() const { return _pixel; }

    Vec4 Paint(SpriteShape shape, Vec2 p) const {
        const Vec3 white(1.0f);
        switch (shape) {
        case SpriteShape::White:
            return Vec4(1.0f);
        case SpriteShape::RoundedRect:
            // Inset by a pixel so that the soft edge fits in the bitmap.
            return {white, Cover(RoundBox(p, Vec2(0.0f), Vec2(1.0f - _pixel), RoundedRectRadius))};
        case SpriteShape::Circle:
            return {white, Cover(Circle(p, Vec2(0.0f), 1.0f - _pixel))};
        case SpriteShape::Coin:
            return Coin(p);
        case SpriteShape::Hand: {
            constexpr float OutlineWidth = 0.08f;
            const Vec3 ink(0.13f, 0.13f, 0.18f);
            float d = Hand(p);
            float fill = Cover(d);
            float whole = Cover(d - OutlineWidth);
            // whole includes the outline and fill does not, so their ratio runs from 0, pure ink,
            // to 1, pure white. Alpha alone fades the outer edge, and the test avoids dividing by
            // zero.
            return whole > 0.0f ? Vec4(Mix(ink, white, fill / whole), whole) : Vec4(0.0f);
        }
        case SpriteShape::Arrow:
            return {white, Cover(Arrow(p))};
        case SpriteShape::Star:
            return {white, Cover(_star.Distance(p) - 0.02f)};
        case SpriteShape::Knob:
            return Knob(p);
        }
        return Vec4(0.0f);
    }

private:
    Vec4 Coin(Vec2 p) const {
        const Vec3 rim(0.78f, 0.50f, 0.08f);
        const Vec3 face(1.0f, 0.78f, 0.18f);
        const Vec3 shine(1.0f, 0.90f, 0.45f);
        const Vec3 groove(0.86f, 0.58f, 0.10f);
        const Vec3 emboss(1.0f, 0.93f, 0.58f);
        float radius = 1.0f - _pixel;
        float distance = glm::length(p);
        // Lit from the top-left.
        Vec3 colour =
            Mix(face, shine, std::clamp(0.5f + 0.6f * glm::dot(p, Vec2(-0.55f, 0.65f)), 0.0f, 1.0f));
        // Each layer covers the ones before it; this one is a ring 0.05 wide about radius 0.74.
        colour = Mix(colour, groove, Cover(std::abs(distance - 0.74f) - 0.025f));
        colour = Mix(colour, emboss, Cover(_coinStar.Distance(p)));
        // The distance is negated, so coverage is full beyond 0.84 of the radius and none in the
        // middle.
        colour = Mix(colour, rim, Cover(0.84f * radius - distance));
        return {colour, Cover(distance - radius)};
    }

    Vec4 Knob(Vec2 p) const {
        // A disc over a soft shadow a little below it; the shadow fades out before the corners.
        float shadowDistance = glm::length(p - Vec2(0.0f, -0.06f));
        // Full strength 0.35 up to distance 0.82, falling to 0 at 0.98; at 0.90 it is 0.175.
        float shadow = 0.35f * std::clamp((0.98f - shadowDistance) / 0.16f, 0.0f, 1.0f);
        float shade = 1.0f - 0.08f * std::clamp(0.5f - 0.5f * p.y, 0.0f, 1.0f);
        Vec4 disc(Vec3(shade), Cover(Circle(p, {0.0f, 0.04f}, 0.84f)));
        return Over(disc, Vec4(0.0f, 0.0f, 0.0f, shadow));
    }

    float _pixel; // one pixel in shape units
    StarPoints _star;
    StarPoints _coinStar;
};

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

SpriteSet::SpriteSet(int size) {
    for (int i = 0; i < SpriteShapeCount; ++i) {
        _bitmaps[static_cast<size_t>(i)] = Generate(static_cast<SpriteShape>(i), size);
    }
}

SpriteBitmap SpriteSet::Generate(SpriteShape shape, int size) {
    SpriteBitmap bitmap;
    // White is uniform, so it ignores the requested size; the others get at least 8 pixels a side.
    size = shape == SpriteShape::White ? WhiteSize : std::max(size, 8);
    bitmap.width = size;
    bitmap.height = size;
    bitmap.rgba.resize(static_cast<size_t>(size) * size * 4);
    Painter painter(size);
    float scale = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres and flips y, as row 0 is the top: at size 8 the first pixel
            // lies at (-0.875, 0.875).
            Vec2 p((static_cast<float>(x) + 0.5f) * scale - 1.0f,
                   1.0f - (static_cast<float>(y) + 0.5f) * scale);
            Vec4 colour = painter.Paint(shape, p);
            uint8_t* out = &bitmap.rgba[(static_cast<size_t>(y) * size + x) * 4];
            out[0] = ToByte(colour.r);
            out[1] = ToByte(colour.g);
            out[2] = ToByte(colour.b);
            out[3] = ToByte(colour.a);
        }
    }
    if (shape == SpriteShape::RoundedRect) {
        // The margin pixel plus the corner radius: at size 128 a pixel is 1/64, so (0.5 + 1/64) *
        // 64 = 33 on all sides.
        bitmap.border = Vec4(std::ceil((RoundedRectRadius + painter.Pixel()) / scale));
    }
    return bitmap;
}

} // namespace Platform
