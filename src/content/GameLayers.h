#pragma once
// The physics layers and tags of the game's scene. The hit-zone rays look for the bomb alone, so it has
// a layer of its own; the volumes that only bound motion (the court volume of the bomb, the walking
// areas) sit on a layer that touches nothing.

#include <cstdint>

namespace Project::Scripts {

class GameLayers {
public:
    static constexpr int Default = 0; // floor, walls, props
    static constexpr int Ball = 8;
    static constexpr int Ragdoll = 9;  // the two playing characters' bodies
    static constexpr int Volumes = 10; // read by touch constraints only
    static constexpr int Racket = 11;
    static constexpr int Debris = 12; // broken floors and rackets

    static constexpr uint32_t Bit(int layer) { return 1u << static_cast<uint32_t>(layer); }
    // What the hit-zone indicators' rays test.
    static constexpr uint32_t IndicatorRaycastMask = 1u << Ball;

    static constexpr const char* GroundTag = "ground";
    static constexpr const char* TopWallTag = "topWall";       // behind the opponent, -z
    static constexpr const char* BottomWallTag = "bottomWall"; // behind the player, +z
};

} // namespace Project::Scripts
