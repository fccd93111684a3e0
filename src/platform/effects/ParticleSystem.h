#pragma once
// A particle system on an object: emits, simulates and fades particles in scaled game time, so
// slow motion slows them. The EffectsSystem advances every enabled system once a frame, in the
// animation phase, and then hands out the stop notices; nothing here runs game code.
//
// Play, Stop and Clear act on the systems beneath too (an explosion is a parent with child
// systems), and the parent's stop notice waits for them. Storage is made for main.maxParticles
// when the system is created (again if that changes later); after that no frame allocates.
//
// For the renderer: the live particles are packed in [0, ParticleCount()) of the spans below, in
// no particular order, expressed in the simulation space; SimulationToWorld() maps them to the
// world (the identity for world space). Sizes are not scaled by the object. Sizes and colours are
// worked out when first asked for after a frame, so a run that draws nothing never makes them.

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/effects/ColorGradient.h"
#include "platform/effects/FloatCurve.h"
#include "platform/effects/ParticleSettings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class EffectsSystem;

class ParticleSystem final : public Component {
public:
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ColorGradient colorOverLifetime; // multiplies the start colour over each life; empty: off
    FloatCurve sizeOverLifetime;     // multiplies the start size over each life; empty: off
    ParticleLook look;
    // Called once when a played system has stopped emitting and its last particle, and the last of
    // every active system beneath it, has died; again after the next play ends. A callback bound to
    // a component on this object or an ancestor is always delivered: the owner check would
    // otherwise drop it once a pool has taken the object back and handed it out again.
    Callback onStopped;

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // Starts emitting from the start of a cycle; a system already emitting carries on.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle; emission goes on if it was going.
    void Clear(bool withChildren = true);

    bool IsEmitting() const { return _emitting; } // start delay included
    // Emitting or with live particles.
    bool IsPlaying() const { return _emitting || _count > 0; }
    // This system or an active one beneath it is playing.
    bool IsAlive(bool withChildren = true) const;
    size_t ParticleCount() const { return _count; }
    size_t Capacity() const { return _positions.size(); }

    std::span<const Vec3> Positions() const { return {_positions.data(), _count}; }
    std::span<const Vec3> Velocities() const { return {_velocities.data(), _count}; }
    std::span<const float> Sizes() const {
        RefreshLook();
        return {_sizes.data(), _count};
    }
    std::span<const Vec4> Colors() const {
        RefreshLook();
        return {_colors.data(), _count};
    }
    std::span<const float> Rotations() const { return {_rotations.data(), _count}; } // degrees
    // Seconds since the particle was born, in scaled time; index below ParticleCount().
    float Age(size_t index) const { return _lives[index].age; }
    Mat4 SimulationToWorld() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EffectsSystem;

    // What a particle keeps that the renderer does not read.
    struct Life {
        float age;
        float lifetime;
        float startSize;
        float angularVelocity;
        Vec4 startColor;
    };
    // The emitter over the frame being simulated.
    struct Frame {
        float deltaTime;
        Vec3 fromPosition; // world, at the start of the frame
        Vec3 toPosition;   // world, now
        Quat rotation;
        Vec3 scale;
        Quat shapeRotation;
        Vec3 acceleration; // in the simulation space
    };

    void PlaySelf();
    void EnsureCapacity();
    void Advance(float deltaTime);
    void Emit(const Frame& frame);
    void EmitBursts(const Frame& frame, float from, float to, bool cycleEnds, float offset);
    void EmitRate(const Frame& frame, float step, float offset);
    void EmitDistance(const Frame& frame, float from, float to);
    void Spawn(const Frame& frame, float birth);
    // keep: the share of the velocity the drag leaves over deltaTime.
    void Move(size_t index, float deltaTime, Vec3 acceleration, float keep);
    void RemoveAt(size_t index);
    void RefreshLook() const {
        if (_lookStale) {
            UpdateLook();
        }
    }
    void UpdateLook() const;
    Quat ShapeRotation();
    bool WantsNotice() const { return _noticePending && onStopped && !IsAlive(true); }
    void Notify();

    EffectsSystem* _effects = nullptr;
    size_t _slot = 0; // index in the effects system's list
    Random _random{0};

    std::vector<Vec3> _positions;
    std::vector<Vec3> _velocities;
    mutable std::vector<float> _sizes;
    mutable std::vector<Vec4> _colors;
    mutable bool _lookStale = false; // sizes and colours trail the last frame
    std::vector<float> _rotations;
    std::vector<Life> _lives;
    size_t _count = 0;

    bool _emitting = false;
    bool _noticePending = false; // played since the last notice
    uint32_t _playSerial = 0;    // a queued notice of an earlier play is dropped
    float _delayLeft = 0.0f;
    float _cycleTime = 0.0f;
    float _rateCarry = 0.0f;     // fraction of the next rate particle
    float _distanceCarry = 0.0f; // fraction of the next distance particle
    uint64_t _burstsFired = 0;   // one bit per burst, this cycle
    Vec3 _lastPosition{0.0f};    // world, at the end of the last frame while emitting
    bool _shapeKnown = false;    // _shapeRotation is made from _shapeEuler
    Vec3 _shapeEuler{0.0f};
    Quat _shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Platform
