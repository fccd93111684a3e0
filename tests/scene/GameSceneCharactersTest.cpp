// The two playing characters in the layout the game expects, after a headless build.

#include "GameSceneFixture.h"
#include "assets/CharacterRig.h"
#include "characters/CharacterCore.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/CourtLayout.h"
#include "content/GameLayers.h"
#include "flow/ModifyOutfit.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/core/Object.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TouchConstraint.h"
#include "scene/CharacterBuilder.h"

using namespace Platform;
using namespace Project::Scripts;

namespace {

using L = CourtLayout;

// Checks the two playing characters of a built scene, from their place in the object tree to their
// racket, components and markers. The parameterised tests run once for each side: a case names the
// member of the scene parts to look at, so one test body serves both characters. Where the two
// differ, the test asks whether a Player component is present and branches on that. The plain
// fixture after them holds what concerns a single character or compares one with the other. Both
// fixtures build the scene in their constructor, and the tests mostly compare the parts it
// recorded with what the components point to.
struct Side {
    const char* name;
    CharacterParts GameSceneParts::*parts;
    Vec3 start;
    float startYaw;
};

class GameSceneCharacters : public ContentTest::GameSceneFixture, public ::testing::WithParamInterface<Side> {
protected:
    GameSceneCharacters() { BuildScene(); }

