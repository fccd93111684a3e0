// The debris of a knock-out: broken rackets and broken floors as the scene builds them, their pieces'
// push, their shrinking and their removal at 1.5 s and 1.8 s.

#include "assets/NamedMaterials.h"
#include "ball/BrokenFloor.h"
#include "ball/BrokenRacket.h"
#include "ball/RandomForce.h"
#include "content/GameLayers.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scene/DebrisBuilder.h"
#include "scene/PoolItems.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::BrokenFloor;
using Project::Scripts::DebrisBuilder;
using Project::Scripts::GameLayers;
using Project::Scripts::PoolItems;
using Project::Scripts::RandomForce;

// The builders are public because the functions in the Kinds table call them from outside the
// class. Everything they make hangs under one side object, as it would under a character's group
// in the game.
class Debris : public Support::EngineFixture {
public:
    Debris() {
        auto& library = engine.System<Platform::MaterialLibrary>();
        Project::Scripts::NamedMaterials::Register(library);
        // The box is 1 thick and centred at y = -0.5, so its top face lies exactly at y = 0 and
        // heights in the tests read as heights above the floor.
        Object& floor = Make("Floor");
        floor.tag = "ground";
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Platform::BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
        side = &Make("Side");
    }

    // As a character and a racket make them: built under the side, then placed.
    Object& BrokenRacketAt(Vec3 position) {
        Object& made = DebrisBuilder::BuildBrokenRacket(GetScene(), *side, Racket());
        made.SetPosition(position);
        made.SetEulerAngles({90.0f, 30.0f, 0.0f}); // lying on the floor
        return made;
    }
    // Places the patch before calling Spawned, so that it is already in position when it receives
    // its material.
    Object& BrokenFloorAt(Vec3 position, std::shared_ptr<Platform::Material> material) {
        Object& made = DebrisBuilder::BuildBrokenFloor(GetScene(), *side);
        made.SetPosition(position);
        made.GetComponent<BrokenFloor>()->Spawned(std::move(material));
        return made;
    }
    // Loads by name, which relies on the constructor having registered the named materials first.
    std::shared_ptr<Platform::Material> Racket() {
        return engine.System<Platform::MaterialLibrary>().Load("RacketRed");
    }

protected:
    Object* side = nullptr;
};

// One sort of debris with what the tests expect of it: its life in seconds, the floorPart flag its
// pieces must carry, and a function that makes a fresh one.
struct Kind {
    const char* name;
    float lifeTime;
    bool floorPart;
    std::function<Object&(Debris&)> make;
};

// The order matters, because the shrinking test picks entries by index: 0 is the racket and 1 the
// floor. Both are made at x = 1, z = 2, the point from which the settling test measures scatter.
const Kind Kinds[] = {
    {"broken racket", 1.5f, false,
     [](Debris& test) -> Object& {
         return test.BrokenRacketAt({1.0f, 0.05f, 2.0f});
     }},
    {"broken floor", 1.8f, true,
     [](Debris& test) -> Object& {
         return test.BrokenFloorAt({1.0f, 0.1f, 2.0f},
                                   std::make_shared<Platform::Material>("Court", Platform::Vec4(1.0f)));
     }},
};

TEST_F(Debris, PiecesAreDirectChildrenPushedBodiesOnTheDebrisLayer) {
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        Object& made = kind.make(*this);
        ASSERT_GT(made.ChildCount(), 1u);
        for (Object* piece : made.Children()) {
            SCOPED_TRACE(piece->name);
            EXPECT_EQ(piece->layer, GameLayers::Debris);
            // With no grandchildren, a loop over the direct children reaches every piece, which
            // the other tests here depend on.
            EXPECT_EQ(piece->ChildCount(), 0u);
            auto* body = piece->GetComponent<Platform::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_GT(body->GetMass(), 0.0f);
            EXPECT_FALSE(body->IsKinematic());
            EXPECT_NE(piece->GetComponent<Platform::BoxCollider>(), nullptr);
            auto* renderer = piece->GetComponent<Platform::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_NE(renderer->mesh, nullptr);
            auto* force = piece->GetComponent<RandomForce>();
            ASSERT_NE(force, nullptr);
            EXPECT_EQ(force->floorPart, kind.floorPart);
        }
    }
}

