#include "platform/effects/EffectsSystem.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"

namespace Platform {

namespace {
constexpr uint64_t SeedOfSeeds = 0x5eed'f0f0'1234'abcdull;
} // namespace

EffectsSystem::EffectsSystem(Engine&) : _seeds(SeedOfSeeds) {
}

void EffectsSystem::Add(ParticleSystem& system) {
    system._slot = _particleSystems.size();
    _particleSystems.push_back(&system);
    _notices.reserve(_particleSystems.size());
}

void EffectsSystem::Remove(ParticleSystem& system) {
    size_t slot = system._slot;
    // The stored index alone proves nothing: after a removal another component may hold it, so a
    // repeated Remove ends here.
    if (slot >= _particleSystems.size() || _particleSystems[slot] != &system) {
        return;
    }
    _particleSystems[slot] = _particleSystems.back();
    // Removing A from A, B, C puts C at index 0, so its stored index must follow.
    _particleSystems[slot]->_slot = slot;
    _particleSystems.pop_back();
    // Nulled rather than erased, because DeliverNotices may be walking this list by index.
    for (Notice& notice : _notices) {
        if (notice.system == &system) {
            notice.system = nullptr;
        }
    }
}

void EffectsSystem::Add(TrailRenderer& trail) {
    trail._slot = _trails.size();
    _trails.push_back(&trail);
}

void EffectsSystem::Remove(TrailRenderer& trail) {
    size_t slot = trail._slot;
    if (slot >= _trails.size() || _trails[slot] != &trail) {
        return;
    }
    _trails[slot] = _trails.back();
    _trails[slot]->_slot = slot;
    _trails.pop_back();
}

void EffectsSystem::SetViewed(bool viewed) {
    if (viewed && !_viewed) {
        for (TrailRenderer* trail : _trails) {
            trail->Clear();
        }
    }
    _viewed = viewed;
}

void EffectsSystem::OnAnimate(float deltaTime) {
    // Most systems sit idle in their pools; asked first, their own state keeps the walk short. An
    // idle system's frame would have changed nothing the game or a picture reads.
    for (ParticleSystem* system : _particleSystems) {
        if (system->IsPlaying() && system->IsActiveAndEnabled()) {
            system->Advance(deltaTime);
        }
    }
    // Nothing in the game reads a trail: only a picture needs its points.
    if (_viewed) {
        for (TrailRenderer* trail : _trails) {
            if (trail->IsActiveAndEnabled()) {
                trail->Advance(deltaTime);
            }
        }
    }
    // Asked after the whole pass, so a parent sees its children's final state of this frame.
    for (ParticleSystem* system : _particleSystems) {
        if (system->WantsNotice() && system->IsActiveAndEnabled()) {
            system->_noticePending = false;
            _notices.push_back({system, system->_playSerial});
        }
    }
    DeliverNotices();
}

void EffectsSystem::DeliverNotices() {
    // A notice may despawn, play or build effects; the list itself only changes here.
    for (size_t i = 0; i < _notices.size(); ++i) {
        // Copied, and reached by index, because a notice may add a system and the reserve in Add
        // can move the storage.
        Notice notice = _notices[i];
        if (notice.system && notice.system->_playSerial == notice.playSerial &&
            notice.system->IsActiveAndEnabled()) {
            notice.system->Notify();
        }
    }
    _notices.clear();
}

void EffectsSystem::OnSceneUnloading() {
    _notices.clear();
}

} // namespace Platform
