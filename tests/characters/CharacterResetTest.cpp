// What the level set-up asks of the two characters: the full and the get-up reset, the ragdoll's
// return to the start position, the difficulty, the start of a serve and the end-of-match entry points.

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/TouchConstraint.h"
#include "support/SceneFixture.h"

#include <string>

using namespace Project::Scripts;
using Platform::RagdollMode;
using Platform::Vec3;

namespace {

// Adds two lookups to the scene fixture. The tests drive the real scene by game time, so each
// check depends on how many seconds have run since the reset under test.
class CharacterReset : public Support::SceneFixture {
protected:
    // A character's component sits on a child object, while its parent is the object that moves
    // about the court. Positions and facing are therefore read and set on the parent.
    Platform::Object& Root(Platform::Component& character) { return *character.GetObject().GetParent(); }
    static bool AllMarkersHidden(const Player& player) {
        // Markers are hidden by a scale of exactly zero rather than by being switched off, so the
        // scale is what is compared. The player's tutorial markers are not among these four.
        for (auto* marker : {player.core.indicatorGoodFront, player.core.indicatorBadBack,
                             player.core.indicatorBadLeft, player.core.indicatorBadRight}) {
            if (marker->GetObject().GetLocalScale() != Vec3(0.0f)) {
                return false;
            }
        }
        return true;
    }
};

// Checks the full reset in two stages: what holds right after the start, with the ragdoll still
// kinematic and unmapped, and what holds 0.3 s later, once it is active and both characters stand
// at their start positions.
TEST_F(CharacterReset, TheFullResetWaitsInServeAndBringsTheRagdollBackAtTheStartPosition) {
    // Off its start and above the floor, as a knock-out leaves it.
    configure = [this](GameController&) {
        parts.player.root->SetPosition({1.0f, 0.3f, 7.0f});
    };
    StartGame();
    // A mapping weight of zero means the ragdoll's pose does not show on the character yet. The
    // second stage expects 0.8, with a pin weight of 0.6.
    for (Platform::ActiveRagdoll* ragdoll : {game.player->core.myRagdoll, game.opponent->core.myRagdoll}) {
        EXPECT_EQ(ragdoll->GetMode(), RagdollMode::Kinematic);
        EXPECT_EQ(ragdoll->mappingWeight, 0.0f);
    }
    EXPECT_TRUE(AllMarkersHidden(*game.player));
    // Dropped to the floor where it stands, until the ragdoll comes back.
    EXPECT_EQ(Root(*game.player).GetPosition(), Vec3(1.0f, 0.0f, 7.0f));
    EXPECT_TRUE(game.player->core.myAnimator->GetBool(CharacterCore::IdleHash));
    EXPECT_EQ(game.player->core.myAnimator->GetFloat(CharacterCore::HitMultiplierHash), 3.0f);
    EXPECT_EQ(game.opponent->core.myAnimator->GetFloat(CharacterCore::HitMultiplierHash), 3.0f);

    Seconds(0.3);
    for (Platform::ActiveRagdoll* ragdoll : {game.player->core.myRagdoll, game.opponent->core.myRagdoll}) {
        EXPECT_EQ(ragdoll->GetMode(), RagdollMode::Active);
        EXPECT_EQ(ragdoll->mappingWeight, 0.8f);
        EXPECT_EQ(ragdoll->pinWeight, 0.6f);
    }
    EXPECT_EQ(Root(*game.player).GetPosition(), Vec3(0.0f, 0.0f, 8.4f));
    EXPECT_NEAR(glm::distance(Root(*game.player).Forward(), Vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f)
        << "the player faces the opponent's half";
    EXPECT_EQ(Root(*game.opponent).GetPosition(), Vec3(0.0f, 0.037f, -0.1f));
    // The opponent's walking target has to match its start position, or it would set off for an
    // old target as soon as it was free to move.
    EXPECT_EQ(game.opponent->GetTarget(), Vec3(0.0f, 0.037f, -0.1f));
    EXPECT_EQ(Root(*game.opponent).GetLocalRotation(), Platform::QuatIdentity());
    EXPECT_EQ(game.player->GetState(), PlayerState::Serve) << "it cannot walk until a serve starts";
}

// Disturbs what the get-up reset must restore (touch constraint, top wall, markers) and also what
// it must leave alone (place, shirt), then checks both groups after one call.
TEST_F(CharacterReset, TheGetUpResetLeavesStateOutfitRagdollAndPlaceAlone) {
    StartGame();
    Seconds(0.5);
    game.player->ServeAnimation();
    game.player->GetObject().GetComponent<Platform::TouchConstraint>()->SetEnabled(false);
    game.player->core.topWall->SetEnabled(false);
    // 0.11 is the size a shown bad marker has in the drag tutorial, so the check for hidden
    // markers below has something to prove.
    game.player->core.indicatorBadLeft->GetObject().SetLocalScale(Vec3(0.11f));
    const Vec3 away{2.0f, Root(*game.player).GetPosition().y, 6.0f};
    Root(*game.player).SetPosition(away);
    auto shirt = game.playerOutfit->character->SharedMaterial(CharacterBody::ShirtSlot);

    game.player->Reset(true);
    EXPECT_TRUE(game.player->GetObject().GetComponent<Platform::TouchConstraint>()->IsEnabled());
    EXPECT_TRUE(game.player->core.topWall->IsEnabled());
    EXPECT_TRUE(AllMarkersHidden(*game.player));
    EXPECT_EQ(game.player->GetState(), PlayerState::Serve);
    EXPECT_EQ(game.player->core.myRagdoll->GetMode(), RagdollMode::Active);
    EXPECT_EQ(Root(*game.player).GetPosition(), away);
    EXPECT_EQ(game.playerOutfit->character->SharedMaterial(CharacterBody::ShirtSlot), shirt);
    // The full reset had its ragdoll back within 0.3 s, so half a second is long enough for an
    // unwanted return to the start position to show.
    Seconds(0.5);
    EXPECT_NEAR(Root(*game.player).GetPosition().x, away.x, 1e-5f) << "no ragdoll return follows";
    EXPECT_NEAR(Root(*game.player).GetPosition().z, away.z, 1e-5f);
}

// The speed is linear, 0.1 plus 0.02 for each step of difficulty: 5 gives 0.2 and 14 gives 0.38.
// Nothing is clamped, so -2 gives 0.06.
TEST_F(CharacterReset, TheOpponentsSpeedGrowsWithTheDifficulty) {
    StartGame();
    struct Case {
        float difficulty;
        float speed;
    };
    for (const Case test : {Case{0, 0.1f}, Case{5, 0.2f}, Case{10, 0.3f}, Case{14, 0.38f}, Case{-2, 0.06f}}) {
        game.opponent->SetDifficulty(test.difficulty);
        EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), test.speed) << test.difficulty;
        EXPECT_EQ(game.opponent->GetDifficulty(), test.difficulty);
    }
}

