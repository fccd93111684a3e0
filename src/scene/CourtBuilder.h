#pragma once
// The court: the grass around it, the two halves in the shared court materials, the painted lines,
// the floor collider tagged "ground", the four walls (the end walls tagged for the bomb's sideways
// kick) and the volume that keeps the bomb in play. Also sets which physics layers meet.

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct CourtParts;

class CourtBuilder {
public:
    static void Build(Platform::Engine& engine, CourtParts& parts);
    static void SetUpLayers(Platform::Engine& engine);
};

} // namespace Project::Scripts
