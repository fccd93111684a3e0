#pragma once
// The debris of a knock-out, the Debris pool's items (see PooledDebris): the broken racket that
// takes the racket's place when it shatters and the broken floor patch a character leaves where it
// takes off and lands. Each is a root object with its pieces as direct children, every piece a
// small rigid body on the debris layer with a random push. Also puts the racket and the spine's
// landing relay on a character and hands the character its racket and its broken-floor item.

#include <memory>

namespace Platform {
class Material;
class Object;
class Scene;
} // namespace Platform

namespace Project::Scripts {

class Opponent;
class Player;
struct CharacterParts;

class DebrisBuilder {
public:
    static constexpr int FloorTileRows = 3; // a square patch of rows x rows tiles
    static constexpr float FloorTileSize = 0.42f;
    static constexpr float FloorTileThickness = 0.06f;
    static constexpr float FloorTileMass = 3.0f;
    // Heavy for its size so that its push (up to 560 N over a 0.02 s step) scatters it at no more
    // than about 3 m/s on each axis.
    static constexpr float RacketPieceMass = 4.0f;

    // Under parent, at its origin. The tiles lie tilted around the root, which the characters place
    // 0.1 above the floor, and drop the last few centimetres onto it.
    static Platform::Object& BuildBrokenFloor(Platform::Scene& scene, Platform::Object& parent);
    // Under parent, at its origin, in the racket's own frame (grip at the origin, head along +y);
    // the frame pieces wear frameMat.
    static Platform::Object& BuildBrokenRacket(Platform::Scene& scene, Platform::Object& parent,
                                               std::shared_ptr<Platform::Material> frameMat);
    // The pool's broken racket, in the default racket colour until a racket that shatters dresses
    // it in its own.
    static Platform::Object& BuildPlainBrokenRacket(Platform::Scene& scene, Platform::Object& parent);

    static void Wire(CharacterParts& parts, Player& player);
    static void Wire(CharacterParts& parts, Opponent& opponent);
};

} // namespace Project::Scripts
