// The crowd manager of the game scene: its stands, its spectators from the "Generic" pool, the audio
// controller and a game controller whose music is on.

#include "presentation/VisitorController.h"

#include "content/CharacterBody.h"
#include "platform/core/ObjectPool.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/Visitor.h"
#include "scene/PoolItems.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Project::Scripts;
using Platform::Animator;
using Platform::Material;
using Platform::Vec3;

namespace {

// Drives the crowd manager directly and reads the outcome from the spectators' components, the two
// supporter lists and the volume of the crowd's audio source. The constructor starts the game and
// lets one frame pass before a test acts, so volumes are compared with a settled value. Attendance
// is a percentage: a draw picks it from the level's index, a fill turns it into occupied slots,
// and a clean-up empties stands and lists again. The supporter lists hold body animators, so a
// spectator's side is found by looking up its animator. The parameterised fixtures derive from
// this one to share its helpers.
class Crowd : public Support::SceneFixture {
protected:
    Crowd() {
        StartGame();
        Frames(1); // the audio controller sets the crowd's volume on its first frame
        crowd = game.controller->visitorController;
        kidSize = crowd->kidSize;
    }

    // The spectators in the stands, in the order they were seated.
    std::vector<Visitor*> Seated() const {
        std::vector<Visitor*> seated;
        Platform::Object& stands = crowd->GetObject();
        // Child order is kept, which lets a test match the i-th spectator with the i-th slot after
        // a full fill. Children that are inactive or carry no Visitor are left out.
        for (size_t i = 0; i < stands.ChildCount(); ++i) {
            Platform::Object* child = stands.GetChild(i);
            auto* visitor = child->GetComponent<Visitor>();
            if (visitor != nullptr && child->IsActiveSelf()) {
                seated.push_back(visitor);
            }
        }
        return seated;
    }
    static bool Holds(const std::vector<Animator*>& list, const Animator* animator) {
        return std::find(list.begin(), list.end(), animator) != list.end();
    }
    // Compares pointers, not colours: a copy of a listed material would not count as one of the
    // choices.
    static bool OneOf(const std::vector<std::shared_ptr<Material>>& choices,
                      const std::shared_ptr<Material>& material) {
        return std::find(choices.begin(), choices.end(), material) != choices.end();
    }
    Platform::ObjectPool& Generic() { return engine.Pools().Get(PoolItems::Generic); }
    float CrowdVolume() const { return game.crowdSource->volume; }

    VisitorController* crowd = nullptr;
    float kidSize = 1.0f;
};

// Both bounds are inclusive, and both must actually turn up among the draws.
struct AttendanceCase {
    int levelIndex;
    int min;
    int max;
};

class CrowdAttendance : public Crowd, public ::testing::WithParamInterface<AttendanceCase> {};

TEST_P(CrowdAttendance, IsDrawnOverTheWholeRangeOfTheLevelsPlaceInItsGroup) {
    const AttendanceCase& expected = GetParam();
    std::set<int> drawn;
    // Enough draws to meet both ends of the widest range. If the 21 whole numbers from 80 to 100
    // are equally likely, one given end stays away with a chance of (20/21)^400, about 3 in a
    // billion.
    for (int i = 0; i < 400; ++i) {
        drawn.insert(crowd->DrawAttendance(expected.levelIndex));
    }
    // The set is sorted, so its first and last elements are the smallest and largest draw.
    // Equality shows both that the ends are reached and that nothing falls outside them.
    EXPECT_EQ(*drawn.begin(), expected.min);
    EXPECT_EQ(*drawn.rbegin(), expected.max);
}

// Indices 0, 6 and -1 lie just outside the group of five, and for them every draw must be 0.
INSTANTIATE_TEST_SUITE_P(Levels, CrowdAttendance,
                         ::testing::Values(AttendanceCase{1, 40, 50}, AttendanceCase{2, 50, 55},
                                           AttendanceCase{3, 55, 65}, AttendanceCase{4, 65, 80},
                                           AttendanceCase{5, 80, 100}, AttendanceCase{0, 0, 0},
                                           AttendanceCase{6, 0, 0}, AttendanceCase{-1, 0, 0}));

struct FillCase {
    const char* name;
    int attendance;
    float minShare; // of the seats, on every fill
    float maxShare;
};

class CrowdFill : public Crowd, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CrowdFill, SeatsThatShareOfTheSlotsOnEveryFill) {
    const FillCase& fill = GetParam();
    const float seats = static_cast<float>(crowd->slots.size());
    // Who comes is left to chance, so the bounds have to hold on several fills. The clean-up in
    // each round keeps the spectators of the round before from being counted again.
    for (int round = 0; round < 4; ++round) {
        crowd->CleanUpVisitors();
        crowd->FillSeats(fill.attendance);
        const size_t seated = Seated().size();
        EXPECT_GE(static_cast<float>(seated), fill.minShare * seats) << "fill " << round;
        EXPECT_LE(static_cast<float>(seated), fill.maxShare * seats) << "fill " << round;
        // Also shows that clean-up clears the lists: leftovers from an earlier round would push
        // the sum above the number seated.
        EXPECT_EQ(crowd->PlayerSupporters().size() + crowd->OpponentSupporters().size(), seated)
            << "every spectator supports one side";
    }
}

