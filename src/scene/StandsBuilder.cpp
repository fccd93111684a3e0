/*
 * Places three stands round the court and records where spectators can go. Build works out each
 * stand's origin from the court's measures and calls Stand, which makes one object with the stand
 * mesh and hangs empty seat slots under it. The slots are appended to the parts' seatSlots, so the
 * order of the calls decides the order of the seats.
 */
#include "scene/StandsBuilder.h"

#include "assets/SceneAssets.h"
#include "content/CourtLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/MeshRenderer.h"
#include "scene/GameSceneParts.h"

#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

// A stand at `origin`, turned by `yaw`; its rows rise away from the court, its slots face it.
void Stand(Platform::Engine& engine, ArenaParts& parts, Object& parent, const char* name, Vec3 origin,
           float yaw, int rows, float length) {
    auto& assets = engine.System<SceneAssets>();
    Object& stand = engine.GetScene().CreateObject(name, &parent);
    stand.SetLocalPosition(origin);
    stand.SetLocalEulerAngles({0.0f, yaw, 0.0f});
    auto& renderer = stand.AddComponent<Platform::MeshRenderer>();
    renderer.mesh = assets.Stand(rows, length);
    renderer.SetSharedMaterials({assets.standTier, assets.standSeat});

    const int perRow = StandsBuilder::SeatsPerRow(length);
    // Centres the row on the stand's origin: with 5 seats the first sits at -2 spacings and the
    // last at +2.
    const float firstX = -0.5f * SceneAssets::SeatSpacing * static_cast<float>(perRow - 1);
    for (int row = 0; row < rows; ++row) {
        float y = SceneAssets::StandFirstRowHeight + SceneAssets::StandRowRise * static_cast<float>(row);
        // In front of the bench, where a spectator stands.
        float z = -SceneAssets::StandRowDepth * (static_cast<float>(row) + 0.5f) + 0.12f;
        for (int seat = 0; seat < perRow; ++seat) {
            // The number runs on from the slots already recorded, so names don't restart at each
            // row or stand.
            std::string slotName = "Seat" + std::to_string(parts.seatSlots.size() + 1);
            Object& slot = engine.GetScene().CreateObject(slotName, &stand);
            slot.SetLocalPosition({firstX + SceneAssets::SeatSpacing * static_cast<float>(seat), y, z});
            parts.seatSlots.push_back(&slot);
        }
    }
}

} // namespace

// The far stand goes first, so its seats, front row to back, lead the list.
void StandsBuilder::Build(Platform::Engine& engine, ArenaParts& parts) {
    using L = CourtLayout;
    Object& stands = engine.GetScene().CreateObject("Stands");
    const float gap = 0.7f; // between a wall's outer face and the first tier
    const float farZ = L::FarEndZ - L::WallThickness - gap;
    Stand(engine, parts, stands, "FarStand", {0.0f, 0.0f, farZ}, 0.0f, FarRows, FarLength);
    const float sideX = L::HalfWidth + L::WallThickness + gap;
    // Half the side length, 5.6, plus 0.4 puts the side stands' far ends 0.4 in front of the far
    // stand's origin, clear of its rows, which run back from there.
    const float sideZ = farZ + SideLength * 0.5f + 0.4f;
    Stand(engine, parts, stands, "LeftStand", {-sideX, 0.0f, sideZ}, 90.0f, SideRows, SideLength);
    Stand(engine, parts, stands, "RightStand", {sideX, 0.0f, sideZ}, 270.0f, SideRows, SideLength);
}

} // namespace Project::Scripts
