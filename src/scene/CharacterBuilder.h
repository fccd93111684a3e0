#pragma once
// One playing character in the layout the game expects:
//   <Name>Side          the root's parent, at the world origin: receives the flying racket
//     <Name>WalkingArea a floor-level box on the volumes layer, bounding both touch constraints
//     <Name>Root        moved by every walk, tween and knock-out jump; a touch constraint
//       <Name>          the character object (the rig, the character component, a touch constraint)
//       <Name>Indicator the hit-zone indicator, with the four court markers
//       MoveDust, and on the player the three tutorial markers
// The character object's first three children are the rig's, so the child path 2, 5, 0, 0, 0, 0, 0
// below it reaches the head bone of the ragdoll.

#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace Platform {
class Engine;
class Object;
} // namespace Platform

namespace Project::Scripts {

struct CharacterParts;
struct Outfit;

struct CharacterDef {
    std::string name;
    Platform::Vec3 start{0.0f};
    Platform::Vec3 startEuler{0.0f};
    float walkMinZ = 0.0f;
    float walkMaxZ = 0.0f;
    std::shared_ptr<const Outfit> outfit; // the look it is built in; null: the rig's plain defaults
    std::string markerMaterials;          // "player" or "opponent": the named marker materials' prefix
    bool tutorialMarkers = false;
};

class CharacterBuilder {
public:
    static constexpr Platform::Vec3 RacketEuler{0.0f, 97.0f, 90.0f}; // its +y out of the fist

    static void Build(Platform::Engine& engine, const CharacterDef& def, CharacterParts& parts);

private:
    static void BuildRacket(Platform::Engine& engine, const CharacterDef& def, CharacterParts& parts);
    static void BuildMarkers(Platform::Engine& engine, const CharacterDef& def, CharacterParts& parts);
    static void BuildTutorialMarkers(Platform::Engine& engine, CharacterParts& parts);
    static void BuildEffects(Platform::Engine& engine, CharacterParts& parts);
};

} // namespace Project::Scripts
