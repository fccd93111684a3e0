#pragma once
// A push on a debris piece's rigid body on its first frame: racket pieces scatter in random
// directions, floor tiles all get the same small nudge. A piece handed out again by its pool
// starts afresh: its force back at the initial value, pushed anew on its next first frame.

#include "platform/core/Component.h"

namespace Project::Scripts {

class RandomForce final : public Platform::Component {
public:
    static constexpr float InitialForce = 400.0f;  // newtons over one fixed step, before scaling
    static constexpr float FloorDirection = -0.1f; // on every axis, for a floor tile

    // Authored with the scene.
    bool floorPart = false;

    void OnEnable() override;
    void OnFirstFrame() override;

    float GetForce() const { return _force; }

private:
    float _force = InitialForce; // scaled randomly on the first frame
};

} // namespace Project::Scripts
