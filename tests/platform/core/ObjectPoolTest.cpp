/*
 * Tests an object pool through one pool with two items: "Ball", preloaded and journalled, and
 * "Visitor", made on demand. Tests spawn and despawn through the pool, then check activity,
 * parents, instance counts and handles. Despawned objects stay in the pool, so pointers to them
 * can still be read afterwards.
 */
#include "platform/core/ObjectPool.h"

#include "platform/core/LogCapture.h"
#include "platform/core/PoolManager.h"
#include "support/EngineFixture.h"
#include "support/HookRecorder.h"

#include <algorithm>

using namespace Platform;
using Support::HookRecorder;

namespace {

class ObjectPoolTest : public Support::EngineFixture {
protected:
    ObjectPoolTest() {
        ObjectPool& pool = engine.Pools().CreatePool("Generic");
        // The factory builds the instance under the parent it is given and returns its top object.
        // It can run again at a later spawn, so it captures the fixture to reach the journal. The
        // trailing 2 is the number built in advance.
        pool.AddItem(
            "Ball",
            [this](Scene& scene, Object& parent) -> Object& {
                Object& ball = scene.CreateObject("Ball", &parent);
                scene.CreateObject("Trail", &ball);
                ball.AddComponent<HookRecorder>(journal, "ball");
                return ball;
            },
            2);
        // No preload count is given, so no Visitor exists until one is spawned.
        pool.AddItem("Visitor", [](Scene& scene, Object& parent) -> Object& {
            return scene.CreateObject("Visitor", &parent);
        });
    }
    ObjectPool& Generic() { return engine.Pools().Get("Generic"); }
    long Count(const std::string& line) const { return std::count(journal.begin(), journal.end(), line); }

    std::vector<std::string> journal;
};

TEST_F(ObjectPoolTest, PreloadedItemsAreCreatedInactive) {
    EXPECT_EQ(Generic().InstanceCount(), 2u);
    EXPECT_EQ(Count("ball:create"), 2);
    // Preloading runs the creation hook but not the enable hook, which waits for a spawn.
    EXPECT_EQ(Count("ball:enable"), 0);
}

TEST_F(ObjectPoolTest, EverySpawnEnablesAndEveryDespawnDisables) {
    Object* ball = Generic().Spawn("Ball", Vec3(1, 2, 3), EulerToQuat({0, 90, 0}));
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsActiveInHierarchy());
    EXPECT_NEAR(ball->GetPosition().y, 2.0f, 1e-5f);
    Generic().Despawn(*ball);
    EXPECT_FALSE(ball->IsActiveInHierarchy());
    // The pool may hand out the same ball or the other preloaded one; the checks below accept
    // either.
    Object* again = Generic().Spawn("Ball", Vec3(0), QuatIdentity());
    // Counted over both balls, since they share a journal: two spawns, one despawn.
    EXPECT_EQ(Count("ball:enable"), 2);
    EXPECT_EQ(Count("ball:disable"), 1);
    EXPECT_EQ(Generic().InstanceCount(), 2u) << "an idle instance is reused, not rebuilt";
    EXPECT_TRUE(again == ball || Generic().IsSpawned(*again));
}

TEST_F(ObjectPoolTest, SpawnUnderAParentSitsAtItsOrigin) {
    Object& counter = Make("counter");
    counter.SetLocalPosition({5, 5, 0});
    // With no position given, the coin takes the counter's, so its world x is 5.
    Object* coin = Generic().Spawn("Visitor", counter);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetParent(), &counter);
    EXPECT_NEAR(coin->GetPosition().x, 5.0f, 1e-5f);
}

TEST_F(ObjectPoolTest, DespawnAllReturnsEverySpawnedItem) {
    std::vector<Object*> spawned;
    for (int i = 0; i < 5; ++i) {
        // Even i gives three Visitors, odd i two Balls. The Balls come from the preload and the
        // Visitors are new, which makes five instances in all.
        spawned.push_back(Generic().Spawn(i % 2 ? "Ball" : "Visitor", Vec3(0), QuatIdentity()));
    }
    EXPECT_EQ(Generic().SpawnedCount(), 5u);
    Generic().DespawnAll();
    EXPECT_EQ(Generic().SpawnedCount(), 0u);
    for (Object* object : spawned) {
        EXPECT_FALSE(object->IsActiveInHierarchy());
        // Returned objects go back under the pool's root, whatever their parent was.
        EXPECT_EQ(object->GetParent(), &Generic().Root());
    }
    // The pool made what it lacked, and keeps all of it.
    EXPECT_EQ(Generic().InstanceCount(), 5u);
}

TEST_F(ObjectPoolTest, ADespawnedObjectsOldHandlesGoStale) {
    Object* ball = Generic().Spawn("Ball", Vec3(0), QuatIdentity());
    // Taken while the ball is spawned. Despawning ends the handle but not the object, so an old
    // holder can't reach the ball's next use, while a newly taken handle is alive.
    ObjectRef before = ball->GetRef();
    Generic().Despawn(*ball);
    EXPECT_FALSE(GetScene().IsAlive(before));
    EXPECT_TRUE(GetScene().IsAlive(ball->GetRef()));
}

TEST_F(ObjectPoolTest, MistakesAreReportedNotFatal) {
    LogCapture log;
    Object& stranger = Make("stranger");
    // An object the pool did not spawn is left as it was, still active, with a warning.
    Generic().Despawn(stranger);
    EXPECT_TRUE(stranger.IsActiveInHierarchy());
    // An unknown item gives null and an error in the log, so callers must check the result.
    EXPECT_EQ(Generic().Spawn("Nothing", Vec3(0), QuatIdentity()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stranger was not spawned"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no item Nothing"));
}

} // namespace
