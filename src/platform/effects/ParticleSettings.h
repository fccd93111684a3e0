#pragma once
// The definition of a particle system, in the modules a particle editor shows: main settings,
// emission, shape and look. Plain values with defaults, filled in when the scene is built.
// Units: seconds, metres, degrees; colours float RGBA with straight alpha.

#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Platform {

// Local: particles move with the system's object. World: once emitted they stay where they are
// in the world (a puff left behind by a moving bomb).
enum class SimulationSpace : uint8_t { Local, World };

// Every shape aims along the system's +y (up) before the shape's own rotation.
enum class EmitterShape : uint8_t {
    Point,      // one point, every direction
    Sphere,     // inside a ball of the radius, outward
    Hemisphere, // inside the upper half of that ball, outward and up
    Cone,       // from a disc of the radius, spreading up to the angle at the rim
    Box,        // inside a box of the size, straight up
};

// What the renderer draws for each particle.
enum class ParticleSprite : uint8_t {
    SoftDot, // round, soft-edged: dust, smoke, fire
    Spark,   // small, hard-edged dot: sparks
    Star,    // five-pointed star: hit stars
    Square,  // flat square: confetti
};
enum class ParticleBlend : uint8_t { Alpha, Additive };

// A value drawn uniformly from [min, max] for each particle; one value gives a constant.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float low, float high) : min(low), max(high) {}
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A random blend of two colours for each particle.
struct ColorRange {
    Vec4 min{1.0f};
    Vec4 max{1.0f};

    ColorRange() = default;
    ColorRange(Vec4 color) : min(color), max(color) {}
    ColorRange(Vec4 first, Vec4 second) : min(first), max(second) {}
};

// Distinct colours, one taken at random for each particle (confetti): blending would give mud.
struct ColorPalette {
    static constexpr size_t MaxColors = 8;
    std::array<Vec4, MaxColors> colors{};
    size_t count = 0;

    ColorPalette() = default;
    ColorPalette(std::initializer_list<Vec4> list) {
        for (const Vec4& color : list) {
            if (count < MaxColors) {
                colors[count++] = color;
            }
        }
    }
};

struct ParticleMain {
    float duration = 5.0f; // one emission cycle
    bool looping = true;
    float startDelay = 0.0f; // after Play, before the first emission
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f}; // along the shape's direction, metres per second
    FloatRange startSize{1.0f};  // side of the particle's quad, metres
    FloatRange startRotation{0.0f};
    FloatRange angularVelocity{0.0f}; // degrees per second about the view axis
    ColorRange startColor{};
    ColorPalette startPalette{};  // when it holds colours, used instead of startColor
    float gravityModifier = 0.0f; // times 9.81 m/s² downward; negative rises (smoke)
    float drag = 0.0f;            // speed lost per second: v *= exp(-drag * dt)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000; // storage is made for this many; emission past it is dropped
    // Off by default: a system built in code does nothing until asked, whatever order its
    // settings were filled in.
    bool playOnEnable = false;
    // 0: a seed from the effects' own sequence, different for each system; otherwise every Play
    // starts the same pattern again.
    uint64_t randomSeed = 0;
};

struct ParticleBurst {
    float time = 0.0f; // into the cycle
    int count = 30;
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;          // particles per second
    float rateOverDistance = 0.0f;       // particles per metre the system's object travels in the world
    std::vector<ParticleBurst> bursts{}; // at most 64; each fires once per cycle
};

struct ParticleShape {
    EmitterShape type = EmitterShape::Cone;
    float radius = 1.0f; // sphere, hemisphere, cone base
    float angle = 25.0f; // cone: half-angle at the rim, 0..90
    Vec3 boxSize{1.0f};  // box: edge lengths
    Vec3 position{0.0f}; // offset in the system's frame
    Vec3 rotation{0.0f}; // Euler degrees, turning the shape away from +y
};

struct ParticleLook {
    ParticleSprite sprite = ParticleSprite::SoftDot;
    ParticleBlend blend = ParticleBlend::Alpha;
    // Seconds of its velocity a quad is stretched along (sparks); 0 draws a square quad facing
    // the camera.
    float stretch = 0.0f;
};

} // namespace Platform
