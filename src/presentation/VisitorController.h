#pragma once
// The crowd manager: fills the stands at the start of every level, dresses each spectator at random
// in the court colour of the side it supports, and makes one side's supporters cheer or despair.
// Spectators come from the "Generic" pool and all go back at the next level's set-up.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class Material;
class Object;
} // namespace Platform

namespace Project::Scripts {

class VisitorController final : public Platform::Component {
public:
    // Animator parameters, hashed once for the class.
    static constexpr uint32_t TypeHash = Platform::Animator::Hash("Type");
    static constexpr uint32_t CheerHash = Platform::Animator::Hash("Cheer");
    static constexpr uint32_t CheeringTypeHash = Platform::Animator::Hash("CheeringType");
    static constexpr uint32_t SadTypeHash = Platform::Animator::Hash("SadType");
    static constexpr uint32_t SadHash = Platform::Animator::Hash("Sad");

    static constexpr int IdleTypes = 5;        // Type 0 to 4
    static constexpr float SeatJitter = 0.25f; // metres along the row, either way
    static constexpr int KidOdds = 5;          // one spectator in five is a child
    static constexpr int HatOdds = 3;          // one in three wears its hat

    // Authored with the scene.
    std::vector<Platform::Object*> slots; // seat positions and facings, in fill order
    float kidSize = 1.0f;                 // scale factor of a child spectator
    std::vector<std::shared_ptr<Platform::Material>> pants;
    std::vector<std::shared_ptr<Platform::Material>> skinTones;
    std::vector<std::shared_ptr<Platform::Material>> shoes;
    std::vector<std::shared_ptr<Platform::Material>> hats;

    // Loaded at creation from "CourtPlayerMat" and "CourtOpponentMat".
    std::shared_ptr<Platform::Material> courtPlayerMat;
    std::shared_ptr<Platform::Material> courtOpponentMat;

    void OnCreate() override;

    // Empties the stands, then seats a crowd as large as the level's place in its group of five
    // (`index` 1 to 5; any other index leaves the stands empty).
    void SpawnVisitors(int levelIndex);
    // Forgets both sides' supporters and returns every object taken from the "Generic" pool,
    // the ball and the tutorial prompts included.
    void CleanUpVisitors();
    // Plays the cheer sound and makes the supporters of one side cheer.
    void Cheer(bool forPlayer);
    // Makes the supporters of one side react in disbelief; no sound.
    void Disbelief(bool forPlayer);

    // The percentage of seats filled, drawn for a level's index; 0 outside 1 to 5.
    int DrawAttendance(int levelIndex);
    // The range DrawAttendance draws from, both ends included: {0, 0} outside 1 to 5.
    static std::array<int, 2> AttendanceRange(int levelIndex);
    // The index of the last SpawnVisitors, 0 before the first.
    int LevelIndex() const { return _levelIndex; }
    // Seats and dresses spectators slot by slot, each seat taken with this percentage's chance:
    // 0 leaves every seat empty, 100 fills them all. The second half of SpawnVisitors.
    void FillSeats(int attendance);

    const std::vector<Platform::Animator*>& PlayerSupporters() const { return _playerSupporters; }
    const std::vector<Platform::Animator*>& OpponentSupporters() const { return _opponentSupporters; }

private:
    void Seat(const Platform::Object& slot);
    void Animate(const std::vector<Platform::Animator*>& supporters, uint32_t typeHash, uint32_t triggerHash);

    std::vector<Platform::Animator*> _playerSupporters;
    std::vector<Platform::Animator*> _opponentSupporters;
    int _levelIndex = 0;
};

} // namespace Project::Scripts
