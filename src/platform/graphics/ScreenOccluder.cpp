#include "platform/graphics/ScreenOccluder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace {

Vec3 Corner(const Bounds& box, int corner) {
    return {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
            (corner & 4) ? box.max.z : box.min.z};
}

// A point's place on the screen; false behind the eye, where the projection turns over.
bool Project(const Mat4& viewProjection, Vec3 world, Vec2& screen) {
    Vec4 clip = viewProjection * Vec4(world, 1.0f);
    if (clip.w <= 1e-4f) {
        return false;
    }
    screen = Vec2(clip.x, clip.y) / clip.w;
    return true;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The faces of a box by the corner numbers above, each in order round its edge.
constexpr int Faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

} // namespace

bool ScreenOccluder::Set(const Bounds& local, const Mat4& model, const Mat4& viewProjection,
                         Vec3 cameraPosition, Vec3 cameraForward) {
    _set = false;
    std::array<Vec3, 8> world;
    _farDepth = -INFINITY;
    for (int c = 0; c < 8; ++c) {
        world[static_cast<size_t>(c)] = Vec3(model * Vec4(Corner(local, c), 1.0f));
        _farDepth =
            std::max(_farDepth, glm::dot(world[static_cast<size_t>(c)] - cameraPosition, cameraForward));
    }
    Vec3 centre(0.0f);
    for (const Vec3& p : world) {
        centre += p * 0.125f;
    }
    // Of the faces turned to the eye, the one that covers the most of the screen.
    std::array<Vec2, 4> quad{};
    float bestArea = 0.0f;
    for (const auto& face : Faces) {
        Vec3 faceCentre(0.0f);
        for (int c : face) {
            faceCentre += world[static_cast<size_t>(c)] * 0.25f;
        }
        if (glm::dot(faceCentre - centre, cameraPosition - faceCentre) <= 0.0f) {
            continue;
        }
        std::array<Vec2, 4> projected{};
        bool seen = true;
        for (size_t i = 0; i < 4 && seen; ++i) {
            seen = Project(viewProjection, world[static_cast<size_t>(face[i])], projected[i]);
        }
        if (!seen) {
            return false; // part of the box is behind the eye
        }
        float area = 0.0f;
        for (size_t i = 0; i < 4; ++i) {
            area += Cross(projected[i], projected[(i + 1) % 4]);
        }
        if (std::abs(area) > bestArea) {
            bestArea = std::abs(area);
            quad = projected;
        }
    }
    if (bestArea <= 0.0f) {
        return false;
    }
    // Inside a quad that is nearly upright, the second lowest to the second highest of its corners'
    // coordinates make a rectangle; a slanted one fails the check below and hides nothing.
    std::array<float, 4> xs{quad[0].x, quad[1].x, quad[2].x, quad[3].x};
    std::array<float, 4> ys{quad[0].y, quad[1].y, quad[2].y, quad[3].y};
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    Vec2 low(xs[1], ys[1]);
    Vec2 high(xs[2], ys[2]);
    if (!(low.x < high.x && low.y < high.y)) {
        return false;
    }
    float winding = Cross(quad[1] - quad[0], quad[2] - quad[1]);
    if (std::abs(winding) < 1e-12f) {
        return false;
    }
    for (Vec2 corner : {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)}) {
        for (size_t i = 0; i < 4; ++i) {
            if (Cross(quad[(i + 1) % 4] - quad[i], corner - quad[i]) * winding < 0.0f) {
                return false;
            }
        }
    }
    _low = low;
    _high = high;
    _set = true;
    return true;
}

bool ScreenOccluder::Hides(const Bounds& local, const Mat4& model, const Mat4& viewProjection,
                           Vec3 cameraPosition, Vec3 cameraForward) const {
    if (!_set) {
        return false;
    }
    for (int c = 0; c < 8; ++c) {
        Vec3 world = Vec3(model * Vec4(Corner(local, c), 1.0f));
        if (glm::dot(world - cameraPosition, cameraForward) <= _farDepth) {
            return false;
        }
        Vec2 screen;
        if (!Project(viewProjection, world, screen) || screen.x < _low.x || screen.x > _high.x ||
            screen.y < _low.y || screen.y > _high.y) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
