/*
 * Builds the game's particle effects and the bomb's trail in a fixture scene, runs frames and
 * inspects live particles, colours and trail points. Effects start in different ways, and each
 * test keeps to its own: pooled ones wait for Play on the root's system, the fuse smoke and the
 * confetti start when their object becomes active, and the trail shows once its time is set. For
 * pooled effects the root system's stop callback leads to a janitor component, which hands the
 * object back to the pool, so the same instance can be spawned again.
 */
#include "assets/EffectTemplates.h"

#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// Stands in for the game's janitor: returns the pooled effect when its system reports the stop.
struct TestJanitor final : Component {
    // Filled in by the pool's builder just after the component is added, so OnCreate must not use
    // it. It is first needed when a system stops.
    ObjectPool* pool = nullptr;
    // Counts over the whole life of the instance and is not reset between spawns, so after the
    // second spawn of the same instance it must be 2.
    int returns = 0;

    void OnCreate() override {
        // Listens to the system on the effect's root only, so the root needs one, and its stop
        // alone decides when the entire effect goes back.
        GetObject().GetComponent<ParticleSystem>()->onStopped = Callback::Of<&TestJanitor::Stopped>(this);
    }
    void Stopped() {
        ++returns;
        pool->Despawn(GetObject());
    }
};

std::vector<ParticleSystem*> SystemsOf(const Object& object) {
    std::vector<ParticleSystem*> systems;
    object.GetComponentsInChildren<ParticleSystem>(systems, true);
    return systems;
}

size_t LiveParticles(const Object& object) {
    size_t count = 0;
    for (ParticleSystem* system : SystemsOf(object)) {
        count += system->ParticleCount();
    }
    return count;
}

class EffectTemplatesTest : public Support::EngineFixture {
protected:
    // The builder has to run inside the scene's Build callback. Its result is carried out through
    // a pointer, since a reference could not be set from within the lambda.
    Object& Build(Object& (*builder)(Scene&, Object&), Object& parent) {
        Object* made = nullptr;
        GetScene().Build([&] { made = &builder(GetScene(), parent); });
        return *made;
    }
};

struct PooledCase {
    const char* item;
    Object& (*build)(Scene&, Object&);
    // Includes the system on the root itself: Dirt has one in all, and the root must have one.
    size_t systems; // the effect's parts
};

TEST_F(EffectTemplatesTest, PooledEffectsSpawnPlayReturnAndSpawnAgain) {
    const PooledCase cases[] = {
        {"Dirt", &BuildDirt, 1},
        {"HitParticle", &BuildHitParticle, 3},
        {"Explosion", &BuildExplosion, 3},
    };
    ObjectPool& particles = engine.Pools().CreatePool("Particles");
    for (const PooledCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The function pointer is copied into the lambda, so the builder handed to the pool does
        // not refer to the loop's case.
        auto build = c.build;
        particles.AddItem(
            c.item,
            [build, &particles](Scene& scene, Object& parent) -> Object& {
                Object& effect = build(scene, parent);
                effect.AddComponent<TestJanitor>().pool = &particles;
                return effect;
            },
            1);
        // Taken once the item's first instance exists. Two spawns follow, and the count must be
        // the same afterwards; if the second spawn had built a new object, it would be higher.
        size_t instances = particles.InstanceCount();

        // The second round runs on the returned instance, so it also shows that a used effect
        // starts again from empty and can report its stop a second time.
        for (int spawn = 1; spawn <= 2; ++spawn) {
            SCOPED_TRACE(spawn);
            Object* effect = particles.Spawn(c.item, Vec3(1.0f, 0.5f, 2.0f), QuatIdentity());
            ASSERT_NE(effect, nullptr);
            ASSERT_NE(effect->GetComponent<ParticleSystem>(), nullptr)
                << "the spawner plays the root's system";
            std::vector<ParticleSystem*> systems = SystemsOf(*effect);
            EXPECT_EQ(systems.size(), c.systems);
            for (ParticleSystem* system : systems) {
                // A looping system would never stop by itself, so the janitor would not be called
                // and the instance would stay out of the pool.
                EXPECT_FALSE(system->main.looping);
                EXPECT_FALSE(system->main.playOnEnable);
                EXPECT_EQ(system->main.simulationSpace, SimulationSpace::World);
            }
            Frames(2);
            EXPECT_EQ(LiveParticles(*effect), 0u) << "nothing shows before the spawner plays it";

            // Play is called on the root's system alone. The particles expected of every system
            // below show that the child systems start along with it.
            effect->GetComponent<ParticleSystem>()->Play();
            Frames(6);
            for (ParticleSystem* system : systems) {
                EXPECT_GT(system->ParticleCount(), 0u) << system->GetObject().name << " joins in";
            }
            // Short and readable: gone within two seconds, back in the pool by itself.
            EXPECT_TRUE(loop.RunUntil([&] { return !particles.IsSpawned(*effect); }, 2.0));
            EXPECT_EQ(effect->GetComponent<TestJanitor>()->returns, spawn);
            EXPECT_EQ(LiveParticles(*effect), 0u);
        }
        EXPECT_EQ(particles.InstanceCount(), instances) << "the returned instance is spawned again";
    }
}

