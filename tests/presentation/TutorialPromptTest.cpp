// The tutorial prompts out of the "Generic" pool: the tap prompt pops in, the drag prompt is shown at
// once, and both shrink out and go back when scaled down. One small pool is the whole world.

#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "presentation/DragTut.h"
#include "presentation/TutorialHand.h"
#include "support/EngineFixture.h"

#include <string>

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::DragTut;
using Project::Scripts::TutorialHand;

// One builder serves both prompts: each component type gives a plain function whose address the
// pool takes as its item factory. The component goes on the root, where the tests look for it.
template <class Prompt>
Object& BuildPrompt(Platform::Scene& scene, Object& parent) {
    Object& prompt = scene.CreateObject("Prompt", &parent);
    prompt.SetLocalScale(Vec3(0.7f)); // neither the start nor the shown scale
    scene.CreateObject("Hand", &prompt);
    prompt.AddComponent<Prompt>();
    return prompt;
}

struct PromptCase {
    const char* item;
    float startScale; // as it comes out of the pool
    float shownScale; // 0.2 s later
    // The two components are fetched by their own types, so each case brings a function that finds
    // its own and scales it down.
    void (*scaleDown)(Object&);
};

class TutorialPrompt : public Support::EngineFixture, public ::testing::WithParamInterface<PromptCase> {
protected:
    TutorialPrompt() : pool(engine.Pools().CreatePool("Generic")) {
        pool.AddItem("Tap", &BuildPrompt<TutorialHand>);
        pool.AddItem("DragTut", &BuildPrompt<DragTut>);
    }

    Object& Spawn() {
        Object* object =
            pool.Spawn(GetParam().item, {0.0f, 3.0f, 10.25f}, Platform::EulerToQuat({65.0f, 0.0f, 0.0f}));
        EXPECT_NE(object, nullptr);
        return *object;
    }
    void ScaleDown(Object& prompt) { GetParam().scaleDown(prompt); }
    bool Shown(const Object& prompt) const { return pool.IsSpawned(prompt) && prompt.IsActiveSelf(); }
    // Reads x alone; the first test checks separately that the starting scale is uniform.
    static float ScaleOf(const Object& prompt) { return prompt.GetLocalScale().x; }
    // At 60 Hz, the frame after `seconds` have gone by.
    void FramesFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Platform::ObjectPool& pool;
};

