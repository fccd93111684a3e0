#pragma once
// The root of a shattered racket: its direct children are the pieces. On creation it plays the
// breaking sound, shrinks every piece away after a short rest and then removes itself.

#include "platform/core/Component.h"

namespace Project::Scripts {

class BrokenRacket final : public Platform::Component {
public:
    static constexpr float LifeTime = 1.5f; // seconds until the whole object goes

    void OnEnable() override;

    void DestroyMe();
};

} // namespace Project::Scripts
