/*
 * Turns a ragdoll's contact with an object tagged "ground" into a landing sound and the
 * character's recovery, but only once that character has done its game-over jump.
 */
#include "ball/Spine.h"

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "platform/core/Object.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

namespace {

// The recovery clears HasDoneGameOverJump, so one landing is reported once.
template <class Character>
void ReportLanding(Character* character) {
    if (character == nullptr || !character->HasDoneGameOverJump()) {
        return;
    }
    // The sound is optional: without an audio controller the character still gets up.
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayBodyHitGroundSound();
    }
    character->ResetAndGetUp();
}

} // namespace

void Spine::OnContact(const Platform::Contact& contact) {
    if (contact.other == nullptr || contact.other->tag != "ground") {
        return;
    }
    ReportLanding(player);
    ReportLanding(opponent);
}

} // namespace Project::Scripts