    // Applies the case's pointer to member to this fixture's own parts, so the reference belongs
    // to the scene built for the running test.
    CharacterParts& Character() { return parts.*GetParam().parts; }
    // For a point within the collider the closest point is the point itself, so the distance is
    // zero. Outside, it is the gap to the surface, and a gap below 0.0001 still counts as inside.
    static bool Inside(const Collider& collider, Vec3 point) {
        return glm::length(collider.ClosestPoint(point) - point) < 1e-4f;
    }
};

TEST_P(GameSceneCharacters, StandInTheirLayout) {
    CharacterParts& c = Character();
    ASSERT_TRUE(c.group && c.root && c.character);
    EXPECT_EQ(c.character->name, GetParam().name);
    // The chain is group, root, character. The group stays at the origin without a parent, and it
    // is the root that carries the start position and the yaw.
    EXPECT_EQ(c.character->GetParent(), c.root);
    EXPECT_EQ(c.root->GetParent(), c.group) << "the grandparent receives the flying racket";
    EXPECT_EQ(c.group->GetParent(), nullptr);
    EXPECT_EQ(c.group->GetPosition(), Vec3(0.0f));
    // Both constraints hold against the walking area, the root's on the root and the other on the object.
    ASSERT_EQ(c.rootConstraint, c.root->GetComponent<TouchConstraint>());
    ASSERT_EQ(c.characterConstraint, c.character->GetComponent<TouchConstraint>());
    EXPECT_EQ(c.rootConstraint->GetCollider(), c.walkingArea);
    EXPECT_EQ(c.characterConstraint->GetCollider(), c.walkingArea);
    EXPECT_EQ(c.walkingArea->GetObject().layer, GameLayers::Volumes);
    EXPECT_TRUE(c.walkingArea->IsTrigger());
    Vec3 start = c.root->GetPosition();
    // Only x and z are compared; the height of the root is left open.
    EXPECT_NEAR(start.x, GetParam().start.x, 1e-4f);
    EXPECT_NEAR(start.z, GetParam().start.z, 1e-4f);
    EXPECT_NEAR(c.root->GetEulerAngles().y, GetParam().startYaw, 1e-3f);
    EXPECT_TRUE(Inside(*c.walkingArea, GetParam().start));
}

TEST_P(GameSceneCharacters, ReachARagdollBoneByTheCloseUpPath) {
    CharacterParts& c = Character();
    // The path leads to a bone, and the bone's name is then the key to its ragdoll body. Renaming
    // a bone on one side only would break the link.
    Object* bone = CharacterRig::FollowPath(*c.character, CharacterRig::CloseUpPath);
    ASSERT_NE(bone, nullptr);
    ASSERT_NE(c.rig.ragdoll, nullptr);
    int body = c.rig.ragdoll->FindBody(bone->name);
    // The index is used on the next line, so a negative result has to end the test here.
    ASSERT_GE(body, 0);
    EXPECT_EQ(c.rig.ragdoll->GetBodyObject(body)->layer, GameLayers::Ragdoll) << "the bomb passes through it";
}

TEST_P(GameSceneCharacters, HoldTheirRacketInTheRacketHand) {
    CharacterParts& c = Character();
    ASSERT_NE(c.racket, nullptr);
    EXPECT_EQ(c.racket->GetParent(), c.rig.racketHand);
    EXPECT_EQ(c.racket->GetLocalScale(), Vec3(CharacterCore::RacketScale));
    // The check before ties the racket to the constant, and this one pins the constant's value, so
    // changing the size means changing the test as well.
    EXPECT_FLOAT_EQ(CharacterCore::RacketScale, 0.3184173f);
    ASSERT_NE(c.racketCollider, nullptr);
    EXPECT_TRUE(c.racketCollider->IsTrigger()) << "until its fall";
    EXPECT_EQ(c.racket->layer, GameLayers::Racket);
    // It sticks forward out of the fist and is a hand's length, not a pole.
    Bounds bounds = c.racketRenderer->WorldBounds();
    // This is the diagonal of the box, not its longest side: a box of 0.3 by 0.2 by 0.6 gives 0.7
    // and passes.
    float length = glm::length(bounds.Size());
    EXPECT_GT(length, 0.45f);
    EXPECT_LT(length, 1.0f);
}

TEST_P(GameSceneCharacters, CarryTheGameComponentsWithTheirSceneFields) {
    CharacterParts& c = Character();
    auto* outfit = c.character->GetComponent<ModifyOutfit>();
    ASSERT_NE(outfit, nullptr);
    EXPECT_NE(outfit->outfit, nullptr);
    EXPECT_EQ(outfit->character, c.rig.body);
    EXPECT_EQ(outfit->racket, c.racketRenderer);
    // The two lists have to keep the same length, so a hat added to one needs its entry in the
    // other.
    EXPECT_EQ(outfit->hats.size(), outfit->hatRenderers.size());
    EXPECT_EQ(outfit->hair.size(), static_cast<size_t>(CharacterRig::HairStyles));
    EXPECT_NE(outfit->skirt, nullptr);
    EXPECT_NE(outfit->glasses, nullptr);

    // A generic lambda, because Player and Opponent are separate types that both have a core
    // member with these fields.
    auto check = [&](auto& character) {
        // The court's collider and top wall are shared by both characters, while the rest must
        // come from this character's own rig and parts. A field wired to the other side fails
        // here.
        EXPECT_EQ(character.core.ballPos, c.rig.ballPos);
        EXPECT_EQ(character.core.courtCollider, parts.court.courtCollider);
        EXPECT_EQ(character.core.topWall, parts.court.topWall);
        EXPECT_EQ(character.core.myRagdoll, c.rig.ragdoll);
        EXPECT_EQ(character.core.myAnimator, c.rig.animator);
        EXPECT_EQ(character.core.racketHand, c.rig.racketHand);
        EXPECT_EQ(character.core.modifyOutfit, outfit);
        EXPECT_EQ(character.core.moveParticle, c.moveParticle);
        for (ParticleSystem* trail :
             {character.core.smokeTrail1, character.core.smokeTrail2, character.core.moveParticle}) {
            // A failed assertion leaves only the lambda, so the checks after the call still run.
            ASSERT_NE(trail, nullptr);
            EXPECT_FALSE(trail->IsPlaying()) << "until it walks or flies";
        }
        for (MeshRenderer* marker : {character.core.indicatorGoodFront, character.core.indicatorBadBack,
                                     character.core.indicatorBadLeft, character.core.indicatorBadRight}) {
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->GetObject().IsChildOf(*c.root)) << "markers move with the character";
        }
        EXPECT_EQ(character.core.ballGameOverMat.bounciness, 0.0f);
    };
    // The component found decides the branch, and each side must point to the other: the player to
    // its opponent, the opponent to its player.
    if (auto* player = c.character->GetComponent<Player>()) {
        check(*player);
        EXPECT_EQ(player->theOpponent, parts.opponent.character->GetComponent<Opponent>());
        EXPECT_GT(player->speed, 0.0f);
    } else {
        auto* opponent = c.character->GetComponent<Opponent>();
        ASSERT_NE(opponent, nullptr);
        check(*opponent);
        EXPECT_EQ(opponent->thePlayer, parts.player.character->GetComponent<Player>());
    }
}

