#pragma once
// The game scene's own shapes and plain materials, made once per engine and shared by every object
// (and every reload) that draws them: composite meshes built from the procedural primitives, sized so
// that the game's authored scales (a marker tweened to 0.23, a racket at 0.3184173) look right.
// Reached by engine.System<SceneAssets>(). The materials loaded by name live in the MaterialLibrary.

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Engine;
class Material;
class Mesh;
class MeshFactory;
} // namespace Platform

namespace Project::Scripts {

class SceneAssets final : public Platform::EngineSystem {
public:
    static constexpr Platform::SystemOrder Order = Platform::SystemOrder::Assets;

    // The bomb in play skims: it bounces well off everything and slides without friction.
    static constexpr Platform::PhysicMaterial BouncyBall{0.8f, 0.0f, Platform::MaterialCombine::Maximum,
                                                         Platform::MaterialCombine::Minimum};
    // Handed to the bomb that struck a body: it stops dead where it is.
    static constexpr Platform::PhysicMaterial BallGameOver{0.0f, 1.0f, Platform::MaterialCombine::Minimum,
                                                           Platform::MaterialCombine::Maximum};

    explicit SceneAssets(Platform::Engine& engine);

    // Court markers under a character, y up and flat: the front one is the racket zone's wedge, the
    // spot serves the three body markers. Their game scales are 0.23 and 0.11.
    std::shared_ptr<const Platform::Mesh> MarkerFront() const { return MeshNamed("MarkerFront"); }
    std::shared_ptr<const Platform::Mesh> MarkerSpot() const { return MeshNamed("MarkerSpot"); }
    // The colour cues drawn over them: a ring on the racket zone's, a cross on each body marker.
    std::shared_ptr<const Platform::Mesh> CueRing() const { return MeshNamed("CueRing"); }
    std::shared_ptr<const Platform::Mesh> CueCross() const { return MeshNamed("CueCross"); }
    // Tutorial area rings, shown at a scale of 0.215.
    std::shared_ptr<const Platform::Mesh> HitAreaRing() const { return MeshNamed("HitAreaRing"); }
    std::shared_ptr<const Platform::Mesh> ExplodeAreaRing() const { return MeshNamed("ExplodeAreaRing"); }
    // Grip at the origin, pointing along +y; 0.65 m long at the racket's scale.
    std::shared_ptr<const Platform::Mesh> Racket() const { return MeshNamed("Racket"); }
    std::shared_ptr<const Platform::Mesh> RacketStrings() const { return MeshNamed("RacketStrings"); }
    std::shared_ptr<const Platform::Mesh> Bomb() const {
        return MeshNamed("Bomb");
    } // diameter 1, cap and fuse on top
    // A pointing hand, the fingertip at the origin, the finger along +y; about 3 units tall.
    std::shared_ptr<const Platform::Mesh> Hand() const { return MeshNamed("Hand"); }
    std::shared_ptr<const Platform::Mesh> DoubleArrow() const { return MeshNamed("DoubleArrow"); } // along x
    std::shared_ptr<const Platform::Mesh> Arrow() const { return MeshNamed("Arrow"); } // pointing -y
    std::shared_ptr<const Platform::Mesh> Pipe() const {
        return MeshNamed("Pipe");
    } // top at the origin, 1.2 deep
    std::shared_ptr<const Platform::Mesh> UmpireStand() const {
        return MeshNamed("UmpireStand");
    } // platform at 1.2
    // One stand: `rows` tiers of `length` along x, rising toward -z from the origin; slot 0 the
    // tiers, slot 1 the seats.
    std::shared_ptr<const Platform::Mesh> Stand(int rows, float length);

    // Plain materials of the scene (the court halves and markers are named resources instead).
    std::shared_ptr<Platform::Material> grass, courtLine, wall, wallTrim, standTier, standSeat, metal, bomb,
        bombCap, fuse, strings, hand, handRing, hitArea, explodeArea, tutorialText, scoreboard,
        scoreboardFrame, chair, pipe, cueLight, cueDark;

    static constexpr float StandRowDepth = 0.9f;
    static constexpr float StandRowRise = 0.5f;
    static constexpr float StandFirstRowHeight = 0.45f;
    static constexpr float SeatSpacing = 0.85f;

private:
    std::shared_ptr<const Platform::Mesh> MeshNamed(std::string_view name) const;

    std::map<std::string, std::shared_ptr<const Platform::Mesh>, std::less<>> _meshes;
};

} // namespace Project::Scripts
