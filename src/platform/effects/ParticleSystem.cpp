/*
 * Simulates one pool of particles held in parallel arrays, of which the first _count entries are
 * alive. Playing arms the emission; each Advance then ages and moves the particles already there,
 * and Emit spends the same stretch of time on delay, bursts, rate and distance, all of which end
 * in Spawn. EffectsSystem calls Advance once a frame and Notify after the whole pass, and
 * _playSerial lets it drop a notice that belongs to an earlier play. Unviewed systems take the
 * same random draws and age alike, but skip Move.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/effects/EffectsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

constexpr float Gravity = 9.81f;
constexpr float TwoPi = 6.28318530718f;
// Above zero so that the loop in Emit ends: a looping cycle of no length would use up none of the
// frame.
constexpr float MinDuration = 0.001f;
// Above zero because UpdateLook divides by the lifetime.
constexpr float MinLifetime = 0.0001f;
constexpr int MaxParticlesLimit = 100000;
// One bit of a 64-bit mask marks each burst as fired.
constexpr size_t MaxBursts = 64;

struct ShapeSample {
    Vec3 position;
    Vec3 direction;
};

// Even over the sphere, because equal slices of height have equal area. A height of 0.6 gives a
// ring of radius 0.8; the max keeps rounding from handing sqrt a negative number.
Vec3 RandomDirection(Random& random) {
    float y = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, TwoPi);
    float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

ShapeSample SampleShape(const ParticleShape& shape, Quat shapeRotation, Random& random) {
    ShapeSample sample{Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)};
    switch (shape.type) {
    case EmitterShape::Point:
        sample.direction = RandomDirection(random);
        break;
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
        Vec3 direction = RandomDirection(random);
        if (shape.type == EmitterShape::Hemisphere) {
            // Mirroring the lower half upward keeps the spread even without drawing again.
            direction.y = std::abs(direction.y);
        }
        // The cube root spreads points evenly through the volume instead of crowding the centre.
        sample.position = direction * (shape.radius * std::cbrt(random.Value()));
        sample.direction = direction;
        break;
    }
    case EmitterShape::Cone: {
        // Even over the disc; the rim shoots out at the full angle, the centre straight up.
        float reach = std::sqrt(random.Value());
        float around = random.Range(0.0f, TwoPi);
        // With an angle of 25 degrees, a particle halfway out to the rim leaves at 12.5 degrees.
        float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * reach;
        Vec2 spoke(std::cos(around), std::sin(around));
        sample.position = Vec3(spoke.x, 0.0f, spoke.y) * (shape.radius * reach);
        sample.direction = {std::sin(tilt) * spoke.x, std::cos(tilt), std::sin(tilt) * spoke.y};
        break;
    }
    case EmitterShape::Box:
        // Braced values are evaluated left to right, so the draws go to x, y and z in that order
        // and a seeded pattern repeats.
        sample.position = {shape.boxSize.x * (random.Value() - 0.5f),
                           shape.boxSize.y * (random.Value() - 0.5f),
                           shape.boxSize.z * (random.Value() - 0.5f)};
        break;
    }
    // The offset is added after turning, so the shape's rotation does not swing it around the
    // system's origin.
    sample.position = shape.position + shapeRotation * sample.position;
    sample.direction = shapeRotation * sample.direction;
    return sample;
}

// An axis scaled to zero gives the value back undivided instead of infinity.
float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : a;
}

// Depth first through all descendants, enabled or not. The object itself is left out, so callers
// handle their own system, and a second system on the same object is not visited.
template <class Visit>
void ForEachSystemBeneath(const Object& object, Visit visit) {
    for (const Object* child : object.Children()) {
        for (const auto& component : child->Components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
                visit(*system);
            }
        }
        ForEachSystemBeneath(*child, visit);
    }
}

} // namespace

// EffectsSystem holds a plain pointer to this system; Remove takes it out of the list and blanks
// any notice still queued for it.
ParticleSystem::~ParticleSystem() {
    if (_effects) {
        _effects->Remove(*this);
    }
}

void ParticleSystem::OnCreate() {
    _effects = &GetEngine().System<EffectsSystem>();
    _effects->Add(*this);
    _random.Seed(_effects->NextSeed());
    // Settings are made before the creation hooks run: the first play allocates nothing.
    EnsureCapacity();
}

void ParticleSystem::OnEnable() {
    _lastPosition = GetObject().GetPosition();
    // Children are not played from here; each follows its own playOnEnable.
    if (main.playOnEnable) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    // A hidden or pooled-away system starts afresh: no particles, no emission, no notice owed.
    _count = 0;
    _emitting = false;
    _noticePending = false;
    // A notice already queued carries the old serial, so it is dropped even if the system is
    // enabled again before its turn.
    ++_playSerial;
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    // Disabled systems are armed too, but EffectsSystem passes over them until they are active and
    // enabled.
    if (withChildren) {
        ForEachSystemBeneath(GetObject(), [](ParticleSystem& system) { system.PlaySelf(); });
    }
}

void ParticleSystem::PlaySelf() {
    EnsureCapacity();
    // Playing a system that still emits does not restart its cycle. A stopped one begins a new
    // cycle beside the particles still alive.
    if (_emitting) {
        return;
    }
    if (main.randomSeed != 0) {
        _random.Seed(main.randomSeed);
    }
    _emitting = true;
    _noticePending = true;
    ++_playSerial;
    _delayLeft = std::max(0.0f, main.startDelay);
    _cycleTime = 0.0f;
    _rateCarry = 0.0f;
    _distanceCarry = 0.0f;
    _burstsFired = 0;
    _lastPosition = GetObject().GetPosition();
}

// Ends emission only: living particles age on, and _noticePending is left alone, so stopping does
// not cancel the notice.
void ParticleSystem::Stop(bool withChildren) {
    _emitting = false;
    if (withChildren) {
        ForEachSystemBeneath(GetObject(), [](ParticleSystem& system) { system._emitting = false; });
    }
}

void ParticleSystem::Clear(bool withChildren) {
    _count = 0;
    if (withChildren) {
        ForEachSystemBeneath(GetObject(), [](ParticleSystem& system) { system._count = 0; });
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsPlaying()) {
        return true;
    }
    bool alive = false;
    if (withChildren) {
        ForEachSystemBeneath(GetObject(), [&](const ParticleSystem& system) {
            // A child armed while disabled does not advance; counting it would hold the answer at
            // true until someone enabled it.
            alive = alive || (system.IsActiveAndEnabled() && system.IsPlaying());
        });
    }
    return alive;
}

// World particles had the object's transform applied in Spawn, so they need no matrix of their
// own.
Mat4 ParticleSystem::SimulationToWorld() const {
    return main.simulationSpace == SimulationSpace::Local ? GetObject().GetLocalToWorld() : Mat4(1.0f);
}

// The array size doubles as the particle limit that the emission loops test. Lowering it cuts from
// the end whatever the age: with 100 alive and a new limit of 60, entries 60 to 99 go.
void ParticleSystem::EnsureCapacity() {
    size_t wanted = static_cast<size_t>(std::clamp(main.maxParticles, 0, MaxParticlesLimit));
    if (wanted == _positions.size()) {
        return;
    }
    _positions.resize(wanted);
    _velocities.resize(wanted);
    _sizes.resize(wanted);
    _colors.resize(wanted);
    _rotations.resize(wanted);
    _lives.resize(wanted);
    _count = std::min(_count, wanted);
}

void ParticleSystem::Advance(float deltaTime) {
    EnsureCapacity();
    _lookStale = true;
    // Nothing to move or emit; the next play starts from wherever the object is by then.
    if (!_emitting && _count == 0) {
        return;
    }
    const Object& object = GetObject();
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const bool emits = _emitting && deltaTime > 0.0f;
    Frame frame;
    frame.deltaTime = deltaTime;
    frame.fromPosition = _lastPosition;
    frame.toPosition = _emitting ? object.GetPosition() : _lastPosition;
    // The transform is read only when spawning or local gravity needs it; world particles merely
    // drifting on do without.
    frame.rotation = emits || local ? object.GetRotation() : QuatIdentity();
    frame.scale = emits || local ? object.GetLossyScale() : Vec3(1.0f);
    frame.shapeRotation = emits ? ShapeRotation() : QuatIdentity();
    frame.acceleration = Vec3(0.0f, -Gravity * main.gravityModifier, 0.0f);
    if (local) {
        // Gravity pulls down in the world, whichever way the object is turned or scaled.
        Vec3 localGravity = glm::inverse(frame.rotation) * frame.acceleration;
        // With an upright object at scale 2, 9.81 becomes 4.905 local units, which the scale turns
        // back into 9.81 in the world.
        frame.acceleration = {SafeDivide(localGravity.x, frame.scale.x),
                              SafeDivide(localGravity.y, frame.scale.y),
                              SafeDivide(localGravity.z, frame.scale.z)};
    }

    // Every particle born before this frame lives the whole of it: one drag factor for them all.
    const float keep = main.drag > 0.0f ? std::exp(-main.drag * deltaTime) : 1.0f;
    const bool moves = _effects->IsViewed();
    size_t index = 0;
    while (index < _count) {
        Life& life = _lives[index];
        life.age += deltaTime;
        if (life.age >= life.lifetime) {
            // The index stays put, because the last particle, not yet aged this frame, has moved
            // into this place.
            RemoveAt(index);
            continue;
        }
        if (moves) {
            Move(index, deltaTime, frame.acceleration, keep);
        }
        ++index;
    }
    // Emission comes after the ageing pass: Spawn already ages newcomers for their part of the
    // frame, and the dead have made room.
    if (emits) {
        Emit(frame);
    }
    _lastPosition = frame.toPosition;
}

Quat ParticleSystem::ShapeRotation() {
    // Compared bit for bit, so the quaternion is exactly the one made from these angles.
    if (!_shapeKnown || std::memcmp(&_shapeEuler, &shape.rotation, sizeof(Vec3)) != 0) {
        _shapeEuler = shape.rotation;
        _shapeRotation = EulerToQuat(shape.rotation);
        _shapeKnown = true;
    }
    return _shapeRotation;
}

void ParticleSystem::Emit(const Frame& frame) {
    float remaining = frame.deltaTime;
    float offset = 0.0f; // into the frame
    if (_delayLeft > 0.0f) {
        // A delay of 0.03 s takes the whole of a first 0.02 s frame, then half of the second,
        // where emission starts at offset 0.01.
        float wait = std::min(_delayLeft, remaining);
        _delayLeft -= wait;
        remaining -= wait;
        offset += wait;
    }
    float emissionStart = offset;
    float duration = std::max(main.duration, MinDuration);
    // One frame may span several cycles: 0.45 s into a 0.5 s cycle, a 0.1 s frame takes a step of
    // 0.05, wraps, and takes another 0.05.
    while (remaining > 0.0f && _emitting) {
        float cycleLeft = duration - _cycleTime;
        bool cycleEnds = remaining >= cycleLeft;
        // The time left is negative if the duration was shortened in mid-cycle; the cycle then
        // ends with an empty step.
        float step = cycleEnds ? std::max(cycleLeft, 0.0f) : remaining;
        if (emission.enabled) {
            EmitBursts(frame, _cycleTime, _cycleTime + step, cycleEnds, offset);
            EmitRate(frame, step, offset);
        }
        _cycleTime += step;
        offset += step;
        remaining -= step;
        if (cycleEnds) {
            if (main.looping) {
                _cycleTime = 0.0f;
                _burstsFired = 0;
            } else {
                _emitting = false;
            }
        }
    }
    // Covers only the part of the frame in which emission ran, without the delay before it or the
    // time after a final cycle.
    if (emission.enabled && offset > emissionStart) {
        EmitDistance(frame, emissionStart, offset);
    }
}

void ParticleSystem::EmitBursts(const Frame& frame, float from, float to, bool cycleEnds, float offset) {
    size_t count = std::min(emission.bursts.size(), MaxBursts);
    for (size_t i = 0; i < count; ++i) {
        const ParticleBurst& burst = emission.bursts[i];
        uint64_t bit = uint64_t{1} << i;
        // A burst exactly at the end of a step waits for the next one, except at the cycle's end:
        // the clock then returns to zero, and a burst at 0.5 in a 0.5 s cycle would be missed.
        bool due = burst.time < to || (cycleEnds && burst.time <= std::max(main.duration, MinDuration));
        if ((_burstsFired & bit) != 0 || !due) {
            continue;
        }
        // Marked before spawning, so particles that find no room are dropped, not postponed.
        _burstsFired |= bit;
        float birth = offset + std::clamp(burst.time - from, 0.0f, to - from);
        for (int n = 0; n < burst.count && _count < _positions.size(); ++n) {
            Spawn(frame, birth);
        }
    }
}

void ParticleSystem::EmitRate(const Frame& frame, float step, float offset) {
    float added = emission.rateOverTime * step;
    if (added <= 0.0f) {
        return;
    }
    // At 10 per second, a step of 0.25 s and a carry of 0.75, the total is 3.25: three births at
    // 0.025, 0.125 and 0.225 s, and 0.25 carried on.
    float total = _rateCarry + added;
    float whole = std::floor(total);
    // Each particle is born when the running count crosses its integer, spread over the step.
    for (float k = 1.0f; k <= whole && _count < _positions.size(); k += 1.0f) {
        Spawn(frame, offset + step * ((k - _rateCarry) / added));
    }
    // Only the fraction is kept, even when the pool was full, so no backlog bursts out later.
    _rateCarry = total - whole;
}

void ParticleSystem::EmitDistance(const Frame& frame, float from, float to) {
    if (emission.rateOverDistance <= 0.0f || frame.deltaTime <= 0.0f) {
        return;
    }
    // Straight-line travel, shared out by time: 2 m in a frame that emitted for half its length
    // counts as 1 m.
    float travelled = glm::length(frame.toPosition - frame.fromPosition) * ((to - from) / frame.deltaTime);
    float added = emission.rateOverDistance * travelled;
    if (added <= 0.0f) {
        return;
    }
    float total = _distanceCarry + added;
    float whole = std::floor(total);
    for (float k = 1.0f; k <= whole && _count < _positions.size(); k += 1.0f) {
        Spawn(frame, from + (to - from) * ((k - _distanceCarry) / added));
    }
    _distanceCarry = total - whole;
}

// The order of the draws here is part of a seeded pattern. A range with equal ends draws nothing,
// so widening one shifts every later draw.
void ParticleSystem::Spawn(const Frame& frame, float birth) {
    if (_count >= _positions.size()) {
        return;
    }
    ShapeSample sample = SampleShape(shape, frame.shapeRotation, _random);
    Vec3 position = sample.position;
    Vec3 direction = sample.direction;
    if (main.simulationSpace == SimulationSpace::World) {
        // Where the emitter was at the moment of birth, so a fast emitter leaves an even stream.
        float along = frame.deltaTime > 0.0f ? birth / frame.deltaTime : 1.0f;
        // A birth 0.005 s into a 0.02 s frame lies a quarter of the way along.
        Vec3 origin = glm::mix(frame.fromPosition, frame.toPosition, along);
        position = origin + frame.rotation * (frame.scale * sample.position);
        direction = frame.rotation * sample.direction;
    }
    size_t index = _count++;
    _positions[index] = position;
    _velocities[index] = direction * main.startSpeed.Pick(_random);
    _rotations[index] = main.startRotation.Pick(_random);
    Life& life = _lives[index];
    life.lifetime = std::max(main.startLifetime.Pick(_random), MinLifetime);
    life.startSize = main.startSize.Pick(_random);
    life.angularVelocity = main.angularVelocity.Pick(_random);
    if (main.startPalette.count > 0) {
        // The count is a public field, so it is capped to the array before it becomes an index.
        int last = static_cast<int>(std::min(main.startPalette.count, ColorPalette::MaxColors)) - 1;
        life.startColor = main.startPalette.colors[static_cast<size_t>(_random.Range(0, last))];
    } else {
        // One draw blends all four lanes together, so the result lies on the line between the two
        // colours.
        life.startColor = glm::mix(main.startColor.min, main.startColor.max, _random.Value());
    }
    // Live the rest of the frame, as the particles born before this frame did.
    float rest = std::max(0.0f, frame.deltaTime - birth);
    life.age = rest;
    if (life.age >= life.lifetime) {
        // Born and dead within the frame, such as a 0.01 s life with 0.015 s left: the place is
        // given back, but its draws stay spent.
        --_count;
        return;
    }
    if (_effects->IsViewed()) {
        Move(index, rest, frame.acceleration, main.drag > 0.0f ? std::exp(-main.drag * rest) : 1.0f);
    }
}

// The new velocity moves the position. The caller's `keep` must be the drag factor for this same
// deltaTime.
void ParticleSystem::Move(size_t index, float deltaTime, Vec3 acceleration, float keep) {
    Vec3& velocity = _velocities[index];
    velocity += acceleration * deltaTime;
    if (main.drag > 0.0f) {
        velocity *= keep;
    }
    _positions[index] += velocity * deltaTime;
    _rotations[index] += _lives[index].angularVelocity * deltaTime;
}

// Fills the hole with the last particle, so order is not kept. Sizes and colours are not moved,
// since UpdateLook rebuilds them from the lives.
void ParticleSystem::RemoveAt(size_t index) {
    size_t last = --_count;
    if (index != last) {
        _positions[index] = _positions[last];
        _velocities[index] = _velocities[last];
        _rotations[index] = _rotations[last];
        _lives[index] = _lives[last];
    }
}

void ParticleSystem::UpdateLook() const {
    _lookStale = false;
    bool colorOn = !colorOverLifetime.IsEmpty();
    bool sizeOn = !sizeOverLifetime.IsEmpty();
    for (size_t i = 0; i < _count; ++i) {
        const Life& life = _lives[i];
        float through = life.age / life.lifetime;
        // A start size of 2 under a curve falling from 1 to 0 is 1 at half the lifetime.
        _sizes[i] = std::max(0.0f, life.startSize * (sizeOn ? sizeOverLifetime.Evaluate(through) : 1.0f));
        _colors[i] = colorOn ? life.startColor * colorOverLifetime.Evaluate(through) : life.startColor;
    }
}

void ParticleSystem::Notify() {
    if (GetObject().GetScene().IsAlive(onStopped.Owner())) {
        onStopped();
        return;
    }
    // Failing a live owner, the callback still runs if its target is a component on this object or
    // an ancestor. The target is compared by address, not followed; without a match the notice is
    // dropped.
    for (const Object* object = &GetObject(); object; object = object->GetParent()) {
        for (const auto& component : object->Components()) {
            if (static_cast<const void*>(component.get()) == onStopped.Self()) {
                onStopped();
                // Leaves at once, because the callback may have despawned the objects being
                // walked.
                return;
            }
        }
    }
}

} // namespace Platform
