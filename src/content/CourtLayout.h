#pragma once
// The measures of the court and of the places on it, in metres, in the game's frame (y up, the court
// along z, the player's half toward +z). The characters' places and the camera's pose are the game's
// own; the rest is chosen to fit them: the two start positions lie 8.5 apart, the halves meet midway.

#include "platform/core/Math.h"

namespace Project::Scripts {

class CourtLayout {
public:
    static constexpr Platform::Vec3 PlayerStart{0.0f, 0.0f, 8.4f};
    static constexpr Platform::Vec3 PlayerStartEuler{0.0f, -180.0f, 0.0f};
    static constexpr Platform::Vec3 OpponentStart{0.0f, 0.037f, -0.1f};
    static constexpr Platform::Vec3 CameraPosition{0.0f, 9.91f, 8.95f};
    static constexpr Platform::Vec3 CameraEuler{65.0f, 180.0f, 0.0f};
    static constexpr float CameraFieldOfView = 87.0f; // the strikes' view pulses start from it

    // Inner faces of the walls.
    static constexpr float HalfWidth = 5.25f;
    static constexpr float FarEndZ = -3.1f;  // the top wall, behind the opponent
    static constexpr float NearEndZ = 11.4f; // the bottom wall, behind the player
    static constexpr float MidZ = 4.15f;     // where the two halves meet
    static constexpr float WallThickness = 0.4f;
    static constexpr float WallHeight = 1.1f;   // as drawn
    static constexpr float WallReach = 12.0f;   // as felt: above anything the bomb can reach
    static constexpr float BallRadius = 0.3f;   // at the spawn scale of 0.6
    static constexpr float VolumeHeight = 9.0f; // top of the bomb's volume

    // Walking areas of the two roots, on the floor: the player's reaches the centre line, where it
    // ends a match (z 4.26); the opponent's holds all its targets (|x| and |z| within 4.2 and 1.75)
    // and where its knock-out flight lands (z up to 2.3).
    static constexpr float WalkHalfWidth = 4.4f;
    static constexpr float PlayerWalkMinZ = 4.2f;
    static constexpr float PlayerWalkMaxZ = 10.4f;
    static constexpr float OpponentWalkMinZ = -2.4f;
    static constexpr float OpponentWalkMaxZ = 2.6f;
    static constexpr float WalkHeight = 0.05f;
};

} // namespace Project::Scripts