// Empty and full are exact, with equal lower and upper shares. Half is loose because of chance: of
// 100 slots, 30 to 70 taken would pass.
INSTANTIATE_TEST_SUITE_P(Attendance, CrowdFill,
                         ::testing::Values(FillCase{"Empty", 0, 0.0f, 0.0f},
                                           FillCase{"Full", 100, 1.0f, 1.0f},
                                           FillCase{"Half", 50, 0.3f, 0.7f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Crowd, ALevelOutsideItsGroupLeavesTheStandsEmpty) {
    // Seats a full house first, so that the set-up for index 0 has somebody to send away.
    crowd->FillSeats(100);
    crowd->SpawnVisitors(0);
    EXPECT_TRUE(Seated().empty());
    EXPECT_TRUE(crowd->PlayerSupporters().empty());
    EXPECT_TRUE(crowd->OpponentSupporters().empty());

    // Both supporter lists are empty here, so the cheer must cope with having no animator to move
    // and still raise the sound. The 0.25 is the resting volume that the disbelief cases expect to
    // find unchanged.
    crowd->Cheer(true);
    Seconds(0.1);
    EXPECT_GT(CrowdVolume(), 0.25f) << "the cheer still sounds";
}

TEST_F(Crowd, SpectatorsSitOnTheirSeatsDressedForTheSideTheySupport) {
    crowd->FillSeats(100);
    const std::vector<Visitor*> seated = Seated();
    // Must hold before the loop, which uses the same index for spectators and slots.
    ASSERT_EQ(seated.size(), crowd->slots.size());
    int kids = 0;
    int hatted = 0;
    for (size_t i = 0; i < seated.size(); ++i) {
        SCOPED_TRACE("seat " + std::to_string(i));
        const Visitor& visitor = *seated[i];
        const Platform::Object& slot = *crowd->slots[i];
        const Platform::Object& spectator = visitor.GetObject();

        // Jittered along its row only: the rows run along their seats' own x.
        const Vec3 offset = spectator.GetPosition() - slot.GetPosition();
        // Projecting on the slot's own axes makes one check serve rows of any facing. For a slot
        // turned 90 degrees about y, its x axis lies along the world's z, so a shift in world z
        // counts as along the row.
        const float along = glm::dot(offset, slot.GetRotation() * Vec3(1.0f, 0.0f, 0.0f));
        const float across = glm::dot(offset, slot.GetRotation() * Vec3(0.0f, 0.0f, 1.0f));
        EXPECT_LE(std::abs(along), VisitorController::SeatJitter + 1e-4f);
        EXPECT_NEAR(across, 0.0f, 1e-4f);
        EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1. The absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(spectator.GetRotation(), slot.GetRotation())), 1.0f, 1e-5f);

        const bool forPlayer = Holds(crowd->PlayerSupporters(), visitor.anim);
        // Comparing two booleans for inequality works as an exclusive or: it fails when the
        // animator is on both lists and also when it is on neither.
        EXPECT_NE(forPlayer, Holds(crowd->OpponentSupporters(), visitor.anim)) << "on exactly one side";
        // The shirt is the one garment fixed by the side. The other materials only have to come
        // from their own list of choices.
        EXPECT_EQ(visitor.rend->SharedMaterial(CharacterBody::ShirtSlot),
                  forPlayer ? crowd->courtPlayerMat : crowd->courtOpponentMat);
        EXPECT_TRUE(OneOf(crowd->pants, visitor.rend->SharedMaterial(CharacterBody::PantsSlot)));
        EXPECT_TRUE(OneOf(crowd->skinTones, visitor.rend->SharedMaterial(CharacterBody::SkinSlot)));
        EXPECT_TRUE(OneOf(crowd->shoes, visitor.rend->SharedMaterial(CharacterBody::ShoesSlot)));
        EXPECT_TRUE(
            OneOf(crowd->hats, visitor.hat->GetComponent<Platform::MeshRenderer>()->SharedMaterial()));

        // The upper bound is exclusive, so the idle type runs from 0 to IdleTypes - 1.
        const int idle = visitor.anim->GetInteger(VisitorController::TypeHash);
        EXPECT_GE(idle, 0);
        EXPECT_LT(idle, VisitorController::IdleTypes);
        EXPECT_GE(visitor.anim->speed, 0.75f);
        EXPECT_LE(visitor.anim->speed, 1.2f);
        EXPECT_GE(visitor.eyes->speed, 0.85f);
        EXPECT_LE(visitor.eyes->speed, 1.15f);

        const Vec3 scale = spectator.GetLocalScale();
        // Compared exactly, which works because the expected value is the same product of built
        // scale and child factor. The check after it rejects any third size.
        const bool kid = scale == visitor.BuiltScale() * kidSize;
        EXPECT_TRUE(kid || scale == visitor.BuiltScale());
        kids += kid ? 1 : 0;
        hatted += visitor.hat->IsActiveSelf() ? 1 : 0;
    }
    const int seats = static_cast<int>(seated.size());
    EXPECT_GT(kids, 0);
    // The limits are loose because both traits are left to chance. With 100 seats, about 20
    // children are expected and fewer than 50 allowed, about 33 hats and fewer than 60.
    EXPECT_LT(kids, seats / 2) << "about one in five is a child";
    EXPECT_GT(hatted, 0);
    EXPECT_LT(hatted, seats / 2 + 10) << "about one in three wears the hat";
    EXPECT_FALSE(crowd->PlayerSupporters().empty());
    EXPECT_FALSE(crowd->OpponentSupporters().empty());
}

