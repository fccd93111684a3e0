// The hit-zone rays: their points around a character's root and the zones they report.

#include "ball/Indicator.h"

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/GameLayers.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

#include <array>

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::GameLayers;
using Project::Scripts::Indicator;

// Checks that an Indicator turns something hanging over a character's surroundings into the right
// zone and the right reaction. The table holds the expected zone and offsets of the rays, and
// PointOf turns a row into a world point for either side. Tests compare those points with
// ComputeRayPoints, or hang a probe over one and read CastRays or the reaction counts. The fixture
// starts the game first, because MakeCharacter hands its indicator the scene's own player or
// opponent.
enum class Zone { Racket, Body, Dodge };

// The layout as the game gives it: sideways offset and distance along the character's forward.
struct Ray {
    Zone zone;
    float sideways;
    float forward;
};
// Row order matters. ComputeRayPoints is compared index by index, and later tests pick rows by
// position: 0 is a racket ray, 7 the first body ray, 12 the first dodge ray. A row inserted in
// between shifts those picks.
constexpr std::array<Ray, Indicator::RayCount> Layout{{
    {Zone::Racket, 0.0f, 1.1f},
    {Zone::Racket, -0.2f, 1.1f},
    {Zone::Racket, 0.2f, 1.1f},
    {Zone::Racket, 0.4f, 0.90000004f},
    {Zone::Racket, -0.4f, 0.90000004f},
    {Zone::Racket, 0.6f, 0.70000005f},
    {Zone::Racket, -0.6f, 0.70000005f},
    {Zone::Body, 0.0f, -0.2f},
    {Zone::Body, 0.35f, 0.0f},
    {Zone::Body, -0.35f, 0.0f},
    {Zone::Body, -0.15f, -0.1f},
    {Zone::Body, 0.15f, -0.1f},
    {Zone::Dodge, 1.0f, 0.4f},
    {Zone::Dodge, -1.0f, 0.4f},
    {Zone::Dodge, 1.25f, 0.4f},
    {Zone::Dodge, -1.25f, 0.4f},
}};

// The player faces -z, the opponent +z.
Vec3 PointOf(const Ray& ray, Vec3 origin, bool forPlayer) {
    // Only the distance changes sign, the sideways offset is not mirrored. Row 3 (0.4, 0.9) around
    // (2, 0.3, 5) lands at (2.4, 0.3, 4.1) for the player and at (2.4, 0.3, 5.9) for the opponent.
    const float forward = forPlayer ? -ray.forward : ray.forward;
    return {origin.x + ray.sideways, origin.y, origin.z + forward};
}

class IndicatorTest : public Support::SceneFixture {
protected:
    IndicatorTest() { StartGame(); }

    // A root of its own with an indicator beneath it, as the scene builds them, serving the scene's
    // character of that side: the rays start from this root alone.
    Indicator& MakeCharacter(bool forPlayer, Vec3 at) {
        Object& root = Make(forPlayer ? "Player Root" : "Opponent Root");
        root.SetPosition(at);
        auto& indicator = Make("Indicator", &root).AddComponent<Indicator>();
        indicator.raycastMask = GameLayers::IndicatorRaycastMask;
        // Only the chosen side's pointer is set; the other keeps its default.
        if (forPlayer) {
            indicator._player = game.player;
        } else {
            indicator._opponent = game.opponent;
        }
        return indicator;
    }

    // A small bomb-sized target hanging over a point, found by the rays once a step has seen it.
    Object& Probe(Vec3 below, int layer = GameLayers::Ball) {
        Object& probe = Make("Probe");
        probe.layer = layer;
        probe.SetPosition(below + Vec3(0.0f, 1.0f, 0.0f));
        // The radius has to stay well under the spacing of the rays. The closest two points, (0,
        // -0.2) and (0.15, -0.1), are about 0.18 apart, so a sphere of 0.04 over one does not
        // reach over the other.
        probe.AddComponent<Platform::SphereCollider>(0.04f);
        Frames(2);
        return probe;
    }

    static Zone Only(const Indicator::Zones& zones) {
        // This count gives the return value its meaning: with no flag set the chain below falls
        // through to Dodge, and with several the first one wins. EXPECT does not stop the test, so
        // a value comes back even after a failure.
        EXPECT_EQ(int(zones.racket) + int(zones.body) + int(zones.dodge), 1);
        return zones.racket ? Zone::Racket : zones.body ? Zone::Body : Zone::Dodge;
    }
};

TEST_F(IndicatorTest, RayPointsInTheirOrderOnWorldAxes) {
    const Vec3 origin{2.0f, 0.3f, 5.0f};
    for (bool forPlayer : {true, false}) {
        SCOPED_TRACE(forPlayer ? "player" : "opponent");
        const Indicator::RayPoints points = Indicator::ComputeRayPoints(
            origin, forPlayer ? Indicator::ZOffsetPlayer : Indicator::ZOffsetOpponent);
        for (size_t i = 0; i < Layout.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Vec3 expected = PointOf(Layout[i], origin, forPlayer);
            EXPECT_FLOAT_EQ(points[i].x, expected.x);
            EXPECT_FLOAT_EQ(points[i].y, expected.y);
            EXPECT_FLOAT_EQ(points[i].z, expected.z);
        }
    }
}

