#pragma once
// The hit-zone indicator under a character: every frame sixteen short rays straight up from fixed
// points around the character's moving root tell it whether the bomb is over its racket wedge, its
// body or a dodge pair. The character's own state turns these reports into single events. The
// reports go through `reactions`, which the scene's wiring binds to the character's operations.

#include "ball/IndicatorReactions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>

namespace Project::Scripts {

class Opponent;
class Player;

class Indicator final : public Platform::Component {
public:
    static constexpr int RayCount = 16;
    using RayPoints = std::array<Platform::Vec3, RayCount>;

    // Which zones a frame's rays found the bomb over.
    struct Zones {
        bool racket = false;
        bool body = false;
        bool dodge = false;
    };

    uint32_t raycastMask = 0;
    static constexpr float ZOffsetPlayer = 1.1f;
    static constexpr float ZOffsetOpponent = -1.1f;
    Player* _player = nullptr;
    Opponent* _opponent = nullptr;
    IndicatorReactions reactions;
    // With colour cues on, the good and bad markers differ by shape as well: a ring on the racket's,
    // a cross on each body marker. Shown or hidden every frame from the setting.
    std::array<Platform::Object*, 4> colourCueMarks{};

    void OnFrame() override;

    // On world axes from `origin`; `zOffset` is ZOffsetPlayer or ZOffsetOpponent and so also picks
    // the character's forward (-z for the player, +z for the opponent).
    static RayPoints ComputeRayPoints(Platform::Vec3 origin, float zOffset);
    // This frame's rays, from the parent's position along this object's up.
    Zones CastRays() const;
    bool ColourCuesShown() const;

private:
    void ShowColourCues(bool shown);
};

} // namespace Project::Scripts
