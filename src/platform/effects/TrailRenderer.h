#pragma once
// A trail behind a moving object, for a ribbon renderer: points laid as the object moves, aged in
// scaled time and dropped once older than the trail time. The trail time may change at any
// moment and takes effect at once (the bomb's is tweened down to 0 after each racket hit:
// Tweens().Float(owner, trail.time, 0.0f, 0.2f)).
//
// For the renderer: Points() runs oldest first; while emitting its last point is the head, at the
// object's position in the last update. Each point carries its width and colour, taken from the
// curve and gradient at its age over the trail time (0 at the head, 1 at the tail), so the tail
// thins and fades as it ages. Draw a ribbon when there are two points or more.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/effects/ColorGradient.h"
#include "platform/effects/FloatCurve.h"
#include "platform/effects/ParticleSettings.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

class EffectsSystem;

struct TrailPoint {
    Vec3 position; // world
    float age;     // seconds since it was laid
    float width;   // metres across the ribbon
    Vec4 color;
};

class TrailRenderer final : public Component {
public:
    float time = 5.0f;              // seconds a point lives; 0 or less shows no trail
    float minVertexDistance = 0.1f; // metres the object travels before the next point is laid
    FloatCurve widthCurve;          // over the trail, head to tail; empty: 1
    float widthMultiplier = 1.0f;   // metres
    ColorGradient colorGradient;    // over the trail, head to tail; empty: white
    ParticleBlend blend = ParticleBlend::Alpha;
    bool emitting = true; // lays points; when off, the laid ones age out
    int maxPoints = 64;   // storage made once; when full the oldest point goes

    TrailRenderer() = default;
    ~TrailRenderer() override;

    void Clear();
    std::span<const TrailPoint> Points() const { return {_points.data(), _laid + (_hasHead ? 1 : 0)}; }
    // The points that stay where they were laid, head excluded.
    size_t LaidCount() const { return _laid; }

    void OnCreate() override;
    void OnDisable() override;

private:
    friend class EffectsSystem;

    void Advance(float deltaTime);
    void DropOldest(size_t count);

    EffectsSystem* _effects = nullptr;
    size_t _slot = 0;
    std::vector<TrailPoint> _points; // laid points, then room for the head
    size_t _laid = 0;
    bool _hasHead = false;
};

} // namespace Platform
