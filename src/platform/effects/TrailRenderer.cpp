/*
 * Keeps the trail in one array, oldest first: _laid fixed points, then a head slot that Advance
 * rewrites to follow the object while emitting. Each Advance ages the points, drops expired ones
 * from the front, lays a new one after enough movement, then recomputes every shown width and
 * colour.
 */
#include "platform/effects/TrailRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/EffectsSystem.h"

#include <algorithm>

namespace Platform {

namespace {
constexpr int MaxPointsLimit = 4096;
} // namespace

TrailRenderer::~TrailRenderer() {
    if (_effects) {
        _effects->Remove(*this);
    }
}

void TrailRenderer::OnCreate() {
    _effects = &GetEngine().System<EffectsSystem>();
    _effects->Add(*this);
    // Made here rather than on the first advance, which may come in play.
    _points.resize(static_cast<size_t>(std::clamp(maxPoints, 1, MaxPointsLimit)) + 1);
}

void TrailRenderer::OnDisable() {
    // A pooled object shown again somewhere else must not draw a streak from its last place.
    Clear();
}

void TrailRenderer::Clear() {
    _laid = 0;
    _hasHead = false;
}

void TrailRenderer::DropOldest(size_t count) {
    count = std::min(count, _laid);
    if (count == 0) {
        return;
    }
    // Shifts the survivors to the front; the ranges may overlap because the copy runs forwards to
    // a lower position.
    std::copy(_points.begin() + static_cast<std::ptrdiff_t>(count),
              _points.begin() + static_cast<std::ptrdiff_t>(_laid), _points.begin());
    _laid -= count;
}

void TrailRenderer::Advance(float deltaTime) {
    size_t capacity = static_cast<size_t>(std::clamp(maxPoints, 1, MaxPointsLimit));
    if (_points.size() != capacity + 1) {
        _points.resize(capacity + 1);
        _laid = std::min(_laid, capacity);
    }
    for (size_t i = 0; i < _laid; ++i) {
        _points[i].age += deltaTime;
    }
    size_t expired = 0;
    // Older points come first, so the scan can stop at the first one still within its time.
    while (expired < _laid && _points[expired].age >= time) {
        ++expired;
    }
    DropOldest(expired);

    Vec3 position = GetObject().GetPosition();
    _hasHead = emitting;
    if (emitting) {
        // An empty trail lays its first point at once, which also keeps _laid - 1 from
        // underflowing.
        bool far = _laid == 0 || glm::length(position - _points[_laid - 1].position) >= minVertexDistance;
        if (far && time > 0.0f) {
            // Dropping one keeps _laid within capacity, leaving the extra slot for the head.
            if (_laid == capacity) {
                DropOldest(1);
            }
            _points[_laid++] = {position, 0.0f, 0.0f, Vec4(1.0f)};
        }
        _points[_laid] = {position, 0.0f, 0.0f, Vec4(1.0f)};
    }

    size_t shown = _laid + (_hasHead ? 1 : 0);
    for (size_t i = 0; i < shown; ++i) {
        TrailPoint& point = _points[i];
        float along = time > 0.0f ? std::min(point.age / time, 1.0f) : 1.0f;
        point.width = widthMultiplier * widthCurve.Evaluate(along);
        point.color = colorGradient.Evaluate(along);
    }
}

} // namespace Platform
