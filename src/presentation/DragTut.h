#pragma once
// The drag prompt of the tutorial level: shown at full size as it comes out of the "Generic" pool,
// shrinks out and goes back once the player has first walked.

#include "platform/core/Component.h"

namespace Project::Scripts {

class DragTut final : public Platform::Component {
public:
    static constexpr float ShownScale = 0.53f;
    static constexpr float ScaleTime = 0.2f; // seconds of the shrink

    void OnEnable() override;

    // Shrinks out and returns to the pool at the end.
    void ScaleDown();
    void Destroy();
};

} // namespace Project::Scripts
