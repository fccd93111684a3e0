#pragma once
// The names of the scene's object pools, for the game code that spawns from them or counts them;
// scene/PoolItems builds the pools and their items.

namespace Project::Scripts {

class PoolNames {
public:
    static constexpr const char* Generic = "Generic";
    static constexpr const char* Particles = "Particles";
    static constexpr const char* Debris = "Debris";
};

} // namespace Project::Scripts
