// One reward coin: it pops where it was put, flies into the coin counter after its delay, arrives
// 0.62 s after a coin without delay, counts one coin with a light pulse and goes back to its pool.

#include "interface/RewardCoin.h"

#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace Project::Scripts;

namespace {

class RewardCoinFlight : public Support::SceneFixture {
protected:
    Platform::ObjectPool& Coins() { return engine.Pools().Get("Particles"); }
};

TEST_F(RewardCoinFlight, ArrivesAfterItsDelayAndCountsItselfOnce) {
    SetStoreInt(Constants::VibrationOn, 0); // on
    for (const float delay : {0.0f, 0.3f}) {
        SCOPED_TRACE(delay);
        StartGame();
        Seconds(0.5);
        // An open screen with coins still to come, so that one arrival does not close it.
        game.controller->LevelCompleted();
        Seconds(0.6); // the display's coin, where coins start, has grown in
        const double start = game.controller->GetState().currency;
        const int32_t owed = game.controller->GetState().rewardCurrency;
        Platform::RectTransform& counter = *game.currencyCounter;
        Platform::Object& display = *game.controller->hud.levelOverCoinDisplay->GetObject().GetChild(2);

        Platform::Object* object = Coins().Spawn("RewardCoin", display);
        ASSERT_NE(object, nullptr);
        object->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({300.0f, -200.0f});
        const Platform::Vec3 seenAt = object->GetPosition();
        object->GetComponent<RewardCoin>()->Reward(counter, delay);
        EXPECT_EQ(object->GetParent(), &counter.GetObject());
        Support::ExpectNear(object->GetPosition(), seenAt, 1e-3f);
        EXPECT_EQ(object->GetLocalScale(), Platform::Vec3(0.5f, 0.5f, 0.0f));

        const int64_t pulses = haptics.Counters().light;
        auto& rect = *object->GetComponent<Platform::RectTransform>();
        const Platform::Vec2 from = rect.GetAnchoredPosition();
        Seconds(delay + 0.2);
        Support::ExpectNear(rect.GetAnchoredPosition(), from, 1e-3f);
        Seconds(0.22);
        const float way = glm::length(RewardCoin::Destination - from);
        Support::ExpectNear(rect.GetAnchoredPosition(), glm::mix(from, RewardCoin::Destination, 0.5f),
                            0.05f * way + 1.0f);
        Seconds(0.14);
        EXPECT_EQ(game.controller->GetState().currency, start) << "still flying";
        EXPECT_TRUE(Coins().IsSpawned(*object));
        EXPECT_LT(object->GetLocalScale().x, 0.5f) << "shrinking in its last 0.05 s";
        Seconds(0.1);
        EXPECT_EQ(game.controller->GetState().currency, start + 1);
        EXPECT_EQ(game.controller->GetState().rewardCurrency, owed - 1);
        EXPECT_EQ(haptics.Counters().light - pulses, 1);
        EXPECT_FALSE(Coins().IsSpawned(*object)) << "back in its pool";
        Seconds(1.0);
        EXPECT_EQ(game.controller->GetState().currency, start + 1) << "counted once";
    }
}

} // namespace
