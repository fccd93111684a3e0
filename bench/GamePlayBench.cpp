// The whole game played headless through the simulation (autopilot against the opponent, on the
// real scene), measured against the figures it must hold on one core. Each benchmark reports its
// figure and its target side by side; the label names the unit.

#include "AllocationCounter.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "tools/GameSession.h"
#include "tools/Simulation.h"
#include "tools/SimulationPool.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Project::Scripts::GameController;
using Project::Scripts::GameSate;
using Project::Scripts::Simulation;
using Project::Scripts::SimulationPool;
using Clock = std::chrono::steady_clock;

constexpr int32_t Difficulty = 5;

enum class Goal { AtMost, AtLeast };

void Report(benchmark::State& state, double figure, double target, const char* unit,
            Goal goal = Goal::AtMost) {
    state.counters["figure"] = figure;
    state.counters["target"] = target;
    if (goal == Goal::AtLeast) {
        state.counters["at_least"] = 1.0;
    }
    state.SetLabel(unit);
}

std::unique_ptr<Simulation> OpenOrSkip(benchmark::State& state) {
    Simulation::Opened opened = Simulation::Open({});
    if (!opened.simulation) {
        state.SkipWithError(opened.error.c_str());
    }
    return std::move(opened.simulation);
}

// One match; a stuck one ends the benchmark with its reason, since its figures would mean nothing.
bool Play(benchmark::State& state, Simulation& simulation, double* gameSeconds = nullptr) {
    const Simulation::Match& match = simulation.PlayMatch(Difficulty);
    if (match.stuck) {
        state.SkipWithError(("stuck: " + match.stuckReason).c_str());
        return false;
    }
    if (gameSeconds) {
        *gameSeconds += match.gameSeconds;
    }
    return true;
}

