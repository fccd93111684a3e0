// The rackets, the spines' landing relays and the debris in the game's own scene: where the game
// expects them, and a real fall of a racket from a character's hand onto the court.

#include "ball/Ball.h"
#include "ball/BrokenFloor.h"
#include "ball/BrokenRacket.h"
#include "ball/Racket.h"
#include "ball/Spine.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/GameLayers.h"
#include "flow/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/GameSceneFixture.h"
#include "scene/PoolItems.h"

#include <functional>

namespace {

using Platform::Object;
using Platform::Vec3;
using namespace Project::Scripts;

// Runs on the full game scene rather than hand-made objects. Most tests do the same work for the
// player and then the opponent through a Side, so one body of checks covers both halves of the
// court.
class DebrisScene : public ContentTest::GameSceneFixture {
protected:
    DebrisScene() {
        // The level goes into the store before BuildScene, so that the scene starts from it.
        store.SaveInt(Constants::Level, 3); // past the tutorial, which hands out its own bomb
        BuildScene();
        Frames(1);
    }

    // What each character's knock-out reaches, by the character's own fields.
    struct Side {
        const char* name;
        CharacterParts* parts;
        Racket* myRacket;
        const char* brokenFloorTemplate;
        // Exactly one of player and opponent is set, and the tests use that to tell which side
        // they are on.
        Player* player;
        Opponent* opponent;
    };
    // Looks the components up anew on each call, so it needs a scene that has already been built.
    Side PlayerSide() {
        auto* player = parts.player.character->GetComponent<Player>();
        return {"player", &parts.player, player->core.myRacket, player->core.brokenFloorTemplate,
                player,   nullptr};
    }
    Side OpponentSide() {
        auto* opponent = parts.opponent.character->GetComponent<Opponent>();
        return {"opponent", &parts.opponent, opponent->core.myRacket, opponent->core.brokenFloorTemplate,
                nullptr,    opponent};
    }

    Platform::ObjectPool& Debris() { return engine.Pools().Get(PoolItems::Debris); }

    // Matches on volume alone and counts only sources that are playing now, so a short sound has
    // to be polled for while it lasts.
    bool Sounding(float volume) const {
        for (Platform::AudioSource* source : parts.audio.sfxSources) {
            if (source->IsPlaying() && source->volume == volume) {
                return true;
            }
        }
        return false;
    }

