#pragma once
// One coin of a level-over reward: pops where the reward display scattered it, waits its turn, flies
// into the coin counter and counts itself there, then goes back to the "Particles" pool.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace Platform {
class RectTransform;
} // namespace Platform

namespace Project::Scripts {

class RewardCoin final : public Platform::Component {
public:
    static constexpr Platform::Vec2 Destination{-87.0f, 0.0f}; // anchored, inside the counter
    static constexpr float FlightTime = 0.4f;                  // seconds of the flight itself
    static constexpr float MoveDelay = 0.22f;                  // seconds from the pop to the flight
    // The most coins of one reward in the air; a larger reward pays the rest at once.
    static constexpr int32_t MaxFlying = 250;

    void OnCreate() override;

    // Starts the coin towards newParent, moveDelay seconds later than a coin without delay.
    void Reward(Platform::RectTransform& newParent, float moveDelay);

private:
    void MoveToHud();
    void AddMoney();

    Platform::RectTransform* _myRectangle = nullptr; // its own rectangle
};

} // namespace Project::Scripts
