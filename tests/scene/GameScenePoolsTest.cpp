// The scene's object pools: every item the game spawns, each built with what its game component needs.

#include "GameSceneFixture.h"
#include "assets/SceneAssets.h"
#include "content/CharacterBody.h"
#include "content/GameLayers.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scene/PoolItems.h"

using namespace Platform;
using namespace Project::Scripts;

namespace {

// Spawns items from the scene's pools and checks that they carry the components and start values
// the game scripts look for. One parameterized test walks a table of pool, item and check
// function, spawning the item, running its check and giving it back to the pool. Two further tests
// cover what a single item cannot show: that the hit zone's ray mask picks out the ball alone, and
// that two spectators use the same meshes. The constructor builds the scene first, because the
// pools are filled by that build.
class GameScenePools : public ContentTest::GameSceneFixture {
protected:
    GameScenePools() { BuildScene(); }

    // Puts the item at y 1 over the court with no rotation unless the caller says otherwise. It
    // checks with EXPECT because gtest's ASSERT macros return without a value and do not compile
    // in a function that returns a reference.
    Object& Spawn(const char* pool, const char* item, Vec3 at = Vec3(0.0f, 1.0f, 4.0f)) {
        Object* object = engine.Pools().Get(pool).Spawn(item, at, QuatIdentity());
        EXPECT_NE(object, nullptr) << item;
        return *object;
    }
    template <class T>
    static T* Below(const Object& object) {
        return object.GetComponentInChildren<T>(true);
    }
};

// One row of the table: where to find the item and what to check on it. The check gets a const
// object, so it can look at the item but not prepare it, and the item is judged as the pool
// delivers it.
struct Item {
    const char* pool;
    const char* item;
    std::function<void(const Object&)> check;
};

class GameScenePoolItems : public GameScenePools, public ::testing::WithParamInterface<Item> {};

// Asks the pool for the name first, so a missing item stops the test before the spawn. The rest
// follows one item through its whole round trip, from active in the scene back to inactive in the
// pool.
TEST_P(GameScenePoolItems, SpawnWithWhatTheGameNeeds) {
    const Item& item = GetParam();
    ASSERT_TRUE(engine.Pools().Get(item.pool).HasItem(item.item));
    Object& spawned = Spawn(item.pool, item.item);
    EXPECT_TRUE(spawned.IsActiveInHierarchy());
    // The name must match exactly, with no suffix for a copy, so code that looks an object up by
    // its item name finds it.
    EXPECT_EQ(spawned.name, item.item);
    item.check(spawned);
    engine.Pools().Get(item.pool).Despawn(spawned);
    // The reference can still be read after the despawn because the pool switches the object off
    // and keeps it for the next spawn.
    EXPECT_FALSE(spawned.IsActiveSelf());
}

// Wants the system on the item's own object, not on a child. Spawning activates the object, so
// with playOnEnable set the effect would start by itself, before its spawner had placed or tuned
// it.
void HasParticles(const Object& object) {
    EXPECT_NE(object.GetComponent<ParticleSystem>(), nullptr);
    EXPECT_FALSE(object.GetComponent<ParticleSystem>()->main.playOnEnable) << "its spawner plays it";
}

// The last argument names each case after its item, as in
// Items/GameScenePoolItems.SpawnWithWhatTheGameNeeds/Ball. Gtest wants such names unique and made
// of letters, digits and underscores, so a new row must not repeat an item name or put a space in
// it.
INSTANTIATE_TEST_SUITE_P(
    Items, GameScenePoolItems,
    ::testing::Values(Item{PoolItems::Generic, "Ball",
                           [](const Object& ball) {
                               EXPECT_EQ(ball.layer, GameLayers::Ball);
                               auto* collider = ball.GetComponent<SphereCollider>();
                               ASSERT_NE(collider, nullptr);
                               EXPECT_GT(collider->GetMaterial().bounciness, 0.5f)
                                   << "the bouncy in-play material";
                               EXPECT_NE(ball.GetComponent<RigidBody>(), nullptr);
                               EXPECT_NE(ball.GetComponent<TouchConstraint>(), nullptr);
                               // GetComponent looks at the ball's own object only, while the
                               // search after it also covers children, inactive ones included.
                               // Together they prove that the trail exists and sits below the
                               // ball.
                               EXPECT_EQ(ball.GetComponent<TrailRenderer>(), nullptr)
                                   << "the trail is on a child";
                               const TrailRenderer* trail = ball.GetComponentInChildren<TrailRenderer>(true);
                               ASSERT_NE(trail, nullptr);
                               EXPECT_NE(&trail->GetObject(), &ball);
                               EXPECT_NE(ball.GetComponentInChildren<ParticleSystem>(true), nullptr)
                                   << "the fuse smokes";
                               // An exact comparison, since the scale is set and not computed. The
                               // sphere collider sits on the same object, so this scale counts for
                               // its size in the world as well.
                               EXPECT_EQ(ball.GetLocalScale(), Vec3(0.6f));
                           }},
                      Item{PoolItems::Generic, "Visitor",
                           [](const Object& visitor) {
                               EXPECT_NE(visitor.GetComponentInChildren<CharacterBody>(true), nullptr);
                               std::vector<Animator*> animators;
                               visitor.GetComponentsInChildren<Animator>(animators, true);
                               EXPECT_EQ(animators.size(), 2u) << "the body's and the eyes'";
                               for (const Animator* animator : animators) {
                                   EXPECT_NE(animator->Controller(), nullptr);
                               }
                               // The body's animator has to come first in the search order, ahead
                               // of the one for the eyes, because the first one found is expected
                               // to take the cheering parameter.
                               EXPECT_TRUE(animators.front()->HasParameter(Animator::Hash("CheeringType")));
                           }},
                      Item{PoolItems::Generic, "DragTut",
                           [](const Object& prompt) {
                               EXPECT_NE(prompt.GetComponentInChildren<MeshRenderer>(true), nullptr);
                           }},
                      Item{PoolItems::Generic, "Tap",
                           [](const Object& prompt) {
                               EXPECT_NE(prompt.GetComponentInChildren<MeshRenderer>(true), nullptr);
                           }},
                      Item{PoolItems::Particles, "Dirt", HasParticles},
                      Item{PoolItems::Particles, "HitParticle", HasParticles},
                      Item{PoolItems::Particles, "Explosion", HasParticles},
                      Item{PoolItems::Particles, "TextEffect",
                           [](const Object& word) {
                               auto* text = word.GetComponent<TextLabel>();
                               ASSERT_NE(text, nullptr);
                               EXPECT_TRUE(text->worldSpace);
                               // Alpha starts at 0, so the word does not flash up at full strength
                               // in the frame it is spawned.
                               EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f) << "it fades itself in";
                           }},
                      Item{PoolItems::Particles, "RewardCoin",
                           [](const Object& coin) {
                               EXPECT_NE(coin.GetComponent<RectTransform>(), nullptr);
                               EXPECT_NE(coin.GetComponent<Image>(), nullptr);
                           }}),
    [](const auto& testCase) { return std::string(testCase.param.item); });