TEST_F(Debris, IsGoneAtItsLifeTimeAndLeavesNothingBehind) {
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        Frames(1);
        const size_t before = GetScene().ObjectCount();
        Object& made = kind.make(*this);
        // A ref can still be asked about after its object is destroyed, which the plain reference
        // could not.
        const Platform::ObjectRef ref = made.GetRef();
        EXPECT_GT(GetScene().ObjectCount(), before);
        // Brackets the end of life within a tenth of a second: a racket is checked alive at 1.45 s
        // and gone at 1.55 s, a floor at 1.75 s and 1.85 s.
        Seconds(kind.lifeTime - 0.05);
        ASSERT_TRUE(GetScene().IsAlive(ref)) << "still there just before";
        Seconds(0.1);
        EXPECT_FALSE(GetScene().IsAlive(ref));
        EXPECT_EQ(GetScene().ObjectCount(), before);
    }
}

// Racket pieces rest at least 1.0 s and floor tiles 1.5 s at full size; all have shrunk by the end.
TEST_F(Debris, PiecesShrinkAwayInTheLastMomentsOfTheirLife) {
    // kind is an index into Kinds, and both times count in seconds from the making.
    struct Case {
        int kind;
        double untouchedUntil;
        double shrinkingAt;
    };
    // For the racket, the pieces are checked at 0.95 s, then after 0.5 s more at 1.45 s, shortly
    // before they go at 1.5 s.
    for (const Case& c : {Case{0, 0.95, 1.45}, Case{1, 1.45, 1.75}}) {
        const Kind& kind = Kinds[c.kind];
        SCOPED_TRACE(kind.name);
        Object& made = kind.make(*this);
        Seconds(c.untouchedUntil);
        for (Object* piece : made.Children()) {
            // The tolerance is zero: before its time, a piece may not have shrunk at all.
            Support::ExpectNear(piece->GetLocalScale(), Vec3(1.0f), 0.0f);
        }
        Seconds(c.shrinkingAt - c.untouchedUntil);
        for (Object* piece : made.Children()) {
            EXPECT_LT(piece->GetLocalScale().x, 0.999f) << piece->name;
            EXPECT_FLOAT_EQ(piece->GetLocalScale().x, piece->GetLocalScale().y) << "uniformly";
        }
        // Runs past the end of life, to 1.65 s for the racket and 1.95 s for the floor, so that
        // the next kind starts with a clear floor.
        Seconds(0.2);
    }
}

TEST_F(Debris, FloorTilesTakeTheMaterialGivenToSpawned) {
    auto playerHalf = engine.System<Platform::MaterialLibrary>().Load("CourtPlayerMat");
    auto opponentHalf = engine.System<Platform::MaterialLibrary>().Load("CourtOpponentMat");
    // No time passes between the two, so the first patch is still there when the second is
    // coloured; each must keep to its own material.
    for (const auto& material : {opponentHalf, playerHalf}) {
        SCOPED_TRACE(material->name);
        Object& made = BrokenFloorAt({0.0f, 0.1f, 0.0f}, material);
        const auto& tiles = made.GetComponent<BrokenFloor>()->myTiles;
        // Equal counts show that no tile was left out of myTiles, since a forgotten one would keep
        // its old look unnoticed by the loop below.
        ASSERT_EQ(tiles.size(), made.ChildCount()) << "every tile is coloured";
        for (Platform::MeshRenderer* tile : tiles) {
            EXPECT_EQ(tile->GetObject().GetParent(), &made);
            EXPECT_EQ(tile->SharedMaterial(0), material);
        }
    }
}

// Near the floor, the patch settles there and the racket's pieces scatter over it; none falls
// through or flies off.
TEST_F(Debris, SettlesOnTheFloorNearWhereItWasMade) {
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        Object& made = kind.make(*this);
        // Early enough that neither kind has begun to shrink.
        Seconds(0.9);
        for (Object* piece : made.Children()) {
            const Vec3 at = piece->GetPosition();
            // The floor's top is at 0, so this allows a piece's centre to sink slightly but not to
            // fall through.
            EXPECT_GT(at.y, -0.02f) << piece->name;
            EXPECT_LT(at.y, 2.0f) << piece->name;
            // Horizontal distance only, from the point where both kinds are made.
            EXPECT_LT(glm::length(Platform::Vec2(at.x - 1.0f, at.z - 2.0f)), 4.0f) << piece->name;
        }
        // At 1.9 s in total even the longer-lived floor has gone, so the next kind does not land
        // among its pieces.
        Seconds(1.0);
    }
}