    // Searches direct children only, which is where a racket's debris is put. Null doubles as the
    // sign that the pieces have gone.
    Object* FindBroken(Object& under) const {
        for (Object* child : under.Children()) {
            if (child->GetComponent<BrokenRacket>() != nullptr) {
                return child;
            }
        }
        return nullptr;
    }
};

TEST_F(DebrisScene, EachCharacterHasItsRacketSpineRelayAndFloorTemplate) {
    for (const Side& side : {PlayerSide(), OpponentSide()}) {
        SCOPED_TRACE(side.name);
        ASSERT_NE(side.myRacket, nullptr);
        EXPECT_EQ(&side.myRacket->GetObject(), side.parts->racket);
        EXPECT_TRUE(static_cast<bool>(side.myRacket->brokenRacketTemplate));
        ASSERT_NE(side.brokenFloorTemplate, nullptr);
        EXPECT_TRUE(Debris().HasItem(side.brokenFloorTemplate));
        EXPECT_TRUE(Debris().HasItem(side.myRacket->brokenRacketTemplate));
        EXPECT_TRUE(side.parts->racketCollider->IsTrigger()) << "in the hand until a fall";

        // The relay must point at its own character and leave the other pointer null, the same
        // pattern that Side holds, so both fields can be compared directly.
        auto* spine = side.parts->rig.spine->GetComponent<Spine>();
        ASSERT_NE(spine, nullptr);
        EXPECT_EQ(spine->player, side.player);
        EXPECT_EQ(spine->opponent, side.opponent);
    }
}

TEST_F(DebrisScene, DebrisStaysOutOfTheBombsAndTheBodiesWay) {
    auto& physics = engine.System<Platform::PhysicsWorld>();
    EXPECT_FALSE(physics.LayersCollide(GameLayers::Debris, GameLayers::Ball));
    EXPECT_FALSE(physics.LayersCollide(GameLayers::Debris, GameLayers::Ragdoll));
    // A zero result means the debris bit is absent from the mask, so the indicators' raycasts pass
    // over the pieces.
    EXPECT_EQ(GameLayers::IndicatorRaycastMask & GameLayers::Bit(GameLayers::Debris), 0u);
    EXPECT_TRUE(physics.LayersCollide(GameLayers::Debris, parts.court.floor->layer));
}

// The knock-out's racket jump, from the standing character's hand: it falls onto the court,
// shatters with its sound, and the pieces in its colours are gone 1.5 s later.
TEST_F(DebrisScene, ARacketFallsFromTheHandShattersOnTheCourtAndItsPiecesGo) {
    for (const Side& side : {PlayerSide(), OpponentSide()}) {
        SCOPED_TRACE(side.name);
        Racket& racket = *side.myRacket;
        // Counted before the jump, so that the equal count at the end shows the debris came from
        // the pool and went back there.
        const size_t before = GetScene().ObjectCount();
        racket.RacketJump(side.parts->group, side.parts->rig.racketHand);
        // Steps one frame at a time and stops as soon as the racket breaks, so the checks below
        // see the pieces and the sound while they are fresh. The limit of 180 frames, 3 s at 60
        // Hz, keeps a racket that never lands from hanging the test.
        for (int frame = 0; frame < 180 && !racket.HasBroke(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(racket.HasBroke());
        Object* broken = FindBroken(*side.parts->group);
        ASSERT_NE(broken, nullptr);
        // A height under 0.5 shows that the racket broke down at the court and not up at the hand.
        EXPECT_LT(broken->GetPosition().y, 0.5f);

        // The pieces must share the very material of the racket in the hand, not merely a similar
        // colour.
        auto look = side.parts->racketRenderer->SharedMaterial(0);
        EXPECT_EQ(broken->GetChild(0)->GetComponent<Platform::MeshRenderer>()->SharedMaterial(0), look);
        bool sounded = false;
        for (Platform::AudioSource* source : parts.audio.sfxSources) {
            // The breaking sound is the one effect at this volume and pitch.
            sounded |= source->IsPlaying() && source->volume == 0.5f && source->pitch == 1.0f;
        }
        EXPECT_TRUE(sounded);
        // The racket itself outlives the break: it is back under the hand at zero scale, ready to
        // be scaled up again.
        EXPECT_EQ(racket.GetObject().GetParent(), side.parts->rig.racketHand);
        EXPECT_EQ(racket.GetObject().GetLocalScale(), Vec3(0.0f));

        // Just past the 1.5 s life of the pieces. The broken pointer can still be used afterwards
        // because the pool keeps the object and only moves it under its root.
        Seconds(1.6);
        EXPECT_EQ(FindBroken(*side.parts->group), nullptr);
        EXPECT_FALSE(Debris().IsSpawned(*broken)) << "back in the pool";
        EXPECT_EQ(broken->GetParent(), &Debris().Root());
        EXPECT_EQ(GetScene().ObjectCount(), before) << "nothing built";
        racket.GetObject().SetLocalScale(Vec3(0.3184173f)); // as the recovery does
    }
}

TEST_F(DebrisScene, ABrokenFloorMadeByACharacterLiesOnTheCourtInItsHalfsColour) {
    for (const Side& side : {PlayerSide(), OpponentSide()}) {
        SCOPED_TRACE(side.name);
        const Vec3 rootAt = side.parts->root->GetPosition();
        const size_t before = GetScene().ObjectCount();
        Object* spawned = Debris().Spawn(side.brokenFloorTemplate, *side.parts->group);
        ASSERT_NE(spawned, nullptr);
        Object& floor = *spawned;
        floor.SetPosition({rootAt.x, 0.1f, rootAt.z});
        floor.SetRotation(Platform::QuatIdentity());
        // The half is chosen by which character the side has: a set player pointer means the
        // player's half, otherwise the opponent's.
        auto half = (side.player ? parts.court.playerHalf : parts.court.opponentHalf)->SharedMaterial(0);
        auto* brokenFloor = floor.GetComponent<BrokenFloor>();
        ASSERT_NE(brokenFloor, nullptr);
        brokenFloor->Spawned(half);
        for (Platform::MeshRenderer* tile : brokenFloor->myTiles) {
            EXPECT_EQ(tile->SharedMaterial(0), half);
        }
        // At 1.0 s the tiles have settled but have not begun to shrink, so their heights are those
        // of whole tiles.
        Seconds(1.0);
        for (Object* tile : floor.Children()) {
            EXPECT_GT(tile->GetPosition().y, 0.0f) << tile->name << " on the court, not in it";
            EXPECT_LT(tile->GetPosition().y, 0.2f) << tile->name;
        }
        // Brings the total to 1.9 s, just past the 1.8 s life of a broken floor.
        Seconds(0.9);
        EXPECT_FALSE(Debris().IsSpawned(floor)) << "back in the pool";
        EXPECT_EQ(GetScene().ObjectCount(), before) << "nothing built";
    }
}

// A real knock-out: the thrown body's spine lands on the court and reports it (the
// body-hits-ground sound is played by the spine's relay alone), and the racket has shattered.
TEST_F(DebrisScene, AThrownBodyLandsThroughItsSpineAndItsRacketShatters) {
    Seconds(0.5);
    for (const Side& side : {PlayerSide(), OpponentSide()}) {
        SCOPED_TRACE(side.name);
        // The flag rises with the knock-out jump and drops again on landing, so the test waits for
        // it to become true and then for it to become false.
        auto armed = [&] {
            return side.player ? side.player->HasDoneGameOverJump() : side.opponent->HasDoneGameOverJump();
        };
        Object* object = engine.Pools()
                             .Get(PoolItems::Generic)
                             .Spawn("Ball", {4.0f, 1.0f, 4.0f}, Platform::QuatIdentity());
        ASSERT_NE(object, nullptr);
        Ball* ball = object->GetComponent<Ball>();
        ball->Spawned(false);
        Player* player = parts.player.character->GetComponent<Player>();
        Opponent* opponent = parts.opponent.character->GetComponent<Opponent>();
        // Both characters get the same ball and are told that the other's serve is over, so the
        // hit lands in open play and not during a serve.
        player->SetBall(ball);
        opponent->SetBall(ball);
        player->OpponentServeFinished();
        opponent->PlayerServeFinished();
        // Only this side's character is hit; the other one stays standing for its own turn.
        side.player ? side.player->BallHitPlayer() : side.opponent->BallHitOpponent();

        for (int frame = 0; frame < 300 && !armed(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(armed());
        bool thud = false;
        // Sound is checked on every frame of the fall, since the thud may start and finish between
        // two later checks. The loop ends by itself when the landing clears the flag.
        for (int frame = 0; frame < 400 && armed(); ++frame) {
            Frames(1);
            thud |= Sounding(0.45f);
        }
        EXPECT_FALSE(armed()) << "landed";
        EXPECT_TRUE(thud || Sounding(0.45f)) << "through the spine's ground contact";
        EXPECT_TRUE(side.myRacket->HasBroke());
        // Leaves time for this knock-out's debris to go before the other side takes its turn.
        Seconds(3.0);
    }
}

} // namespace
