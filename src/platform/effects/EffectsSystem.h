#pragma once
// Runs the particle systems and trail renderers once a frame, in the animation phase and in scaled
// time, then hands out the stop notices of the systems that finished: game code (a pooled effect
// returning itself) never runs inside the simulation pass. Made by the first effect component
// through Engine::System; the renderer finds it with Engine::FindSystem.
//
// Unviewed (a headless run), what only a picture shows stands still: particles are born, age and
// die as ever, drawing the same numbers, so every stop notice comes on the same frame, but they
// do not move; trails lay no points.

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class Engine;
class ParticleSystem;
class TrailRenderer;

class EffectsSystem final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Effects;

    explicit EffectsSystem(Engine& engine);

    void OnAnimate(float deltaTime) override;
    void OnSceneUnloading() override;

    // Whether anything draws this scene. Viewed until told otherwise; a trail seen again starts
    // afresh, particles born unseen are shown where they were born.
    void SetViewed(bool viewed);
    bool IsViewed() const { return _viewed; }

    // Every created component, enabled or not; draw those that are active and enabled.
    std::span<ParticleSystem* const> ParticleSystems() const { return _particleSystems; }
    std::span<TrailRenderer* const> Trails() const { return _trails; }

    // Seeds of the particle generators: a fixed sequence of their own, so visuals never take
    // draws from the game's generator and a run looks the same every time.
    uint64_t NextSeed() { return _seeds.NextBits(); }

private:
    friend class ParticleSystem;
    friend class TrailRenderer;

    struct Notice {
        ParticleSystem* system; // null once the system is gone
        uint32_t playSerial;
    };

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(TrailRenderer& trail);
    void Remove(TrailRenderer& trail);
    void DeliverNotices();

    std::vector<ParticleSystem*> _particleSystems;
    std::vector<TrailRenderer*> _trails;
    std::vector<Notice> _notices; // room for every system, so queuing never allocates
    Random _seeds;
    bool _viewed = true;
};

} // namespace Platform