// The pool's debris, as the game takes it out: a second use plays as the first did.
class DebrisReuse : public Debris {
protected:
    // Runs after the base constructor, so the materials are registered before the pool builds
    // anything. Each item starts with a single instance, which is what lets the test demand that
    // the second use get the same object back.
    DebrisReuse() {
        Platform::ObjectPool& pool = engine.Pools().CreatePool(PoolItems::Debris);
        pool.AddItem("BrokenFloor", &DebrisBuilder::BuildBrokenFloor, 1);
        pool.AddItem("BrokenRacket", &DebrisBuilder::BuildPlainBrokenRacket, 1);
    }
    Platform::ObjectPool& Pool() { return engine.Pools().Get(PoolItems::Debris); }

    // At the same phase of the fixed steps each time, so that two uses can be compared step by step.
    Object& Take(const char* item, const std::shared_ptr<Platform::Material>& material) {
        engine.time.fixedAccumulator = 0.0;
        Object* made = Pool().Spawn(item, *side);
        EXPECT_NE(made, nullptr);
        made->SetPosition({1.0f, 0.1f, 2.0f});
        made->SetRotation(Platform::QuatIdentity());
        // Debris without a BrokenFloor is taken to be a racket, so another sort of item in this
        // pool would need a branch of its own. Either way the material is given on each use and
        // not at building.
        if (auto* floor = made->GetComponent<BrokenFloor>()) {
            floor->Spawned(material);
        } else {
            made->GetComponent<Project::Scripts::BrokenRacket>()->SetFrameMaterial(material);
        }
        return *made;
    }

    // Three parallel lists with one entry per piece in child order, so the same index means the
    // same piece in both uses.
    struct Moment {
        std::vector<Vec3> positions;
        std::vector<Vec3> scales;
        std::vector<float> forces;
    };
    // Copies the values out, because the pieces themselves go back to the pool and are changed by
    // the next use.
    static Moment Look(const Object& made) {
        Moment moment;
        for (const Object* piece : made.Children()) {
            moment.positions.push_back(piece->GetPosition());
            moment.scales.push_back(piece->GetLocalScale());
            moment.forces.push_back(piece->GetComponent<RandomForce>()->GetForce());
        }
        return moment;
    }
};

TEST_F(DebrisReuse, ASecondUseLooksMovesAndGoesAsTheFirst) {
    struct Case {
        const char* item;
        float lifeTime;
    };
    // Two different materials, so that a second use still wearing the first one's look would be
    // caught.
    auto first = std::make_shared<Platform::Material>("First", Platform::Vec4(1.0f));
    auto second = std::make_shared<Platform::Material>("Second", Platform::Vec4(0.5f));
    for (const Case& c : {Case{"BrokenFloor", BrokenFloor::LifeTime}, Case{"BrokenRacket", 1.5f}}) {
        SCOPED_TRACE(c.item);
        const size_t objects = GetScene().ObjectCount();
        // Indexed by use and then by moment: 0 is half a second in, 1 is at rest just before the
        // shrinking.
        Moment moments[2][2];
        std::vector<Vec3> shrunk[2];
        Object* uses[2] = {nullptr, nullptr};
        for (int use = 0; use < 2; ++use) {
            SCOPED_TRACE(use == 0 ? "first use" : "second use");
            // The same seed for both uses makes the random draws repeat, so the pushes and the
            // paths that follow can be compared at all.
            engine.random.Seed(4242);
            Object& made = Take(c.item, use == 0 ? first : second);
            uses[use] = &made;
            // On the second use these pieces have already been pushed, shrunk and taken out of the
            // world, so full scale, zero velocity and a body back in the world show that the
            // pool's reuse resets them.
            for (Object* piece : made.Children()) {
                Support::ExpectNear(piece->GetLocalScale(), Vec3(1.0f), 0.0f);
                auto* body = piece->GetComponent<Platform::RigidBody>();
                EXPECT_TRUE(body->IsInWorld());
                Support::ExpectNear(body->GetVelocity(), Vec3(0.0f), 0.0f);
            }
            const auto* renderer = made.GetChild(0)->GetComponent<Platform::MeshRenderer>();
            EXPECT_EQ(renderer->SharedMaterial(0), use == 0 ? first : second);
            Seconds(0.5);
            moments[use][0] = Look(made);
            // For the racket this waits 0.45 s and looks at 0.95 s; the next half second reaches
            // 1.45 s, during the shrinking, and the final 0.1 s passes the end at 1.5 s.
            Seconds(c.lifeTime - 1.05); // at rest, before the shrinking
            moments[use][1] = Look(made);
            Seconds(0.5);
            shrunk[use] = Look(made).scales;
            ASSERT_TRUE(Pool().IsSpawned(made)) << "still out just before its life ends";
            Seconds(0.1);
            EXPECT_FALSE(Pool().IsSpawned(made));
            EXPECT_EQ(made.GetParent(), &Pool().Root());
            // A pooled piece must leave the physics world, or it would go on taking part in
            // collisions while unused.
            EXPECT_EQ(made.GetChild(0)->GetComponent<Platform::RigidBody>()->IsInWorld(), false);
        }
        EXPECT_EQ(uses[1], uses[0]) << "the same instance again";
        // Scales must match exactly, while the positions below are allowed a thousandth of a unit.
        EXPECT_EQ(shrunk[1], shrunk[0]) << "the same shrinking";
        for (int at = 0; at < 2; ++at) {
            SCOPED_TRACE(at);
            const Moment& was = moments[0][at];
            const Moment& is = moments[1][at];
            ASSERT_EQ(is.positions.size(), was.positions.size());
            for (size_t piece = 0; piece < was.positions.size(); ++piece) {
                Support::ExpectNear(is.positions[piece], was.positions[piece], 1e-3f);
                EXPECT_FLOAT_EQ(is.forces[piece], was.forces[piece]) << "the same push";
            }
        }
        EXPECT_EQ(GetScene().ObjectCount(), objects) << "nothing built or destroyed";
    }
    // Four uses in all were served by two instances, one for each item.
    EXPECT_EQ(Pool().InstanceCount(), 2u);
}

