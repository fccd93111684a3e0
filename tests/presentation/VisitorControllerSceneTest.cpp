// The crowd in the game scene: the manager wired to the stands, the pool holding a spectator for
// every seat, and each level's set-up filling the stands as its record says.

#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/Visitor.h"
#include "presentation/VisitorController.h"
#include "scene/GameSceneFixture.h"
#include "scene/GameSceneParts.h"
#include "scene/PoolItems.h"
#include "scene/StandsBuilder.h"

#include <string>
#include <vector>

using namespace Project::Scripts;
using Platform::Object;

namespace {

// Checks the spectators of a fully built game scene, with the crowd manager and the game
// controller that the build itself put there. The constructor builds the scene and keeps a pointer
// to both. The helpers find spectators by walking the object tree, because the count must hold
// whether they sit in the stands or wait in the pool. The tests then go from the wiring, through a
// full house seated by a direct call, to the set-ups that the game controller runs level after
// level.
class CrowdScene : public ContentTest::GameSceneFixture {
protected:
    CrowdScene() {
        BuildScene();
        crowd = parts.arena.crowd->GetComponent<VisitorController>();
        controller = parts.gameController->GetComponent<GameController>();
    }

    // Every spectator the pool holds, seated or not.
    std::vector<Visitor*> Spectators() {
        std::vector<Visitor*> all;
        // Looks at direct children only and passes over those without a Visitor, since the same
        // pool can hold other kinds of objects.
        auto collect = [&all](const Object& under) {
            for (size_t i = 0; i < under.ChildCount(); ++i) {
                if (auto* visitor = under.GetChild(i)->GetComponent<Visitor>()) {
                    all.push_back(visitor);
                }
            }
        };
        // A seated spectator hangs under the manager's object and a waiting one under the pool's
        // root. Searching both keeps the total unchanged when spectators move between them.
        collect(engine.Pools().Get(PoolItems::Generic).Root());
        collect(crowd->GetObject());
        return all;
    }
    size_t SeatedCount() {
        size_t seated = 0;
        for (const Visitor* visitor : Spectators()) {
            // The object's own active flag decides, so a spectator that is present but switched
            // off does not count as seated.
            seated += visitor->GetObject().IsActiveSelf() ? 1 : 0;
        }
        return seated;
    }
    // The share of seats the current level's set-up filled lies in its attendance range, with room
    // for the chance of each seat.
    void ExpectStandsFilledForTheCurrentLevel() {
        const int index = controller->CurrentLevel().index;
        struct Range {
            float min, max;
        };
        const Range ranges[] = {
            {0.40f, 0.50f}, {0.50f, 0.55f}, {0.55f, 0.65f}, {0.65f, 0.80f}, {0.80f, 1.0f}};
        // Indices 1 to 5 map to entries 0 to 4, so index 3 reads 0.55 to 0.65. An index outside
        // gets a zero range, and the bounds test keeps it from reading past the array.
        const Range range = index >= 1 && index <= 5 ? ranges[index - 1] : Range{0.0f, 0.0f};
        const float share =
            static_cast<float>(SeatedCount()) / static_cast<float>(parts.arena.seatSlots.size());
        // Index 3 thus passes with a share from 0.40 to 0.80. A zero range gets no slack, so there
        // a single spectator is enough to fail.
        const float slack = range.max > 0.0f ? 0.15f : 0.0f;
        EXPECT_GE(share, range.min - slack) << "level index " << index;
        EXPECT_LE(share, range.max + slack) << "level index " << index;
        EXPECT_EQ(crowd->PlayerSupporters().size() + crowd->OpponentSupporters().size(), SeatedCount());
    }

