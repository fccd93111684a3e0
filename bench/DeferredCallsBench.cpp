// Scheduling and firing deferred calls through the engine's frame loop.

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform;

// Each round queues 10,000 member calls on one component and steps the engine once to fire them,
// timing both halves together.
struct Counter final : Component {
    int64_t fired = 0;
    void Fire() { ++fired; }
};

void BM_DeferredCalls10k(benchmark::State& state) {
    Engine engine;
    auto& counter = engine.GetScene().CreateObject("counter").AddComponent<Counter>();
    // Room for a whole round is reserved before timing starts.
    engine.Calls().Reserve(10000);
    uint64_t allocationsBefore = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        // Taken as the second round begins, so what the first one allocates is left out.
        if (rounds == 1) {
            allocationsBefore = Bench::AllocationCount();
        }
        for (int i = 0; i < 10000; ++i) {
            // Delays run from 0 to 0.049 s, with 200 calls sharing each.
            counter.Invoke<&Counter::Fire>(0.001f * static_cast<float>(i % 50));
        }
        // One frame past the longest delay fires them all.
        engine.Step(0.06f);
        ++rounds;
    }
    benchmark::DoNotOptimize(counter.fired);
    uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Divides by the rounds after the first; the floor of 1 prevents division by zero.
    state.counters["allocs_warm"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, rounds - 1));
}
BENCHMARK(BM_DeferredCalls10k)->Unit(benchmark::kMicrosecond);

} // namespace