TEST_F(EffectTemplatesTest, TheExplosionPaintsOrangeFireAndDarkSmokeThatNoCourtWashesOut) {
    Object& ground = Make("Ground");
    Object& explosion = Build(&BuildExplosion, ground);
    explosion.GetComponent<ParticleSystem>()->Play();
    // The colour checks sit inside loops that pass when there are no particles, so these counters
    // make sure that both kinds were really seen.
    int fireSeen = 0;
    int smokeSeen = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        for (ParticleSystem* system : SystemsOf(explosion)) {
            SCOPED_TRACE(system->GetObject().name);
            // Added light turns white over a pale court; painted colour keeps its hue.
            ASSERT_EQ(system->look.blend, ParticleBlend::Alpha);
            const std::string& name = system->GetObject().name;
            // The system named "Smoke" is held to the dark rule and every other one to the fire
            // rule, so renaming that child would put its particles under the wrong check. For
            // fire, (1.0, 0.5, 0.1) passes, while (1.0, 0.9, 0.1) fails because 1.0 is not above
            // 0.9 + 0.2.
            for (Vec4 colour : system->Colors()) {
                if (name == "Smoke") {
                    ++smokeSeen;
                    ASSERT_LT(std::max({colour.r, colour.g, colour.b}), 0.3f)
                        << "dark smoke, frame " << frame;
                } else {
                    ++fireSeen;
                    // Orange to red, never yellow-white: red leads, blue stays low.
                    ASSERT_GT(colour.r, colour.g + 0.2f) << "frame " << frame;
                    ASSERT_LT(colour.b, 0.25f) << "frame " << frame;
                }
            }
        }
    }
    EXPECT_GT(fireSeen, 0);
    EXPECT_GT(smokeSeen, 0);
}