TEST_F(Crowd, ShirtsFollowTheCourtColoursWhenTheOutfitsRecolourThem) {
    crowd->FillSeats(100);
    const Platform::Vec4 recoloured{0.2f, 0.9f, 0.3f, 1.0f};
    // The colour changes after everybody is dressed, and nobody is dressed again. The shirts can
    // follow only because they share the court's material instead of holding a copy of it.
    crowd->courtOpponentMat->color = recoloured;
    for (const Visitor* visitor : Seated()) {
        if (Holds(crowd->OpponentSupporters(), visitor->anim)) {
            EXPECT_EQ(visitor->rend->SharedMaterial(CharacterBody::ShirtSlot)->color, recoloured);
        } else {
            EXPECT_NE(visitor->rend->SharedMaterial(CharacterBody::ShirtSlot)->color, recoloured);
        }
    }
}

TEST_F(Crowd, CleanUpReturnsEveryObjectOfTheGenericPoolAndRefillsReuseThem) {
    // Two objects that are not spectators join the pool's spawned ones, to show that clean-up
    // empties the whole pool. Code that needs its ball or prompt after a clean-up has to spawn it
    // again.
    Generic().Spawn("Ball", Vec3(0.0f), Platform::QuatIdentity());
    Generic().Spawn("Tap", Vec3(0.0f), Platform::QuatIdentity());
    crowd->FillSeats(100);
    // Taken at the peak, with a full house and both extra objects out at once, so no later fill
    // needs more instances than this.
    const size_t instances = Generic().InstanceCount();

    crowd->CleanUpVisitors();
    EXPECT_EQ(Generic().SpawnedCount(), 0u) << "the ball and the prompt go back too";
    EXPECT_TRUE(Seated().empty());
    EXPECT_TRUE(crowd->PlayerSupporters().empty());
    EXPECT_TRUE(crowd->OpponentSupporters().empty());

    for (int level = 0; level < 6; ++level) {
        // No clean-up is called between the rounds, so SpawnVisitors itself has to send the last
        // crowd back. If it did not, the stands would need more spectators than the pool has and
        // the final count would grow.
        crowd->SpawnVisitors(5);
        for (const Visitor* visitor : Seated()) {
            // A reused spectator may change from child to grown-up and back, so its size must
            // start from the built scale each time. Shrinking the current scale would give kidSize
            // squared on the second turn, which matches neither size.
            const Vec3 scale = visitor->GetObject().GetLocalScale();
            EXPECT_TRUE(scale == visitor->BuiltScale() || scale == visitor->BuiltScale() * kidSize)
                << "a child once is not shrunk again, nor left small as a grown-up";
        }
    }
    EXPECT_EQ(Generic().InstanceCount(), instances) << "the pool did not grow";
}