// There is no floor here and gravity is off, so the push alone accounts for a piece's velocity.
class Push : public Support::EngineFixture {
protected:
    struct Pushed {
        RandomForce* force;
        Platform::RigidBody* body;
    };
    // Each apart from the last, so no two touch.
    Pushed Piece(bool floorPart) {
        Object& piece = Make("Piece");
        piece.SetPosition({_nextX, 0.0f, 0.0f});
        _nextX += 2.0f;
        Platform::RigidBodyDef def;
        def.mass = 2.0f;
        def.useGravity = false;
        piece.AddComponent<Platform::BoxCollider>(Vec3(0.1f));
        auto& body = piece.AddComponent<Platform::RigidBody>(def);
        auto& force = piece.AddComponent<RandomForce>();
        // Set after the component is added but before any frame runs, since the push on the first
        // frame depends on it.
        force.floorPart = floorPart;
        return {&force, &body};
    }

private:
    float _nextX = 0.0f;
};

// One push on the first frame, of 400 scaled by [0.7, 1.4], over one fixed step: a tile along
// (-0.1, -0.1, -0.1), a racket piece along three draws from [-1, 1], x first.
TEST_F(Push, ScalesItsForceOnceAndPushesOverOneStep) {
    for (bool floorPart : {true, false}) {
        SCOPED_TRACE(floorPart ? "floor tile" : "racket piece");
        // A copy of the generator foretells the component's draws without using up any of the
        // engine's. It is taken before the frames run, and afresh for each piece; the first piece
        // has made its draws by the time the second is built.
        Platform::Random draws = engine.random;
        Pushed pushed = Piece(floorPart);
        EXPECT_FLOAT_EQ(pushed.force->GetForce(), 400.0f);
        Frames(3);
        const float force = pushed.force->GetForce();
        // The bounds are 400 * 0.7 = 280 and 400 * 1.4 = 560.
        EXPECT_GE(force, 280.0f);
        EXPECT_LE(force, 560.0f);
        // The draws must be taken in the component's own order: the scale first, then x, y and z,
        // and those three only for a racket piece.
        EXPECT_FLOAT_EQ(force, 400.0f * draws.Range(0.7f, 1.4f));
        Vec3 direction{-0.1f};
        if (!floorPart) {
            direction.x = draws.Range(-1.0f, 1.0f);
            direction.y = draws.Range(-1.0f, 1.0f);
            direction.z = draws.Range(-1.0f, 1.0f);
        }
        const float step = engine.time.fixedDeltaTime;
        // Velocity is force over mass times one step. A tile with a force of 400 gets -0.1 * 400 /
        // 2 = -20 on each axis, which over a step of 0.02 s would be -0.4.
        Support::ExpectNear(pushed.body->GetVelocity(), direction * force / 2.0f * step, 1e-3f);
        // More steps pass with neither force nor velocity changing, so the push is not repeated.
        Frames(3);
        EXPECT_FLOAT_EQ(pushed.force->GetForce(), force) << "scaled once";
        Support::ExpectNear(pushed.body->GetVelocity(), direction * force / 2.0f * step, 1e-3f);
    }
}

} // namespace
