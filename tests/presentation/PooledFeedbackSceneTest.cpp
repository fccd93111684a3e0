// The floating words and the tutorial prompts as the game scene builds them: taken from their pools
// where the characters and the game controller put them, each carries its component, plays and goes
// back, and a word over a character reads the right way round from the camera.

#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/TextLabel.h"
#include "presentation/DragTut.h"
#include "presentation/TextEffect.h"
#include "presentation/TutorialHand.h"
#include "scene/GameSceneFixture.h"
#include "scene/PoolItems.h"

#include <glm/geometric.hpp>
#include <string>

namespace {

using Platform::Object;
using Platform::Vec3;
using namespace Project::Scripts;

// googletest makes a new fixture for every test, so each one starts from its own freshly built and
// settled scene. The tests take objects straight from that scene's pools and drive their
// components by hand.
class PooledFeedbackScene : public ContentTest::GameSceneFixture {
protected:
    PooledFeedbackScene() {
        BuildScene();
        Seconds(0.5); // past the level set-up's own spawns and clean-up
    }

    Platform::ObjectPool& Pool(const char* name) { return engine.Pools().Get(name); }
    // Takes the angles in degrees. The check is EXPECT because ASSERT macros need a void function;
    // the result is dereferenced either way, so the item must be one the pool can hand out.
    Object& Spawn(const char* pool, const char* item, Vec3 at, Vec3 euler) {
        Object* object = Pool(pool).Spawn(item, at, Platform::EulerToQuat(euler));
        EXPECT_NE(object, nullptr) << item;
        return *object;
    }
};

struct WordCase {
    bool playersEffect;
    float zBack;     // toward the character's own back
    float minFacing; // cosine between the word's and the camera's view directions
};

class PooledFeedbackWords : public PooledFeedbackScene, public ::testing::WithParamInterface<WordCase> {};

TEST_P(PooledFeedbackWords, AWordOverACharacterPlaysFacingTheCameraAndGoesBack) {
    const WordCase& side = GetParam();
    const Object& character = side.playersEffect ? *parts.player.character : *parts.opponent.character;
    const Vec3 p = character.GetPosition();
    // Both cases spawn with the same 65-degree tilt; Play is told the side and sets the tilt that
    // the facing check below depends on.
    Object& word =
        Spawn(PoolItems::Particles, "TextEffect", {p.x, p.y + 2.0f, p.z + side.zBack}, {65.0f, 180.0f, 0.0f});
    auto* effect = word.GetComponent<TextEffect>();
    ASSERT_NE(effect, nullptr);
    const auto* label = word.GetComponent<Platform::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(word.GetLocalScale(), Vec3(0.0f));

    effect->Play(TextFeedback::BallHitPlayer, 0.5f, side.playersEffect);
    // At 0.3 s of a 0.5 s play the word is past its pop-in and not yet fading, so its scale is
    // above 1 and it has begun to rise.
    Seconds(0.3);
    EXPECT_FALSE(label->text.empty());
    EXPECT_EQ(label->GetColour(), Platform::Rgba8(255, 88, 0));
    EXPECT_GT(word.GetLocalScale().x, 1.0f);
    EXPECT_GT(word.GetPosition().y, p.y + 2.0f) << "rising";

    const Object& camera = parts.arena.camera->GetObject();
    // Forward alone would also pass a word rolled upside down, so the up and right axes are
    // checked too; 0.5 lets each be up to 60 degrees off.
    EXPECT_GT(glm::dot(word.Forward(), camera.Forward()), side.minFacing) << "seen from the front";
    EXPECT_GT(glm::dot(word.Up(), camera.Up()), 0.5f) << "upright on the screen";
    EXPECT_GT(glm::dot(word.Right(), camera.Right()), 0.5f) << "read left to right";

    // 0.3 + 0.25 = 0.55 s, just past the end of the play.
    Seconds(0.25);
    EXPECT_FALSE(Pool(PoolItems::Particles).IsSpawned(word));
    EXPECT_FALSE(word.IsActiveSelf());
}

// A cosine of 0.99 is about 8 degrees and 0.7 about 46, so the player's word must nearly face the
// camera while the opponent's may lean further away.
INSTANTIATE_TEST_SUITE_P(Characters, PooledFeedbackWords,
                         ::testing::Values(WordCase{true, 0.65f, 0.99f}, WordCase{false, -0.65f, 0.7f}),
                         [](const auto& testCase) {
                             return testCase.param.playersEffect ? "Player" : "Opponent";
                         });

TEST_F(PooledFeedbackScene, AKnockedOutDodgeWordGoesAtOnce) {
    Object& word = Spawn(PoolItems::Particles, "TextEffect", {0.0f, 2.0f, 9.05f}, {65.0f, 180.0f, 0.0f});
    auto* effect = word.GetComponent<TextEffect>();
    ASSERT_NE(effect, nullptr);
    effect->Play(TextFeedback::DodgedBall, 0.5f, true);
    // Mid-play, with 0.3 s still to go. No frame runs between the kill and the checks, so the
    // return must happen inside the call.
    Seconds(0.2);
    effect->KillBeforeTime();
    EXPECT_FALSE(Pool(PoolItems::Particles).IsSpawned(word));
    EXPECT_FALSE(word.IsActiveSelf());
}

TEST_F(PooledFeedbackScene, TheTapPromptPopsInAndShrinksBackIntoThePool) {
    Object& prompt = Spawn(PoolItems::Generic, "Tap", {0.0f, 3.0f, 10.25f}, {65.0f, 0.0f, 0.0f});
    auto* hand = prompt.GetComponent<TutorialHand>();
    ASSERT_NE(hand, nullptr) << "on the prompt's root";
    // Spawning alone starts the pop-in from zero; it takes 0.2 s, so 0.25 s leaves it settled.
    EXPECT_EQ(prompt.GetLocalScale(), Vec3(0.0f));
    Seconds(0.25);
    EXPECT_NEAR(prompt.GetLocalScale().x, 0.2f, 1e-4f);
    hand->ScaleDown();
    Seconds(0.25);
    EXPECT_FALSE(Pool(PoolItems::Generic).IsSpawned(prompt));
}

TEST_F(PooledFeedbackScene, TheDragPromptShowsAtOnceAndShrinksBackIntoThePool) {
    Object& prompt = Spawn(PoolItems::Generic, "DragTut", {0.0f, 2.2f, 10.37f}, {-90.0f, 0.0f, 0.0f});
    auto* drag = prompt.GetComponent<DragTut>();
    ASSERT_NE(drag, nullptr) << "on the prompt's root";
    EXPECT_EQ(prompt.GetLocalScale(), Vec3(0.53f));
    drag->ScaleDown();
    // Halfway through the 0.2 s shrink the prompt is smaller but still spawned; the next 0.15 s
    // carry it past the end.
    Seconds(0.1);
    EXPECT_LT(prompt.GetLocalScale().x, 0.53f);
    EXPECT_TRUE(Pool(PoolItems::Generic).IsSpawned(prompt));
    Seconds(0.15);
    EXPECT_FALSE(Pool(PoolItems::Generic).IsSpawned(prompt));
}

} // namespace