enum class Reaction { Cheer, Disbelief };

struct ReactionCase {
    const char* name;
    Reaction reaction;
    bool forPlayer;
};

class CrowdReaction : public Crowd, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(CrowdReaction, MovesTheNamedSideOnlyAndOnlyTheCheerSounds) {
    const ReactionCase& test = GetParam();
    const bool cheer = test.reaction == Reaction::Cheer;
    // The trigger starts the reaction, while the flavour is a separate number that picks the
    // variant. Each reaction has its own pair of parameters and its own state name.
    const uint32_t trigger = cheer ? VisitorController::CheerHash : VisitorController::SadHash;
    const uint32_t flavour = cheer ? VisitorController::CheeringTypeHash : VisitorController::SadTypeHash;
    const char* state = cheer ? "Cheer" : "Sad";
    crowd->FillSeats(100);
    const std::vector<Animator*> named =
        test.forPlayer ? crowd->PlayerSupporters() : crowd->OpponentSupporters();
    const std::vector<Animator*> others =
        test.forPlayer ? crowd->OpponentSupporters() : crowd->PlayerSupporters();
    ASSERT_FALSE(named.empty());
    // With an empty list the loops over the other side would pass without checking anything.
    ASSERT_FALSE(others.empty());

    if (cheer) {
        crowd->Cheer(test.forPlayer);
    } else {
        crowd->Disbelief(test.forPlayer);
    }
    std::set<float> flavours;
    for (const Animator* animator : named) {
        // Read before time moves on, while the trigger is still set. Once the animators have run,
        // the state they are in is the thing to check.
        EXPECT_TRUE(animator->GetBool(trigger));
        flavours.insert(animator->GetFloat(flavour));
    }
    // The set drops duplicates, so exactly these three values must occur. One draw shared by the
    // whole side would leave a single value and fail.
    EXPECT_EQ(flavours, (std::set<float>{0.0f, 0.5f, 1.0f})) << "drawn per spectator";
    for (const Animator* animator : others) {
        // Both triggers are checked on the other side, so setting the wrong reaction there would
        // be noticed too.
        EXPECT_FALSE(animator->GetBool(VisitorController::CheerHash));
        EXPECT_FALSE(animator->GetBool(VisitorController::SadHash));
    }

    // Gives the animators time to enter the state and the volume time to rise.
    Seconds(0.1);
    for (const Animator* animator : named) {
        EXPECT_TRUE(animator->IsInState(state));
    }
    for (const Animator* animator : others) {
        EXPECT_TRUE(animator->IsInState("Idle"));
    }
    if (cheer) {
        EXPECT_GT(CrowdVolume(), 0.25f) << "the crowd swells";
    } else {
        EXPECT_FLOAT_EQ(CrowdVolume(), 0.25f) << "disbelief is silent";
    }
}

// Covers both reactions for both sides. The name becomes part of the test's name, so it has to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sides, CrowdReaction,
                         ::testing::Values(ReactionCase{"CheerForPlayer", Reaction::Cheer, true},
                                           ReactionCase{"CheerForOpponent", Reaction::Cheer, false},
                                           ReactionCase{"DisbeliefOfPlayer", Reaction::Disbelief, true},
                                           ReactionCase{"DisbeliefOfOpponent", Reaction::Disbelief, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
