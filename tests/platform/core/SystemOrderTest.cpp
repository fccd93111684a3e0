// The systems take their declared places in every phase, whatever order they were made in.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/effects/ParticleSystem.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using Journal = std::vector<std::string>;

// Notes its name in every phase; a hook may run on input once.
template <SystemOrder Rank, char Name>
struct Probe final : EngineSystem {
    // Two probes with the same Rank are still separate types as long as Name differs, which is how
    // b and c can share SystemOrder::Physics and yet be two systems.
    static constexpr SystemOrder Order = Rank;
    explicit Probe(Engine&) {}
    // Null until a test sets it; a probe without a journal notes nothing.
    Journal* journal = nullptr;
    std::function<void()> onFirstInput;
    void Note(const char* phase) {
        if (journal != nullptr) {
            journal->push_back(std::string(phase) + ":" + Name);
        }
    }
    void OnInput() override {
        Note("input");
        if (onFirstInput) {
            // A moved-from std::function is left in an unspecified state, so the member is cleared
            // by hand. Calling the local copy keeps the hook alive while it runs and stops a
            // second run.
            std::function<void()> once = std::move(onFirstInput);
            onFirstInput = nullptr;
            once();
        }
    }
    void OnPhysicsStep(float) override { Note("physics"); }
    void OnAnimate(float) override { Note("animate"); }
    void OnRender() override { Note("render"); }
    void OnApplicationPause(bool) override { Note("pause"); }
};

using Early = Probe<SystemOrder::Input, 'a'>;
using Middle = Probe<SystemOrder::Physics, 'b'>;
using MiddleToo = Probe<SystemOrder::Physics, 'c'>;
using Late = Probe<SystemOrder::Diagnostics, 'd'>;

class SystemOrderTest : public Support::EngineFixture {
protected:
    template <class T>
    T& Listen() {
        // The first request for a type makes the system, so the order of the Listen calls is the
        // order of making.
        T& system = engine.System<T>();
        system.journal = &journal;
        return system;
    }
    // One frame with exactly one fixed step.
    void OneFrame() {
        // The fixed step equals the frame, so physics runs once; two steps would list each name
        // twice in that phase.
        engine.time.fixedDeltaTime = 1.0f / 60.0f;
        Frames(1);
    }
    Journal Phase(const std::string& phase) const {
        Journal lines;
        for (const std::string& line : journal) {
            // rfind from position 0 matches only a prefix: for "input", the line "input:a" yields
            // "a".
            if (line.rfind(phase + ":", 0) == 0) {
                lines.push_back(line.substr(phase.size() + 1));
            }
        }
        return lines;
    }
    Journal journal;
};

TEST_F(SystemOrderTest, EveryPhaseRunsTheSystemsByTheirDeclaredOrderWhateverTheyWereMadeIn) {
    // Made as d, c, a, b, which agrees neither with the declared order nor with the names' order.
    Listen<Late>();
    Listen<MiddleToo>();
    Listen<Early>();
    Listen<Middle>();
    OneFrame();
    // The frame fills the other four phases; the pause phase is noted only through this call.
    engine.Pause(true);
    // Of one order, as they were made: c before b.
    const Journal expected{"a", "c", "b", "d"};
    for (const char* phase : {"input", "physics", "animate", "render", "pause"}) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(Phase(phase), expected);
    }
}

TEST_F(SystemOrderTest, ASystemMadeDuringAPhaseJoinsItOnlyWhenItsPlaceIsStillAhead) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Journal&)> make;
        Journal firstInput;
        Journal secondInput;
    };
    const Case cases[] = {
        {"made ahead of the walk",
         [](Engine& made, Journal& lines) { made.System<Late>().journal = &lines; },
         {"b", "d"},
         {"b", "d"}},
        // The one that made it does not run twice; the new one waits for the next frame.
        {"made behind the walk",
         [](Engine& made, Journal& lines) { made.System<Early>().journal = &lines; },
         {"b"},
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, since a Late or Early left from the case before would
        // already be in place.
        Engine fresh;
        Journal lines;
        Middle& middle = fresh.System<Middle>();
        middle.journal = &lines;
        // The hook runs after b has noted its own input, so b comes ahead of a system made here
        // and joined in the same frame.
        middle.onFirstInput = [&] {
            c.make(fresh, lines);
        };
        auto inputs = [&lines] {
            Journal input;
            for (const std::string& line : lines) {
                if (line.rfind("input:", 0) == 0) {
                    input.push_back(line.substr(6));
                }
            }
            // Emptied after reading, so the second call reports the second frame alone.
            lines.clear();
            return input;
        };
        fresh.Step(1.0f / 60.0f);
        EXPECT_EQ(inputs(), c.firstInput);
        fresh.Step(1.0f / 60.0f);
        EXPECT_EQ(inputs(), c.secondInput);
    }
}

std::shared_ptr<AnimatorController> HoldArm(float degrees) {
    auto clip = std::make_shared<AnimationClip>("Raise", 1.0f, true);
    // One key at time 0 holds the arm at the same angle, so the pose does not depend on how far
    // the clip has played.
    clip->Rotation("Arm").Key(0.0f, {degrees, 0.0f, 0.0f});
    auto controller = std::make_shared<AnimatorController>("Arm");
    controller->AddState("Raise", clip);
    controller->Finish();
    return controller;
}

// A spark emitted from a hand is born where the hand is posed in that frame, even when the effects
// were running before anything was animated.
TEST_F(SystemOrderTest, ParticlesAreEmittedFromTheBonesAsPosedInTheSameFrame) {
    // Asked for before the Animator exists, so making order would put effects first; only the
    // declared order can give the right result.
    engine.System<EffectsSystem>();
    Object& model = Make("Model");
    Object& arm = Make("Arm", &model);
    Object& hand = Make("Hand", &arm);
    // One unit along the arm: 90 degrees about x carries the hand from (0, 1, 0) to (0, 0, 1),
    // about 1.41 away.
    hand.SetLocalPosition({0.0f, 1.0f, 0.0f});
    model.AddComponent<Skeleton>().AddBone(arm);
    model.AddComponent<Animator>().SetController(HoldArm(90.0f));

    ParticleSystem& sparks = hand.AddComponent<ParticleSystem>();
    sparks.main.looping = false;
    sparks.main.duration = 0.1f;
    // Lifetime outlasts the test and the speed is zero, so the particle still lies where it was
    // born when it is measured.
    sparks.main.startLifetime = 10.0f;
    sparks.main.startSpeed = 0.0f;
    sparks.main.simulationSpace = SimulationSpace::World;
    sparks.shape.type = EmitterShape::Point;
    sparks.emission.rateOverTime = 0.0f;
    // Near the frame's end, where the emitter stands once the frame's pose is applied.
    sparks.emission.bursts = {{0.99f / 60.0f, 1}};
    sparks.Play();
    Frames(1);

    ASSERT_EQ(sparks.ParticleCount(), 1u);
    const Vec3 born = Vec3(sparks.SimulationToWorld() * Vec4(sparks.Positions()[0], 1.0f));
    EXPECT_GT(glm::distance(hand.GetPosition(), Vec3(0.0f, 1.0f, 0.0f)), 1.0f) << "the arm is raised";
    // The slack covers the burst coming just before the frame's end; a birth at the unposed hand
    // would miss by about 1.41.
    EXPECT_LT(glm::distance(born, hand.GetPosition()), 0.05f);
}

} // namespace