TEST_F(EffectTemplatesTest, MoveDustRisesOnlyWhileTheCharacterWalks) {
    Object& root = Make("PlayerRoot");
    Object& dust = Build(&BuildMoveDust, root);
    ParticleSystem& system = *dust.GetComponent<ParticleSystem>();
    EXPECT_FALSE(system.main.playOnEnable);
    EXPECT_TRUE(system.main.looping);

    // The system is playing and looping from here on, yet must emit nothing while its parent
    // rests: the dust comes from movement, not from time.
    system.Play();
    Seconds(0.5);
    EXPECT_EQ(system.ParticleCount(), 0u) << "standing still";
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty steps of 0.06 carry the root 1.8 towards negative z, so the path behind it has
        // the larger z. At the end the puffs must lie above -1.8 - 0.5 = -2.3.
        root.SetPosition(root.GetPosition() + Vec3(0.0f, 0.0f, -0.06f));
        Frames(1);
    }
    EXPECT_GT(system.ParticleCount(), 3u);
    EXPECT_TRUE(std::all_of(system.Positions().begin(), system.Positions().end(), [&](Vec3 p) {
        return p.z > root.GetPosition().z - 0.5f;
    })) << "puffs stay on the path behind, not carried along";
    // Stopping ends the emission; the puffs already out have one second to die away.
    system.Stop();
    Seconds(1.0);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(EffectTemplatesTest, FuseSmokeLoopsFromTheMomentItIsShown) {
    Object& ball = Make("Ball");
    // The smoke is built under an inactive ball and Play is never called, so becoming active is
    // what has to start it. Five seconds later it must still be emitting, which a single burst
    // would not be.
    ball.SetActive(false);
    Object& smoke = Build(&BuildSmokeTrail, ball);
    ball.SetActive(true);
    Seconds(5.0);
    for (ParticleSystem* system : SystemsOf(smoke)) {
        SCOPED_TRACE(system->GetObject().name);
        EXPECT_TRUE(system->main.looping);
        EXPECT_TRUE(system->IsEmitting());
        EXPECT_GT(system->ParticleCount(), 0u);
    }
}

TEST_F(EffectTemplatesTest, ConfettiFiresWhenShownInManyColoursAndEnds) {
    Object& pipe = Make("ConfettiPipe");
    // Made before the firework so that it takes index 0 and the firework index 1, the place
    // checked below.
    Make("Pipe", &pipe);
    Object& firework = Build(&BuildConfettiFirework, pipe);
    ASSERT_EQ(pipe.GetChild(1), &firework) << "the pipe's firework is its child at index 1";
    // Hidden before any frame has run, so the half second that follows must leave it without
    // particles. Activation alone sets it off later.
    firework.SetActive(false);
    Seconds(0.5);
    ParticleSystem& system = *firework.GetComponent<ParticleSystem>();
    EXPECT_EQ(system.ParticleCount(), 0u);

    firework.SetActive(true);
    Seconds(0.8);
    std::set<std::tuple<float, float, float>> colours;
    for (Vec4 colour : system.Colors()) {
        // Alpha is left out of the key, so two particles of one tint at different opacity count as
        // one colour.
        colours.insert({colour.r, colour.g, colour.b});
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_TRUE(std::any_of(system.Positions().begin(), system.Positions().end(), [](Vec3 p) {
        return p.y > 2.0f;
    })) << "it shoots up out of the pipe";
    EXPECT_TRUE(loop.RunUntil([&] { return !system.IsAlive(); }, 5.0)) << "a firework, not a fountain";
}

TEST_F(EffectTemplatesTest, BombTrailShowsOnlyWhileItsTimeIsSet) {
    Object& ball = Make("Ball");
    Object& trailObject = Build(&BuildBombTrail, ball);
    TrailRenderer& trail = *trailObject.GetComponent<TrailRenderer>();
    // Each step moves the ball 0.2 and then runs a frame, so the trail gets a new position to lay
    // a point at every time.
    auto fly = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ball.SetPosition(ball.GetPosition() + Vec3(0.0f, 0.0f, -0.2f));
            Frames(1);
        }
    };
    // The trail's time has not been set yet, so ten steps of flight lay nothing. The same flight
    // after it is set to 0.45 lays one point per step, ten in all.
    fly(10);
    EXPECT_EQ(trail.LaidCount(), 0u) << "no trail before a racket hit";
    trail.time = 0.45f;
    fly(10);
    EXPECT_EQ(trail.LaidCount(), 10u);
    // The newest point, next to the ball, is at the back of the list and the oldest at the front.
    EXPECT_GT(trail.Points().back().width, trail.Points().front().width) << "widest at the bomb";
}

} // namespace