TEST_F(IndicatorTest, EachRaySeesTheBombOverItsOwnZone) {
    const Vec3 origin{0.5f, 0.0f, 6.0f};
    for (bool forPlayer : {true, false}) {
        Indicator& indicator = MakeCharacter(forPlayer, origin);
        for (size_t i = 0; i < Layout.size(); ++i) {
            SCOPED_TRACE(std::string(forPlayer ? "player ray " : "opponent ray ") + std::to_string(i + 1));
            Object& probe = Probe(PointOf(Layout[i], origin, forPlayer));
            EXPECT_EQ(Only(indicator.CastRays()), Layout[i].zone);
            // The old probe has to be gone before the next one hangs, or the step from a racket
            // row to a body row would report two zones at once.
            GetScene().Destroy(probe);
            Frames(2);
        }
        // Destroying the root takes the indicator beneath it along, so the opponent's round starts
        // at the same origin without the player's.
        GetScene().Destroy(*indicator.GetObject().GetParent());
        Frames(1);
    }
}

TEST_F(IndicatorTest, NothingOverTheZonesReportsNothing) {
    Indicator& indicator = MakeCharacter(true, {0.0f, 0.0f, 6.0f});
    // Between the racket wedge and the dodge pair, and far ahead.
    Probe({0.0f, 0.0f, 6.0f - 2.0f});
    Probe({0.8f, 0.0f, 6.0f + 0.6f});
    const Indicator::Zones zones = indicator.CastRays();
    EXPECT_FALSE(zones.racket || zones.body || zones.dodge);
}

TEST_F(IndicatorTest, LayersOutsideTheMaskAreNotSeen) {
    const Vec3 origin{0.0f, 0.0f, 6.0f};
    Indicator& indicator = MakeCharacter(true, origin);
    // Both points belong to rays that do report a target on the Ball layer, so only the layer can
    // explain the empty result.
    Probe(PointOf(Layout[0], origin, true), GameLayers::Ragdoll);
    Probe(PointOf(Layout[7], origin, true), GameLayers::Default);
    const Indicator::Zones zones = indicator.CastRays();
    EXPECT_FALSE(zones.racket || zones.body || zones.dodge);
}

TEST_F(IndicatorTest, ZonesFollowTheRootsPositionNotItsTurnNorTheIndicatorsOffset) {
    const Vec3 origin{-1.0f, 0.2f, 1.0f};
    Indicator& indicator = MakeCharacter(false, origin);
    Object& root = *indicator.GetObject().GetParent();
    // If the rays started from the indicator, this shift would carry them off the probe: the
    // nearest, row 6, would pass at (0.1, 1.2) from the root while the probe hangs at (0, 1.1).
    indicator.GetObject().SetLocalPosition({0.7f, 0.0f, 0.5f});
    Probe(PointOf(Layout[0], origin, false));
    for (float turn : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        root.SetEulerAngles({0.0f, turn, 0.0f});
        EXPECT_EQ(Only(indicator.CastRays()), Zone::Racket);
    }
    // The probe stays behind. The widest ray reaches 1.25 sideways, so a root moved by 3 leaves it
    // out of reach. No frame runs before the cast, which must therefore read the root's present
    // position.
    root.SetPosition(origin + Vec3(3.0f, 0.0f, 0.0f));
    const Indicator::Zones moved = indicator.CastRays();
    EXPECT_FALSE(moved.racket || moved.body || moved.dodge);
}

// Counts each reaction's calls, as a wired character would take them.
struct ReactionCounts {
    int hitBall = 0;
    int struck = 0;
    int dodged = 0;

    // The counter is a template argument, so each instance is a plain function whose one argument
    // is the pointer to the counts.
    template <int ReactionCounts::*Count>
    static void Add(void* counts) {
        ++(static_cast<ReactionCounts*>(counts)->*Count);
    }
    // The callbacks keep the address of this object, so it must outlive the indicator that calls
    // them.
    Project::Scripts::IndicatorReactions Reactions() {
        using Platform::Callback;
        return {Callback::Function(this, &Add<&ReactionCounts::hitBall>),
                Callback::Function(this, &Add<&ReactionCounts::struck>),
                Callback::Function(this, &Add<&ReactionCounts::dodged>)};
    }
};

TEST_F(IndicatorTest, EachZoneReportsThroughItsOwnReactionEveryFrame) {
    const Vec3 origin{0.0f, 0.0f, 6.0f};
    const struct {
        size_t ray;
        ReactionCounts expected;
    } cases[] = {{0, {3, 0, 0}}, {7, {0, 3, 0}}, {12, {0, 0, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ray + 1);
        Indicator& indicator = MakeCharacter(true, origin);
        ReactionCounts counts;
        indicator.reactions = counts.Reactions();
        Object& probe = Probe(PointOf(Layout[c.ray], origin, true));
        // Probe has already run two frames, in which reactions may have fired. Clearing in place
        // keeps the address the callbacks hold, and the three frames that follow must give exactly
        // three calls.
        counts = {};
        Frames(3);
        EXPECT_EQ(counts.hitBall, c.expected.hitBall);
        EXPECT_EQ(counts.struck, c.expected.struck);
        EXPECT_EQ(counts.dodged, c.expected.dodged);
        GetScene().Destroy(probe);
        GetScene().Destroy(*indicator.GetObject().GetParent());
        Frames(1);
    }
}

} // namespace
