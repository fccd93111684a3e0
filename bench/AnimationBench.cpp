// The animation pass of two playing characters (their clips, the ragdolls' shown pose, the
// attachments following the head) with their bodies driven in the fixed steps, as in a rally; and
// a frame of a crowd of culled spectators nobody views.

#include "assets/CharacterRig.h"
#include "assets/CrowdClips.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace Platform;
using namespace Project::Scripts;

void BM_RagdollCharactersFrame(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.GetScene();
    Object& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height the characters
    // are moved along.
    floor.SetPosition({0.0f, -0.5f, 0.0f});
    Object* characters[2] = {&scene.CreateObject("Player"), &scene.CreateObject("Opponent")};
    for (Object* character : characters) {
        ActiveRagdoll& ragdoll = *CharacterRig::Build(*character).ragdoll;
        ragdoll.SetMode(RagdollMode::Active);
        ragdoll.pinWeight = 0.6f;
        ragdoll.mappingWeight = 0.5f;
    }
    int frame = 0;
    // Holds the frame number by reference, so the timed loop carries on from where the warm-up
    // stopped and the characters do not jump between the two.
    auto step = [&] {
        ++frame;
        float t = static_cast<float>(frame) / 60.0f;
        // The rates differ so the two do not simply mirror each other: at frame 60, t is 1 and
        // they stand at x = 1.68 and x = -1.43. Neither goes beyond 2 either way.
        characters[0]->SetPosition({2.0f * std::sin(t), 0.0f, -6.0f});
        characters[1]->SetPosition({-2.0f * std::sin(t * 0.8f), 0.0f, 6.0f});
        engine.Step(1.0f / 60.0f);
    };
    // Two seconds of game time pass untimed, so the start from the built pose stays out of the
    // figure.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
}
BENCHMARK(BM_RagdollCharactersFrame)->Unit(benchmark::kMicrosecond);

void BM_CulledCrowdFrame(benchmark::State& state) {
    Engine engine;
    engine.System<AnimationSystem>().SetViewed(false);
    CharacterRigDef def;
    def.ragdoll = false;
    def.controller = CrowdClips::Controller();
    for (int i = 0; i < 124; ++i) {
        Object& visitor = engine.GetScene().CreateObject("Visitor");
        // Rows of 16, one unit apart: visitor 20 stands at x = 4, z = 1. The 124 visitors fill
        // seven rows and 12 places of an eighth.
        visitor.SetPosition({static_cast<float>(i % 16), 0.0f, static_cast<float>(i / 16)});
        CharacterRigParts rig = CharacterRig::Build(visitor, def);
        rig.animator->cullingMode = AnimatorCullingMode::CullCompletely;
        // The eyes have a culling mode of their own, so setting the one on the main animator does
        // not cover them.
        rig.eyes->cullingMode = AnimatorCullingMode::CullCompletely;
    }
    // The first frames after building run untimed, leaving the loop to measure only the repeated
    // idle cost.
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CulledCrowdFrame)->Unit(benchmark::kMicrosecond);

} // namespace
