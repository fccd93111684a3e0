// The room the built scene makes for its fullest moments: a full house and the largest payout come
// out of the pools without growing a child list or the engine's list of renderers. A list that
// grows in play moves its storage, which is what these look for.

#include "scene/PlayCapacity.h"

#include "GameSceneFixture.h"
#include "interface/RewardCoin.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "presentation/VisitorController.h"
#include "scene/PoolItems.h"

using namespace Platform;
using namespace Project::Scripts;

namespace {

// The constructor builds the scene, so a test body starts with `parts` and `engine` ready and
// takes its "before" figures from a scene in which nothing has been played yet.
class PlayCapacityTest : public ContentTest::GameSceneFixture {
protected:
    PlayCapacityTest() { BuildScene(); }
};

TEST_F(PlayCapacityTest, AFullHouseTakesEverySeatWithoutGrowingAList) {
    Object& crowd = *parts.arena.crowd;
    const size_t seated = crowd.ChildCount();
    // The address of the storage is kept, not the length: the list is meant to get longer, and
    // only a move to new storage changes what data() returns.
    const Object* const* seats = crowd.Children().data();
    const auto& renderers = engine.System<GraphicsWorld>().Renderers();
    const size_t shownBefore = renderers.size();
    MeshRenderer* const* shown = renderers.data();
    const auto& animators = engine.System<AnimationSystem>().Animators();
    Animator* const* animated = animators.data();

    crowd.GetComponent<VisitorController>()->FillSeats(100);

    ASSERT_EQ(crowd.ChildCount(), seated + parts.arena.seatSlots.size());
    EXPECT_EQ(crowd.Children().data(), seats);
    // Without new renderers the unchanged address below would prove nothing, so the test first
    // makes sure that the crowd really added some.
    ASSERT_GT(renderers.size(), shownBefore);
    EXPECT_EQ(renderers.data(), shown);
    EXPECT_EQ(animators.data(), animated);
}

TEST_F(PlayCapacityTest, TheLargestPayoutComesOutUnderTheCounterWithoutGrowingAList) {
    Object& counter = parts.hud.currencyCounter->GetObject();
    const Object* const* coins = counter.Children().data();
    ObjectPool& particles = engine.Pools().Get(PoolItems::Particles);
    const size_t instances = particles.InstanceCount();

    const int32_t payout = PlayCapacity::LargestPayout(settings.records->levels);
    for (int32_t i = 0; i < payout; ++i) {
        // Each coin hangs under the counter, so the counter's child list lengthens by one per
        // turn. The assertion stops at the first coin the pool fails to give.
        ASSERT_NE(particles.Spawn("RewardCoin", counter), nullptr);
    }

    // An equal count means that every coin was an instance made beforehand, none made on demand.
    EXPECT_EQ(particles.InstanceCount(), instances) << "the pool holds the whole payout";
    EXPECT_EQ(counter.Children().data(), coins);
}

TEST(PlayCapacityPayout, IsTheLargestRewardDoubledAndNeverNoneNorMoreThanFly) {
    struct Case {
        std::vector<int32_t> rewards;
        int32_t payout;
    };
    // The largest reward counts, not the sum: 40, 120 and 60 give 120 * 2 = 240. Zero, negative
    // and absent rewards are raised to 1, hence 2. The last reward is the largest int32_t, whose
    // double does not fit the type, so the cap must hold there too.
    const std::vector<Case> cases = {{{40, 120, 60}, 240},
                                     {{7}, 14},
                                     {{0, -5}, 2},
                                     {{}, 2},
                                     {{1000000}, RewardCoin::MaxFlying},
                                     {{std::numeric_limits<int32_t>::max()}, RewardCoin::MaxFlying}};
    for (const Case& c : cases) {
        std::vector<Level> levels;
        for (int32_t reward : c.rewards) {
            Level level;
            level.reward = reward;
            levels.push_back(level);
        }
        EXPECT_EQ(PlayCapacity::LargestPayout(levels), c.payout) << c.rewards.size() << " levels";
    }
}

} // namespace