// One call on the server changes both characters: the opponent enters its serve, and the player
// leaves the waiting serve state for idle, which lets it walk to receive.
TEST_F(CharacterReset, AServeSetsTheServerInServeAndFreesTheReceiverWithTheJumpSound) {
    StartGame();
    Frames(1);
    game.opponent->ServeAnimation();
    EXPECT_EQ(game.opponent->GetState(), PlayerState::Serve);
    EXPECT_EQ(game.player->GetState(), PlayerState::Idle);
    EXPECT_TRUE(game.opponent->core.myAnimator->GetBool(CharacterCore::ServeHash));
    ASSERT_TRUE(game.sfxSources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(game.sfxSources[0]->volume, 0.65f);
}

// The outcome is reported to the player, yet the opponent's animator is the one read, so the test
// also covers the way from one to the other. A win makes the opponent sad, a loss makes it dance.
TEST_F(CharacterReset, TheMatchsEndSetsTheFlagsAndTheOpponentDancesOrIsSad) {
    struct Case {
        bool won;
        const char* trigger;
        int variants;
    };
    for (const Case test : {Case{true, "Sad", 3}, Case{false, "Dance", 4}}) {
        SCOPED_TRACE(test.trigger);
        StartGame();
        if (test.won) {
            game.player->LevelCompleted();
        } else {
            game.player->LevelFailed();
        }
        // Counts the set flags by numbered name, Sad1 to Sad3 or Dance1 to Dance4. The draw is
        // random, so the test asks for exactly one and not for a particular one.
        int set = 0;
        for (int i = 1; i <= test.variants; ++i) {
            set += game.opponent->core.myAnimator->GetBool(std::string(test.trigger) + std::to_string(i)) ? 1
                                                                                                          : 0;
        }
        EXPECT_EQ(set, 1) << "one variant, drawn at random";
    }
}

// The first wait lets the start's ragdoll return finish, and the second gives the markers time to
// reach full size. One marker of each kind is sampled, and the two colours show that the materials
// are set for the tutorial as well.
TEST_F(CharacterReset, TheDragTutorialShowsBothCharactersMarkersAndThePlayersTutorialMarkers) {
    StartGame();
    Seconds(0.5);
    game.player->PrepareForDragTut();
    Seconds(0.7);
    EXPECT_NEAR(game.player->core.indicatorGoodFront->GetObject().GetLocalScale().x, 0.23f, 1e-5f);
    EXPECT_NEAR(game.opponent->core.indicatorBadRight->GetObject().GetLocalScale().x, 0.11f, 1e-5f);
    EXPECT_NEAR(game.player->hitTheBombTut->GetLocalScale().x, 0.28f, 1e-5f);
    EXPECT_NEAR(game.player->explodeAreaTut->GetLocalScale().x, 0.215f, 1e-5f);
    EXPECT_NEAR(game.player->hitAreaTut->GetLocalScale().x, 0.215f, 1e-5f);
    auto& library = engine.System<Platform::MaterialLibrary>();
    EXPECT_EQ(library.Load("playerIndicatorBadMat")->color, Platform::Color32({0, 0, 0, 10}).ToVec4());
    EXPECT_EQ(library.Load("opponentIndicatorGoodMat")->color,
              Platform::Color32({255, 255, 255, 75}).ToVec4());
}

} // namespace
