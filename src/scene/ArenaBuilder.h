#pragma once
// What stands round the play: the camera at its playing pose, the sun, the stands (StandsBuilder), the
// crowd manager's object, the referee on an umpire's stand with the scoreboard of world-space texts
// over the far wall, and the confetti pipes sunk under the floor round the court's centre, where the
// player dances at the end of a won match.

#include "platform/core/Math.h"

#include <memory>

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct ArenaParts;
struct Outfit;

class ArenaBuilder {
public:
    static constexpr Platform::Vec3 ScoreboardScale{2.75f, 1.33f, 0.14f};
    static constexpr Platform::Vec3 ScoreboardPosition{0.0f, 2.35f, -3.75f};
    // Tilted back to face the camera, which looks at it from above.
    static constexpr Platform::Vec3 ScoreboardEuler{27.0f, 180.0f, 0.0f};
    static constexpr Platform::Vec3 RefereePosition{-6.1f, 1.25f, -2.0f};
    static constexpr int ConfettiPipeCount = 4;

    static void Build(Platform::Engine& engine, ArenaParts& parts);

private:
    static void BuildCamera(Platform::Engine& engine, ArenaParts& parts);
    static void BuildReferee(Platform::Engine& engine, ArenaParts& parts);
    static void BuildScoreboard(Platform::Engine& engine, ArenaParts& parts);
    static void BuildConfettiPipes(Platform::Engine& engine, ArenaParts& parts);
};

} // namespace Project::Scripts
