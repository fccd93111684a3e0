#pragma once
// The stands round the court: a deep stand behind the opponent's end, where the camera sees the crowd,
// and a shallower one along each side. Each stand is one mesh of tiers and benches; its seat slots are
// empty objects on the tiers, facing the court, in the order the crowd fills them. A slot facing +z
// has a y angle of exactly 0 (the crowd then spreads its spectators along x); the side stands' do not.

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

    static void Build(Platform::Engine& engine, ArenaParts& parts);
};

} // namespace Project::Scripts