TEST_P(TutorialPrompt, ShowsAtItsSizeAndStaysUntilScaledDown) {
    Object& prompt = Spawn();
    EXPECT_FLOAT_EQ(ScaleOf(prompt), GetParam().startScale);
    EXPECT_EQ(prompt.GetLocalScale(), Vec3(GetParam().startScale)) << "uniform";
    // 0.2 * 60 + 0.5 = 12.5, cut to 12 frames: the whole length of the tap prompt's pop-in, while
    // the drag prompt just keeps its size.
    FramesFor(0.2f);
    EXPECT_NEAR(ScaleOf(prompt),
                TutorialHand::ShownScale * 0.0f + (GetParam().startScale == 0.0f ? 0.2f : 0.53f), 1e-4f);
    Seconds(3.0);
    EXPECT_TRUE(Shown(prompt));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_P(TutorialPrompt, ShrinksOutAndGoesBackToThePool) {
    Object& prompt = Spawn();
    FramesFor(0.5f);
    const float shown = ScaleOf(prompt);
    ScaleDown(prompt);
    float last = shown;
    // The shrink takes 12 frames at 60 Hz. Each of the first 11 must make the prompt smaller with
    // it still out; the two after the loop cover the twelfth and one to spare.
    for (int frame = 1; frame < 12; ++frame) {
        Frames(1);
        ASSERT_TRUE(Shown(prompt)) << "gone early at frame " << frame;
        EXPECT_LT(ScaleOf(prompt), last) << frame;
        last = ScaleOf(prompt);
    }
    Frames(2);
    EXPECT_FALSE(Shown(prompt));
    // Shown is also false for a prompt merely switched off, so the pool is asked as well.
    EXPECT_FALSE(pool.IsSpawned(prompt));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_P(TutorialPrompt, ComesBackFromThePoolAsNew) {
    // Once after a shrink, once after the crowd's clean-up returned it without one.
    Object& first = Spawn();
    // Six frames in, the tap prompt is still growing, so this shrink cuts a pop-in short; the 18
    // frames that follow outlast its 12.
    FramesFor(0.1f);
    ScaleDown(first);
    FramesFor(0.3f);
    ASSERT_FALSE(Shown(first));
    // The first pass follows the shrink above. It ends in DespawnAll with the prompt at full size,
    // and that is what the second pass starts from.
    for (bool cleanedUp : {false, true}) {
        Object& again = Spawn();
        ASSERT_EQ(&again, &first) << "the pool's one instance";
        // A shrunken drag prompt must be back at 0.53 and a full-size tap prompt back at 0, so the
        // scale has to be set afresh on each spawn.
        EXPECT_FLOAT_EQ(ScaleOf(again), GetParam().startScale) << cleanedUp;
        FramesFor(0.2f);
        const float shown = ScaleOf(again);
        EXPECT_GT(shown, 0.1f) << cleanedUp;
        // Longer than a pop-in or a shrink, so a tween left over from the last use would have time
        // to show.
        Seconds(1.0);
        EXPECT_TRUE(Shown(again)) << "nothing of its last use sends it back";
        EXPECT_FLOAT_EQ(ScaleOf(again), shown) << cleanedUp;
        pool.DespawnAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Prompts, TutorialPrompt,
                         ::testing::Values(PromptCase{"Tap", 0.0f, 0.2f,
                                                      [](Object& prompt) {
                                                          prompt.GetComponent<TutorialHand>()->ScaleDown();
                                                      }},
                                           PromptCase{"DragTut", 0.53f, 0.53f,
                                                      [](Object& prompt) {
                                                          prompt.GetComponent<DragTut>()->ScaleDown();
                                                      }}),
                         [](const auto& testCase) { return std::string(testCase.param.item); });

// Kept apart from the parameterised fixture, as only the tap prompt has a pop-in to time or
// interrupt.
class TutorialHandTest : public Support::EngineFixture {
protected:
    TutorialHandTest() : pool(engine.Pools().CreatePool("Generic")) {
        pool.AddItem("Tap", &BuildPrompt<TutorialHand>);
    }
    Platform::ObjectPool& pool;
};

TEST_F(TutorialHandTest, PopsInWithTheDefaultEase) {
    Object& hand = *pool.Spawn("Tap", Vec3(0.0f), Platform::QuatIdentity());
    // 1 - (1 - 0.5)^2 = 0.75, and 0.75 * 0.2 = 0.15; a linear ease would give 0.10.
    Frames(6); // halfway: OutQuad is three quarters of the way
    EXPECT_NEAR(hand.GetLocalScale().x, 0.15f, 2e-3f);
    Frames(6);
    EXPECT_NEAR(hand.GetLocalScale().x, 0.2f, 1e-4f);
}

TEST_F(TutorialHandTest, ScaledDownWhilePoppingInShrinksFromWhereItIs) {
    Object& hand = *pool.Spawn("Tap", Vec3(0.0f), Platform::QuatIdentity());
    // A third of the way: 1 - (2/3)^2 = 5/9, so the scale has reached about 0.11 of its 0.2.
    Frames(4);
    const float reached = hand.GetLocalScale().x;
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 0.2f);
    hand.GetComponent<TutorialHand>()->ScaleDown();
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1u) << "the pop-in is stopped, the shrink alone runs";
    float last = reached;
    // The shrink still takes its full 12 frames although it starts from about 0.11 and not from
    // 0.2.
    for (int frame = 1; frame < 12; ++frame) {
        Frames(1);
        ASSERT_TRUE(pool.IsSpawned(hand)) << frame;
        EXPECT_LT(hand.GetLocalScale().x, last) << "the pop-in no longer pulls it up: frame " << frame;
        last = hand.GetLocalScale().x;
    }
    Frames(2);
    EXPECT_FALSE(pool.IsSpawned(hand)) << "gone 0.2 s after the scale-down";
}

} // namespace