    VisitorController* crowd = nullptr;
    GameController* controller = nullptr;
};

TEST_F(CrowdScene, TheManagerIsWiredToTheStandsTheCharactersAndTheGameController) {
    ASSERT_NE(crowd, nullptr);
    // The order of the slots matters as well as their number: the full-house test pairs slot i
    // with the i-th spectator.
    EXPECT_EQ(crowd->slots, parts.arena.seatSlots);
    EXPECT_EQ(static_cast<int>(crowd->slots.size()), StandsBuilder::SeatCount());
    EXPECT_EQ(controller->visitorController, crowd);
    EXPECT_EQ(parts.player.character->GetComponent<Player>()->core.visitorController, crowd);
    EXPECT_EQ(parts.opponent.character->GetComponent<Opponent>()->core.visitorController, crowd);

    auto& library = engine.System<Platform::MaterialLibrary>();
    // The crowd must hold the very material the library hands out, not another one that looks the
    // same.
    EXPECT_EQ(crowd->courtPlayerMat, library.Load("CourtPlayerMat"));
    EXPECT_EQ(crowd->courtOpponentMat, library.Load("CourtOpponentMat"));
    for (const auto* choices : {&crowd->pants, &crowd->skinTones, &crowd->shoes, &crowd->hats}) {
        ASSERT_FALSE(choices->empty());
        for (const auto& material : *choices) {
            EXPECT_NE(material, nullptr) << "every name of the wardrobe is a registered material";
        }
    }
    EXPECT_GT(crowd->kidSize, 0.0f);
    EXPECT_LT(crowd->kidSize, 1.0f);
}

TEST_F(CrowdScene, APoolOfOneSpectatorPerSeatSitsAFullHouseAlongTheRows) {
    const std::vector<Visitor*> before = Spectators();
    EXPECT_EQ(before.size(), parts.arena.seatSlots.size()) << "preloaded when the scene was built";
    for (const Visitor* visitor : before) {
        EXPECT_NE(visitor->anim, nullptr);
        EXPECT_NE(visitor->eyes, nullptr);
        // The eyes run on an animator of their own, so the two pointers must not be one and the
        // same.
        EXPECT_NE(visitor->anim, visitor->eyes);
        EXPECT_NE(visitor->rend, nullptr);
        ASSERT_NE(visitor->hat, nullptr);
        EXPECT_NE(visitor->hat->GetComponent<Platform::MeshRenderer>(), nullptr);
    }

    // Emptying the stands first makes the child count below the result of this fill alone.
    crowd->CleanUpVisitors();
    crowd->FillSeats(100);
    EXPECT_EQ(Spectators().size(), before.size()) << "nobody was built for the full house";
    ASSERT_EQ(crowd->GetObject().ChildCount(), parts.arena.seatSlots.size());
    for (size_t i = 0; i < parts.arena.seatSlots.size(); ++i) {
        const Object& slot = *parts.arena.seatSlots[i];
        // Pairing child i with slot i works only because a full fill skips no seat and goes
        // through the slots in order.
        const Platform::Vec3 offset = crowd->GetObject().GetChild(i)->GetPosition() - slot.GetPosition();
        // Rows facing the court's length spread along x, the side rows along z.
        const bool acrossTheCourt = Platform::QuatToEuler(slot.GetRotation()).y == 0.0f;
        EXPECT_NEAR(acrossTheCourt ? offset.z : offset.x, 0.0f, 1e-4f) << slot.name;
        EXPECT_LE(std::abs(acrossTheCourt ? offset.x : offset.z), VisitorController::SeatJitter + 1e-4f)
            << slot.name;
    }
}

TEST_F(CrowdScene, EachLevelsSetUpFillsTheStandsAsItsRecordSays) {
    const size_t spectators = Spectators().size();
    Seconds(0.3);
    // The first check comes before any LevelUp call, so it covers the level the scene starts with.
    ExpectStandsFilledForTheCurrentLevel();

    for (int level = 0; level < 5; ++level) {
        // The level has to move on before its set-up runs. The check reads the current index again
        // each time, so the expected range follows whatever level was reached.
        controller->LevelUp();
        controller->SetupLevel();
        Seconds(0.3);
        SCOPED_TRACE("set-up " + std::to_string(level + 2));
        ExpectStandsFilledForTheCurrentLevel();
    }
    EXPECT_EQ(Spectators().size(), spectators) << "the stands reuse the same spectators";
}

} // namespace