TEST_P(GameSceneCharacters, DrawTheirMarkersWithTheNamedMaterials) {
    CharacterParts& c = Character();
    auto& library = engine.System<MaterialLibrary>();
    // The prefix completes the material's name, as in "playerIndicatorGoodMat", so the names in
    // the library must keep this pattern for both sides.
    std::string prefix = c.character->GetComponent<Player>() ? "player" : "opponent";
    EXPECT_EQ(c.indicatorGoodFront->SharedMaterial(), library.Load(prefix + "IndicatorGoodMat"));
    for (MeshRenderer* bad : {c.indicatorBadBack, c.indicatorBadLeft, c.indicatorBadRight}) {
        EXPECT_EQ(bad->SharedMaterial(), library.Load(prefix + "IndicatorBadMat"));
    }
    // The front marker lies ahead, toward the other side, the back one behind.
    Vec3 ahead = c.root->Forward();
    Vec3 at = c.root->GetPosition();
    // The dot product with the forward direction is the signed distance ahead. A marker 1 ahead
    // and 0.3 to the side gives 1, and one behind gives a negative value.
    EXPECT_GT(glm::dot(c.indicatorGoodFront->GetObject().GetPosition() - at, ahead), 0.5f);
    EXPECT_LT(glm::dot(c.indicatorBadBack->GetObject().GetPosition() - at, ahead), 0.0f);
    // The product is positive only when both factors have the same sign, so one line serves two
    // characters that face opposite ways.
    EXPECT_GT(ahead.z * (L::MidZ - at.z), 0.0f) << "forward faces the other half";
}

INSTANTIATE_TEST_SUITE_P(BothSides, GameSceneCharacters,
                         ::testing::Values(Side{"Player", &GameSceneParts::player, L::PlayerStart, 180.0f},
                                           Side{"Opponent", &GameSceneParts::opponent, L::OpponentStart,
                                                0.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class GameScenePlayer : public ContentTest::GameSceneFixture {
protected:
    GameScenePlayer() { BuildScene(); }
    static bool Inside(const Collider& collider, Vec3 point) {
        return glm::length(collider.ClosestPoint(point) - point) < 1e-4f;
    }
};

TEST_F(GameScenePlayer, HasItsThreeTutorialMarkersHiddenEachWithOneChild) {
    auto* player = parts.player.character->GetComponent<Player>();
    for (Object* marker : {player->explodeAreaTut, player->hitAreaTut, player->hitTheBombTut}) {
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->IsActiveSelf());
        EXPECT_EQ(marker->ChildCount(), 1u);
        // Hidden twice over: besides being inactive, the marker has zero scale, so activating it
        // alone shows nothing until it is also enlarged.
        EXPECT_EQ(marker->GetLocalScale(), Vec3(0.0f));
        EXPECT_TRUE(marker->IsChildOf(*parts.player.root));
    }
    EXPECT_EQ(parts.opponent.hitAreaTut, nullptr) << "the opponent has none";
}

TEST_F(GameScenePlayer, WalkingAreasHoldWhereTheCharactersMustGo) {
    const Collider& player = *parts.player.walkingArea;
    EXPECT_TRUE(Inside(player, {0.0f, 0.0f, 4.26f})) << "the centre where it ends a match";
    // Each area is also tested with a point of the other side's half, since an area that is too
    // large would pass the inside checks alone.
    EXPECT_FALSE(Inside(player, {0.0f, 0.0f, L::OpponentStart.z}));
    const Collider& opponent = *parts.opponent.walkingArea;
    // Two x values by three z values make six points, taken at the height of the opponent's start.
    for (float x : {-4.2f, 4.2f}) {
        for (float z : {-1.75f, 1.75f, 2.3f}) { // its targets' corners, and where its flight lands
            EXPECT_TRUE(Inside(opponent, {x, L::OpponentStart.y, z})) << x << " " << z;
        }
    }
    EXPECT_FALSE(Inside(opponent, L::PlayerStart));
}

TEST_F(GameScenePlayer, BothCharactersShareTheirMarkerAndRacketMeshes) {
    // These compare the mesh objects themselves. Together with the next line they tie the
    // opponent's back marker to the player's left one, so changing that mesh changes the markers
    // of both characters.
    EXPECT_EQ(parts.player.indicatorBadBack->mesh, parts.opponent.indicatorBadBack->mesh);
    EXPECT_EQ(parts.player.indicatorBadBack->mesh, parts.player.indicatorBadLeft->mesh);
    EXPECT_EQ(parts.player.racketRenderer->mesh, parts.opponent.racketRenderer->mesh);
}

} // namespace
