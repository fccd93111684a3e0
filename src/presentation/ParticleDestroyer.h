#pragma once
// Puts a one-shot particle effect away once its particles are done: back to the "Particles" pool
// when the effect came from a pool, destroyed when it did not. The particle system reports its
// stop to this component; nothing else returns these effects.

#include "platform/core/Component.h"

namespace Project::Scripts {

class ParticleDestroyer final : public Platform::Component {
public:
    bool isChild = false; // the particle system sits on a child; the parent is what gets returned

    void OnCreate() override;

    // The stop notice of the particle system.
    void ParticlesStopped();
};

} // namespace Project::Scripts
