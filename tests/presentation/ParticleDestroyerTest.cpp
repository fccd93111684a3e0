// The janitor of one-shot particle effects: an effect from the "Particles" pool goes back to it
// once its last particle is gone, every time it is used; one that no pool made is destroyed. With
// the system on a child, the whole effect goes, not the child.

#include "presentation/ParticleDestroyer.h"

#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "scene/PoolItems.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Project::Scripts;
using Platform::Object;
using Platform::ParticleSystem;

namespace {

constexpr float PuffLife = 0.3f; // seconds each particle lives

// A burst of a few particles, on the effect's root or on a child of it.
Object& BuildPuff(Platform::Scene& scene, Object* parent, bool onChild) {
    Object& root = scene.CreateObject("Puff", parent);
    Object& holder = onChild ? scene.CreateObject("System", &root) : root;
    auto& system = holder.AddComponent<ParticleSystem>();
    system.main.duration = 0.1f;
    system.main.looping = false;
    system.main.startLifetime = PuffLife;
    system.main.maxParticles = 8;
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts = {{0.0f, 5}};
    holder.AddComponent<ParticleDestroyer>().isChild = onChild;
    return root;
}

ParticleSystem& SystemOf(const Object& effect) {
    return *effect.GetComponentInChildren<ParticleSystem>(true);
}

struct Case {
    const char* name;
    bool pooled;
    bool onChild;
};

class ParticleDestroyerTest : public Support::EngineFixture, public ::testing::WithParamInterface<Case> {
protected:
    ParticleDestroyerTest() {
        pool = &engine.Pools().CreatePool(PoolItems::Particles);
        pool->AddItem("Puff", [](Platform::Scene& scene, Object& parent) -> Object& {
            return BuildPuff(scene, &parent, false);
        });
        pool->AddItem("NestedPuff", [](Platform::Scene& scene, Object& parent) -> Object& {
            return BuildPuff(scene, &parent, true);
        });
    }

    Object& Take(const Case& c) {
        if (c.pooled) {
            return *pool->Spawn(c.onChild ? "NestedPuff" : "Puff", {1.0f, 0.0f, 2.0f},
                                Platform::QuatIdentity());
        }
        Object* made = nullptr;
        GetScene().Build([&] { made = &BuildPuff(GetScene(), nullptr, c.onChild); });
        return *made;
    }

    Platform::ObjectPool* pool = nullptr;
};

TEST_P(ParticleDestroyerTest, PutsTheEffectAwayOnceItsParticlesAreDone) {
    const Case& c = GetParam();
    // A pooled effect is used again and must go back again; one made by hand is used once.
    for (int use = 0; use < (c.pooled ? 2 : 1); ++use) {
        SCOPED_TRACE(use);
        Object& effect = Take(c);
        const Platform::ObjectRef handle = effect.GetRef();
        Object* holder = &SystemOf(effect).GetObject();
        SystemOf(effect).Play();

        Seconds(PuffLife * 0.5);
        ASSERT_GT(SystemOf(effect).ParticleCount(), 0u);
        EXPECT_TRUE(GetScene().IsAlive(handle)) << "still burning: left alone";
        if (c.pooled) {
            EXPECT_TRUE(pool->IsSpawned(effect));
        }

        Seconds(PuffLife + 0.2);
        if (c.pooled) {
            EXPECT_EQ(pool->SpawnedCount(), 0u);
            EXPECT_FALSE(effect.IsDestroyed());
            EXPECT_FALSE(effect.IsActiveSelf());
            EXPECT_EQ(holder->GetParent(), c.onChild ? &effect : &pool->Root())
                << "the whole effect went back, not the part that holds the system";
        } else {
            EXPECT_FALSE(GetScene().IsAlive(handle));
            EXPECT_EQ(GetScene().Find("Puff"), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticleDestroyerTest,
                         ::testing::Values(Case{"Pooled", true, false}, Case{"PooledOnChild", true, true},
                                           Case{"Made", false, false}, Case{"MadeOnChild", false, true}),
                         [](const ::testing::TestParamInfo<Case>& testCase) { return testCase.param.name; });

// The effects the bomb spawns are returned by nothing else.
TEST(ParticleDestroyerPools, TheBombsEffectsReturnToTheirPoolByThemselves) {
    Platform::Engine engine;
    Platform::HeadlessLoop loop(engine);
    PoolItems::Build(engine);
    Platform::ObjectPool& particles = engine.Pools().Get(PoolItems::Particles);
    for (const char* item : {"Dirt", "HitParticle", "Explosion"}) {
        SCOPED_TRACE(item);
        Object* effect = particles.Spawn(item, {0.0f, 0.0f, 3.0f}, Platform::QuatIdentity());
        ASSERT_NE(effect, nullptr);
        effect->GetComponent<ParticleSystem>()->Play();
        loop.RunFrames(2);
        ASSERT_TRUE(particles.IsSpawned(*effect));
        EXPECT_TRUE(loop.RunUntil([&] { return !particles.IsSpawned(*effect); }, 5.0));
        EXPECT_FALSE(effect->IsDestroyed());
    }
}

} // namespace
