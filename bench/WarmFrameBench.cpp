// Heap allocations of a warm frame: 200 tweens starting, looping, completing and being killed, and
// 50 deferred calls pending and firing, stepped through the engine's whole frame. The target is none.

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace Platform;

// Keeps its share of the load going: each completion or call makes the next one.
struct Churn final : Component {
    float value = 0.0f;
    int serial = 0;
    TweenHandle looping;

    void StartTween() {
        ++serial;
        Tweens()
            .Float(*this, value, static_cast<float>(serial % 7),
                   0.05f + 0.01f * static_cast<float>(serial % 5))
            .Delay(0.01f * static_cast<float>(serial % 3))
            .OnComplete(Callback::Of<&Churn::StartTween>(this));
    }
    void StartLoop() {
        Tweens().Kill(looping);
        looping = Tweens()
                      .Scale(GetObject(), 1.1f, 0.1f)
                      .Loops(4, LoopType::Yoyo)
                      .OnComplete(Callback::Of<&Churn::StartLoop>(this));
        // Every third loop is cut short and restarted by a kill.
        if (serial++ % 3 == 0) {
            Invoke<&Churn::StartLoop>(0.25f);
        }
    }
    void Tick() { Invoke<&Churn::Tick>(0.03f + 0.001f * static_cast<float>(serial % 11)); }

    TweenEngine& Tweens() { return GetEngine().Tweens(); }
};

void BM_WarmFrameAllocations(benchmark::State& state) {
    Engine engine;
    engine.Tweens().Reserve(512);
    engine.Calls().Reserve(256);
    std::vector<Churn*> churns;
    for (int i = 0; i < 100; ++i) {
        auto& churn = engine.GetScene().CreateObject("churn").AddComponent<Churn>();
        churn.serial = i;
        churns.push_back(&churn);
    }
    // 100 chained tweens and 100 looping scale tweens; about 50 calls pending at any time.
    for (size_t i = 0; i < churns.size(); ++i) {
        churns[i]->StartTween();
        churns[i]->StartLoop();
        if (i % 4 == 0) {
            churns[i]->Tick();
        }
    }
    for (int i = 0; i < 120; ++i) {
        engine.Step(1.0f / 60.0f);
    }

    uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    uint64_t allocations = Bench::AllocationCount() - before;
    state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
    state.counters["calls"] = static_cast<double>(engine.Calls().PendingCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_WarmFrameAllocations)->Unit(benchmark::kMicrosecond);

} // namespace
