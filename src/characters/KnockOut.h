#pragma once
// The knock-out and recovery steps that the player and the opponent share: the resets, the strike, the throw,
// the racket's jump, the landing, the get-up and the racket's return. Each step is written once for
// both characters, on their cores; the few points where they differ are spelled out where they
// happen. Player and Opponent call these from their operations of the same names.
//
// The landing waits for the spine's first ground contact after the racket jump. A body that never
// touches the ground (it came to rest on something else, or was already lying still when the jump
// armed the landing) lands anyway LandingTimeout seconds of game time after the racket jump, so no
// round can hang.

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>

namespace Platform {
class Random;
} // namespace Platform

namespace Project::Scripts {

class CharacterCore;

class KnockOut {
public:
    static constexpr float StrikeTime = 0.25f; // s of the orange flash, as the bomb swells
    static constexpr float FlightTime = 0.65f; // s of the root's jump
    static constexpr float JumpPower = 1.2f;
    static constexpr float RacketJumpMin = 0.2f; // s after the explosion that the racket leaves the hand
    static constexpr float RacketJumpMax = 0.45f;
    static constexpr float GetUpDelay = 0.65f;       // s on the ground before getting up
    static constexpr float RagdollBlendTime = 0.25f; // s for the ragdoll's weights to return
    static constexpr float FloorHeight = 0.1f;       // y of a broken floor
    static constexpr float LandingTimeout = 3.0f;    // s of game time after the racket jump; a fall from
                                                     // the flight's end takes about one

    // End-of-match triggers: "Dance1" to "Dance4" and "Sad1" to "Sad3".
    static constexpr std::array<uint32_t, 4> DanceHashes{
        Platform::Animator::Hash("Dance1"), Platform::Animator::Hash("Dance2"),
        Platform::Animator::Hash("Dance3"), Platform::Animator::Hash("Dance4")};
    static constexpr std::array<uint32_t, 3> SadHashes{
        Platform::Animator::Hash("Sad1"), Platform::Animator::Hash("Sad2"), Platform::Animator::Hash("Sad3")};

    // Where a flight ends: x a whole number from -2 to 1, y in [5.2, 6], z in [minZ, maxZ].
    static Platform::Vec3 DrawJumpEnd(Platform::Random& random, float minZ, float maxZ);
    static uint32_t DrawDance(Platform::Random& random);
    static uint32_t DrawSad(Platform::Random& random);

    // After a landing (`getUp`): constraints, wall and dodge word re-armed, dust and smoke stopped,
    // markers at nothing. At a level's set-up, also the outfit, the ragdoll, the racket and the wait
    // in Serve.
    static void Reset(CharacterCore& character, bool getUp);
    // `rival` is the other character: its markers go, and a player whose rival is struck freezes.
    static void Strike(CharacterCore& character, CharacterCore& rival);
    static void Explode(CharacterCore& character);
    static void RacketJump(CharacterCore& character);
    static void Land(CharacterCore& character);
    static void LandingOverdue(CharacterCore& character);
    static void GetUp(CharacterCore& character);
    // Scales the racket, which came back to the hand at zero scale, up to its scale in the hand.
    static void RestoreRacket(CharacterCore& character);

private:
    static void BreakFloor(CharacterCore& character);
};

} // namespace Project::Scripts
