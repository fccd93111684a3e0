#pragma once
// On the spine bone of a character's ragdoll: reports the thrown body's landing on the ground to
// the character it belongs to. Exactly one of the two characters is set in the scene.

#include "platform/core/Component.h"

namespace Project::Scripts {

class Opponent;
class Player;

class Spine final : public Platform::Component {
public:
    // Authored with the scene.
    Player* player = nullptr;
    Opponent* opponent = nullptr;

    void OnContact(const Platform::Contact& contact) override;
};

} // namespace Project::Scripts