// A simulation past its first match: the scene built, every pool filled, the first level-over
// screen seen. Empty when it could not get there.
std::unique_ptr<Simulation> OpenWarmOrSkip(benchmark::State& state) {
    std::unique_ptr<Simulation> simulation = OpenOrSkip(state);
    if (simulation && !Play(state, *simulation)) {
        return nullptr;
    }
    return simulation;
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

uint64_t Frames(Simulation& simulation) {
    return simulation.Session().GetEngine().time.frameCount;
}

double ResidentMegabytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0.0;
    }
    long pages = 0;
    long resident = 0;
    int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    if (read != 2) {
        return 0.0;
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool AtServePrompt(GameController* controller) {
    return controller != nullptr && controller->gameState == GameSate::Playing &&
           controller->hud.firstInteractionButton != nullptr &&
           controller->hud.firstInteractionButton->IsActiveInHierarchy();
}

// Game seconds per wall second over whole matches. Beside it, the same game time over the wall time
// of the physics steps alone, and over the wall time of everything else: the speeds that no saving
// on the other side could take the run past.
void BM_SimulateSpeed(benchmark::State& state) {
    double game = 0.0;
    double wall = 0.0;
    double stepping = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Simulation> simulation = OpenOrSkip(state);
        if (!simulation) {
            return;
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (int64_t i = 0; i < state.range(0); ++i) {
            if (!Play(state, *simulation, &game)) {
                return;
            }
        }
        wall += Seconds(Clock::now() - start);
        stepping += simulation->Session().GetEngine().System<Platform::PhysicsWorld>().SteppingSeconds();
    }
    state.counters["physics_only"] = stepping > 0.0 ? game / stepping : 0.0;
    state.counters["all_but_physics"] = wall > stepping ? game / (wall - stepping) : 0.0;
    Report(state, game / wall, 1000.0, "game s per wall s", Goal::AtLeast);
}
BENCHMARK(BM_SimulateSpeed)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over every core: `simulate`'s worker processes, each match a fresh game of its own, ten
// matches a core (a designer's run is hundreds; fewer would measure the last match's tail). The
// figure is the aggregate factor; beside it `one_core`, the same kind of matches played one after
// another in this process (the first core's worth of the plans), `per_worker`, the game time over
// the time the workers spent playing (one core's speed while the others are busy too), and
// `scaling`, the aggregate over the one-core figure. The target is 3000x on 15 cores, 200x a core
// on another count.
constexpr double AllCoresTarget = 3000.0;
constexpr int AllCoresTargetCores = 15;
constexpr int MatchesPerCore = 10;

struct PoolFigures {
    double game = 0.0;
    double busy = 0.0;
    double wall = 0.0;
    std::string error; // empty when every match was played
};

PoolFigures PlayPool(const std::vector<SimulationPool::Run>& runs, int jobs) {
    PoolFigures figures;
    std::string stuck;
    const Clock::time_point start = Clock::now();
    const std::string failed =
        SimulationPool::Play(runs, jobs, {}, [&](size_t, size_t, const SimulationPool::Played& played) {
            if (played.match.stuck) {
                stuck = played.match.stuckReason;
                return false;
            }
            figures.game += played.gameSeconds;
            figures.busy += played.wallSeconds;
            return true;
        });
    figures.wall = Seconds(Clock::now() - start);
    figures.error = !failed.empty() ? failed : stuck.empty() ? std::string() : "stuck: " + stuck;
    return figures;
}

void BM_SimulateSpeedAllCores(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<SimulationPool::Run> runs;
    for (int i = 1; i <= MatchesPerCore * cores; ++i) {
        runs.push_back(
            {{{i, 0.8f, SimulationPool::MatchSeed(1, static_cast<uint64_t>(i)), i - 1, Difficulty}}, 0});
    }
    const std::vector<SimulationPool::Run> sample(runs.begin(), runs.begin() + MatchesPerCore);
    PoolFigures all;
    PoolFigures one;
    for (auto _ : state) {
        state.PauseTiming();
        one = PlayPool(sample, 1);
        state.ResumeTiming();
        all = PlayPool(runs, cores);
        if (!one.error.empty() || !all.error.empty()) {
            state.SkipWithError((one.error.empty() ? all.error : one.error).c_str());
            return;
        }
    }
    const double aggregate = all.game / all.wall;
    const double oneCore = one.game / one.wall;
    state.counters["workers"] = cores;
    state.counters["one_core"] = oneCore;
    state.counters["per_worker"] = all.busy > 0.0 ? all.game / all.busy : 0.0;
    state.counters["scaling"] = aggregate / oneCore;
    const double target = AllCoresTarget * cores / AllCoresTargetCores;
    Report(state, aggregate, target,
           cores == AllCoresTargetCores ? "game s per wall s, all cores"
                                        : "game s per wall s, all cores (3000 on 15)",
           Goal::AtLeast);
}
BENCHMARK(BM_SimulateSpeedAllCores)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations per frame over 10,000 frames of play from where the simulation stands.
void ReportPlayAllocations(benchmark::State& state, Simulation& simulation) {
    const uint64_t firstFrame = Frames(simulation);
    const uint64_t before = Platform::Bench::AllocationCount();
    while (Frames(simulation) - firstFrame < 10000) {
        if (!Play(state, simulation)) {
            return;
        }
    }
    const double allocations = static_cast<double>(Platform::Bench::AllocationCount() - before);
    Report(state, allocations / static_cast<double>(Frames(simulation) - firstFrame), 0.0,
           Platform::Bench::CountsMalloc() ? "mallocs per frame (any library's)" : "operator news per frame");
}

// Heap allocations per frame over 10,000 frames of play after the first match set the scene up,
// counted at malloc: Bullet's and the C library's own count as much as the game's.
void BM_PlayAllocationsPerFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Simulation> simulation = OpenWarmOrSkip(state);
        if (!simulation) {
            return;
        }
        ReportPlayAllocations(state, *simulation);
    }
}
BENCHMARK(BM_PlayAllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a window's renderer does with the poses each frame, without the drawing: the snapshot
// between fixed steps and every mesh's drawn transform.
class PoseProbe final : public Platform::EngineSystem {
public:
    static constexpr Platform::SystemOrder Order = Platform::SystemOrder::Diagnostics;

    explicit PoseProbe(Platform::Engine& engine) : _engine(&engine) {}
    void OnRender() override {
        _poses.Capture(*_engine);
        for (const Platform::MeshRenderer* renderer :
             _engine->System<Platform::GraphicsWorld>().Renderers()) {
            benchmark::DoNotOptimize(_poses.LocalToWorld(renderer->GetObject()));
        }
    }

private:
    Platform::Engine* _engine;
    Platform::PoseSnapshot _poses;
};

// The same with the poses drawn between fixed steps, as in a window.
void BM_DrawnPlayAllocationsPerFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Simulation> simulation = OpenOrSkip(state);
        if (!simulation) {
            return;
        }
        Platform::Engine& engine = simulation->Session().GetEngine();
        engine.RecordStepMotion();
        engine.System<PoseProbe>();
        if (!Play(state, *simulation)) {
            return;
        }
        ReportPlayAllocations(state, *simulation);
    }
}
BENCHMARK(BM_DrawnPlayAllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the first serve prompt: content, scene, pools, the first level's set-up.
void BM_StartupToServePrompt(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<Simulation> simulation = OpenOrSkip(state);
        if (!simulation) {
            return;
        }
        Project::Scripts::GameSession& session = simulation->Session();
        session.Start();
        const bool reached =
            session.Loop().RunUntil([&] { return AtServePrompt(session.Controller()); }, 60.0);
        total += Seconds(Clock::now() - start);
        if (!reached) {
            state.SkipWithError("no serve prompt within a minute");
            return;
        }
        state.PauseTiming();
        simulation.reset();
        state.ResumeTiming();
    }
    Report(state, 1000.0 * total / static_cast<double>(state.iterations()), 50.0, "ms");
}
BENCHMARK(BM_StartupToServePrompt)->Iterations(5)->Unit(benchmark::kMillisecond);

