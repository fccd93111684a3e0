#pragma once
// The tap prompt shown before a serve: pops in when it comes out of the "Generic" pool, shrinks out and
// goes back when the game controller is done with it.

#include "platform/core/Component.h"

namespace Project::Scripts {

class TutorialHand final : public Platform::Component {
public:
    static constexpr float ShownScale = 0.2f;
    static constexpr float ScaleTime = 0.2f; // seconds of the pop-in and of the shrink

    void OnEnable() override;

    // Shrinks from wherever the pop-in has got to and returns to the pool at the end.
    void ScaleDown();
    void Destroy();
};

} // namespace Project::Scripts