TEST_F(GameScenePools, TheHitZoneRaysSeeTheBombAndNothingElseOverTheCourt) {
    auto& physics = engine.System<PhysicsWorld>();
    Object& ball = Spawn(PoolItems::Generic, "Ball", {0.0f, 1.0f, 5.0f});
    // Without this the ball would start to fall during the frame that follows.
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    Frames(1);
    RaycastHit hit;
    // The ray starts 3 above the ball, at about y 4, and is 10 long, so it reaches well below the
    // floor at y 0. The mask, not the length, decides what it can hit.
    ASSERT_TRUE(physics.Raycast(ball.GetPosition() + Vec3(0.0f, 3.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f,
                                GameLayers::IndicatorRaycastMask, &hit));
    EXPECT_EQ(hit.collider->GetObject().GetRef(), ball.GetRef());
    // Over a character, the floor or a racket the same rays find nothing.
    for (const Object* other : {parts.player.character, parts.opponent.character, parts.player.racket}) {
        // Starts 4 above the object and ends 6 below it, so the object and the floor are both
        // within reach and a miss proves that the mask leaves them out. The ball spawned above is
        // still there, so these rays must not pass through its place.
        Vec3 above = other->GetPosition() + Vec3(0.0f, 4.0f, 0.0f);
        EXPECT_FALSE(physics.Raycast(above, {0.0f, -1.0f, 0.0f}, 10.0f, GameLayers::IndicatorRaycastMask))
            << other->name;
    }
}

TEST_F(GameScenePools, SpectatorsShareTheirMeshes) {
    Object& first = Spawn(PoolItems::Generic, "Visitor");
    // The first visitor is not given back before the second is spawned, so the pool has to supply
    // two separate objects.
    Object& second = Spawn(PoolItems::Generic, "Visitor");
    ASSERT_NE(&first, &second);
    std::vector<MeshRenderer*> a;
    std::vector<MeshRenderer*> b;
    first.GetComponentsInChildren<MeshRenderer>(a, true);
    second.GetComponentsInChildren<MeshRenderer>(b, true);
    // The lists are compared index by index, which only makes sense when both visitors have the
    // same renderers in the same order.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compares which mesh is used, not its contents, so a copy made per visitor fails even if
        // it is identical. With a full crowd such copies would multiply the memory.
        EXPECT_EQ(a[i]->mesh, b[i]->mesh) << a[i]->GetObject().name;
    }
}

} // namespace