// Wall time of one frame (updates, fixed steps, rays, tweens, deferred calls) in steady play:
// matches after the first, level-over screens included as a player would see them.
void BM_SteadyFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Simulation> simulation = OpenWarmOrSkip(state);
        if (!simulation) {
            return;
        }
        const uint64_t firstFrame = Frames(*simulation);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 3; ++i) {
            if (!Play(state, *simulation)) {
                return;
            }
        }
        const double wall = Seconds(Clock::now() - start);
        Report(state, 1e6 * wall / static_cast<double>(Frames(*simulation) - firstFrame), 100.0,
               "us per frame");
    }
}
BENCHMARK(BM_SteadyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory over one long run: sampled after the first match, the hundredth and the last.
// The first hundred take in every level and the fresh start after the last one; from there on the
// figure must stay flat.
struct ResidentSamples {
    double first = 0.0;
    double hundredth = 0.0;
    double last = 0.0;
    bool taken = false;
};
ResidentSamples residentSamples;

void BM_ResidentOverMatches(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Simulation> simulation = OpenOrSkip(state);
        if (!simulation) {
            return;
        }
        ResidentSamples samples;
        for (int64_t i = 1; i <= state.range(0); ++i) {
            if (!Play(state, *simulation)) {
                return;
            }
            if (i == 1) {
                samples.first = ResidentMegabytes();
            }
            if (i == 100) {
                samples.hundredth = ResidentMegabytes();
            }
        }
        samples.last = ResidentMegabytes();
        samples.taken = state.range(0) >= 100;
        residentSamples = samples;
        state.counters["mb_after_1"] = samples.first;
        state.counters["mb_after_100"] = samples.hundredth;
        Report(state, std::max({samples.first, samples.hundredth, samples.last}), 60.0,
               "MB resident at the most");
    }
}
BENCHMARK(BM_ResidentOverMatches)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Growth from the hundredth match to the last of the run above; it reads that run's samples.
void BM_ResidentGrowth(benchmark::State& state) {
    for (auto _ : state) {
        if (!residentSamples.taken) {
            state.SkipWithError("needs BM_ResidentOverMatches with 100 matches or more first");
            return;
        }
        Report(state, residentSamples.last - residentSamples.hundredth, 1.0, "MB grown after match 100");
    }
}
BENCHMARK(BM_ResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
