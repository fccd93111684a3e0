#pragma once
// The stands round the court: a deep stand behind the opponent's end, where the camera sees the crowd,
// and a shallower one along each side. Each stand is one mesh of tiers and benches; its seat slots are
// empty objects on the tiers, facing the court, in the order the crowd fills them. A slot facing +z
// has a y angle of exactly 0 (the crowd then spreads its spectators along x); the side stands' do not.

#include "assets/SceneAssets.h"

#include <array>

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct ArenaParts;

class StandsBuilder {
public:
    static constexpr int FarRows = 4;
    static constexpr float FarLength = 15.6f;
    static constexpr int SideRows = 2;
    static constexpr float SideLength = 11.2f;

    // Seats in one row of a stand this long: half a metre clear at each end.
    static constexpr int SeatsPerRow(float length) {
        return static_cast<int>((length - 1.0f) / SceneAssets::SeatSpacing) + 1;
    }
    // Every seat slot the stands hold.
    static constexpr int SeatCount() {
        return FarRows * SeatsPerRow(FarLength) + 2 * SideRows * SeatsPerRow(SideLength);
    }

    // What the crowd is dressed from, by material name; the shirts are the courts' colours.
    static constexpr std::array<const char*, 5> Pants = {"PantsNavy", "PantsWhite", "PantsBlack",
                                                         "PantsKhaki", "PantsRed"};
    static constexpr std::array<const char*, 4> SkinTones = {"SkinLight", "SkinTan", "SkinBrown", "SkinDark"};
    static constexpr std::array<const char*, 3> Shoes = {"ShoesWhite", "ShoesBlack", "ShoesRed"};
    static constexpr std::array<const char*, 6> Hats = {"HatRed",   "HatBlue",  "HatGreen",
                                                        "HatWhite", "HatBlack", "HatYellow"};
    static constexpr float KidSize = 0.7f; // a child spectator's scale

    static void Build(Platform::Engine& engine, ArenaParts& parts);
};

} // namespace Project::Scripts
