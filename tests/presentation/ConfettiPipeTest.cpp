// The confetti pipes: they rise after their delay and fire once up, and a reset sinks them and puts
// the firework away, but leaves a rise under way to finish. The arena builds them ready to use.

#include "presentation/ConfettiPipe.h"

#include "assets/EffectTemplates.h"
#include "assets/NamedMaterials.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/MaterialLibrary.h"
#include "scene/ArenaBuilder.h"
#include "scene/GameSceneParts.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Project::Scripts;
using Platform::Object;
using Platform::ParticleSystem;

namespace {

// Holds one pipe built outside the arena, so each test can drive it with Activate and Reset, step
// time with Seconds or Frames, and read the outcome from its height, the firework's active flag
// and the particle count.
class ConfettiPipeTest : public Support::EngineFixture {
protected:
    // A pipe as the arena lays one out: its look first, the firework second, hidden.
    ConfettiPipeTest() {
        GetScene().Build([&] {
            Object& object = Make("ConfettiPipe");
            object.SetLocalPosition({5.0f, 0.0f, 7.4f});
            Make("Pipe", &object);
            firework = &BuildConfettiFirework(GetScene(), object);
            firework->SetActive(false);
            pipe = &object.AddComponent<ConfettiPipe>();
        });
        particles = firework->GetComponent<ParticleSystem>();
        // Taken before any Activate, so it is the pose a reset must restore and the x and z a rise
        // must keep.
        rest = pipe->GetObject().GetLocalPosition();
    }

    float Height() const { return pipe->GetObject().GetLocalPosition().y; }

    ConfettiPipe* pipe = nullptr;
    Object* firework = nullptr;
    ParticleSystem* particles = nullptr;
    Platform::Vec3 rest{0.0f};
};

TEST(ConfettiPipeArena, EveryPipeCarriesItsComponentAndAHiddenFirework) {
    Platform::Engine engine;
    NamedMaterials::Register(engine.System<Platform::MaterialLibrary>());
    ArenaParts arena;
    engine.GetScene().Build([&] { ArenaBuilder::Build(engine, arena); });
    // Without this an empty arena would skip the loop and pass; the size check after it lets one
    // index serve both lists.
    ASSERT_FALSE(arena.confettiPipes.empty());
    ASSERT_EQ(arena.confettiPipeComponents.size(), arena.confettiPipes.size());
    for (size_t i = 0; i < arena.confettiPipes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arena.confettiPipes[i]->GetComponent<ConfettiPipe>(), arena.confettiPipeComponents[i]);
        Object* child = arena.confettiPipes[i]->GetChild(ConfettiPipe::FireworkChild);
        ASSERT_NE(child->GetComponent<ParticleSystem>(), nullptr);
        EXPECT_FALSE(child->IsActiveSelf());
        EXPECT_FLOAT_EQ(arena.confettiPipes[i]->GetLocalPosition().y, 0.0f);
    }
}

TEST_F(ConfettiPipeTest, RisesAfterItsDelayThenFires) {
    pipe->Activate(0.2f);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "the delay holds the pipe down";
    EXPECT_FALSE(firework->IsActiveSelf());

    // 0.35 s since Activate, so 0.15 s past the 0.2 s delay: the rise must last longer than that.
    Seconds(0.2); // mid-rise
    EXPECT_GT(Height(), 0.0f);
    EXPECT_LT(Height(), ConfettiPipe::RaisedHeight);
    EXPECT_FALSE(firework->IsActiveSelf()) << "the firework waits for the top";

    // 0.55 s in all, which leaves the rise at most about 0.35 s after the delay to reach the top.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Height(), ConfettiPipe::RaisedHeight);
    EXPECT_FLOAT_EQ(pipe->GetObject().GetLocalPosition().x, rest.x);
    EXPECT_FLOAT_EQ(pipe->GetObject().GetLocalPosition().z, rest.z);
    EXPECT_TRUE(firework->IsActiveInHierarchy());
    // The test never calls Play, so particles here come from activation alone.
    Frames(2);
    EXPECT_GT(particles->ParticleCount(), 0u) << "shown, the firework bursts by itself";
}

TEST_F(ConfettiPipeTest, ResetSinksARaisedPipeAndPutsTheFireworkAway) {
    pipe->Activate(0.2f);
    Seconds(0.6);
    ASSERT_GT(particles->ParticleCount(), 0u);

    pipe->Reset();
    EXPECT_EQ(pipe->GetObject().GetLocalPosition(), rest);
    EXPECT_FALSE(firework->IsActiveSelf());
    // No frame runs between Reset and this check, so the particles must be cleared within the call
    // itself.
    EXPECT_EQ(particles->ParticleCount(), 0u);

    // The next win fires it again.
    pipe->Activate(0.2f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Height(), ConfettiPipe::RaisedHeight);
    EXPECT_GT(particles->ParticleCount(), 0u);
}

TEST_F(ConfettiPipeTest, AResetDuringTheRiseLetsItFinishAndFire) {
    pipe->Activate(0.0f);
    Seconds(0.1);
    // Makes sure the reset really lands mid-rise; on a pipe still at rest the next check would
    // prove nothing.
    ASSERT_GT(Height(), 0.0f);
    pipe->Reset();
    // Read before another frame runs, while the sunk height still shows; the unfinished rise then
    // lifts the pipe again.
    EXPECT_FLOAT_EQ(Height(), 0.0f);

    // Activate is not called again, so reaching the top and firing can only come from the first
    // rise.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Height(), ConfettiPipe::RaisedHeight);
    EXPECT_TRUE(firework->IsActiveSelf());
}

} // namespace
