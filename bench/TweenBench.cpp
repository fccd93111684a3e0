// The tween engine's frame cost, its creation cost, and allocations in warm play.

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string_view>
#include <vector>

namespace {

using namespace Platform;

// At this count the whole set of tweens is live in every timed update.
constexpr int RunningTweens = 64000;
constexpr float FrameSeconds = 1.0f / 60.0f;

void BM_TweenUpdate64k(benchmark::State& state) {
    Engine engine;
    TweenEngine& tweens = engine.Tweens();
    tweens.Reserve(RunningTweens);
    std::vector<float> fields(RunningTweens, 0.0f);
    for (float& field : fields) {
        // Endless yoyo loops never complete, so each iteration updates the same 64000 tweens
        // however long the run lasts. The fields vector keeps its size, so the addresses handed
        // over here stay valid.
        tweens.Float(ObjectRef{}, &field, field, 1.0f, 0.5f).Loops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(FrameSeconds, FrameSeconds);
    }
    benchmark::DoNotOptimize(fields.data());
    // Rate divides the count by the elapsed seconds and invert turns that over, giving seconds per
    // tween. An update of 640 microseconds over 64000 tweens shows as 10n.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RunningTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate64k)->Unit(benchmark::kMicrosecond);

// Creation alone; the storage is emptied every batch so it stays warm and bounded.
void BM_TweenCreate(benchmark::State& state) {
    // The reserve equals the batch, so the live tweens never outgrow it. Nothing calls Update
    // here, so only KillAll empties the storage.
    constexpr int Batch = 4096;
    Engine engine;
    TweenEngine& tweens = engine.Tweens();
    tweens.Reserve(Batch);
    std::vector<float> fields(Batch, 0.0f);
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tweens.Float(ObjectRef{}, &fields, fields[made], 1.0f, 0.5f).Handle());
        // The wrap also keeps the index into fields within 0 to 4095. KillAll runs inside the
        // timed loop, its cost spread over 4096 creations.
        if (++made == Batch) {
            tweens.KillAll();
            made = 0;
        }
    }
    state.counters["ns_per_create"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenCreate);

// The game's usual creation: a transform tween with a delay, an ease, loops and a completion.
void BM_TweenCreateChained(benchmark::State& state) {
    constexpr int Batch = 4096;
    // Gives the completion callback a real component to bind to. No update runs, so Done is never
    // reached.
    struct Sink final : Component {
        void Done() {}
    };
    Engine engine;
    TweenEngine& tweens = engine.Tweens();
    tweens.Reserve(Batch);
    Object& object = engine.GetScene().CreateObject("mover");
    Sink& sink = object.AddComponent<Sink>();
    int made = 0;
    for (auto _ : state) {
        // The figure covers the whole chain, the four settings as well as the bare creation.
        benchmark::DoNotOptimize(tweens.LocalMove(object, {1, 2, 3}, 0.4f)
                                     .Delay(0.5f)
                                     .SetEase(Ease::Linear)
                                     .Loops(2, LoopType::Yoyo)
                                     .OnComplete(Callback::Of<&Sink::Done>(&sink))
                                     .Handle());
        if (++made == Batch) {
            tweens.KillAll();
            made = 0;
        }
    }
    state.counters["ns_per_create"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenCreateChained);

// Play in miniature, one frame per iteration: tweens of every kind start, loop, complete (and
// completions start more), others are killed by handle and by key.
class Churner final : public Component {
public:
    // Every choice derives from the frame number, so the load repeats exactly from run to run.
    // Tweens last 2 to 8 frames: frame 9 gives 2 + 9 % 7 = 4 frames, about 67 ms.
    void Begin(int frame) {
        TweenEngine& tweens = GetEngine().Tweens();
        Object& self = GetObject();
        float duration = FrameSeconds * static_cast<float>(2 + frame % 7);
        tweens.Float(*this, _level, static_cast<float>(frame % 3), duration)
            .Loops(2, LoopType::Yoyo)
            .OnComplete(Callback::Of<&Churner::Chain>(this));
        tweens.Scale(self, 0.5f + 0.1f * static_cast<float>(frame % 5), duration).Loops(3, LoopType::Yoyo);
        tweens.LocalRotate(self, Vec3(0, 0, static_cast<float>(frame % 360)), duration);
        tweens.Text(*this, {&Churner::SetText, this}, frame % 2 ? "Tie-break in the final round" : "3/3",
                    duration);
        // Lasts four times as long as the others, at least 8 frames, so it is still in flight when
        // the next frame may kill it by handle.
        TweenHandle doomed = tweens.LocalJump(self, {1, 0, 1}, 1.2f, 1, duration * 4.0f);
        tweens.Channel(*this, {&Churner::GetColour, &Churner::SetColour, this}, {0, 1, 0, 1}, duration)
            .Loops(-1, LoopType::Yoyo);
        // _held is the jump of the frame before: frame 3 kills the one from frame 2. Frame 0
        // passes an empty handle.
        if (frame % 3 == 0) {
            tweens.Kill(_held);
        }
        _held = doomed;
        // Without this the endless channel tweens would pile up, one per frame. Coming after the
        // creations, it also takes the one just started.
        if (frame % 10 == 0) {
            tweens.KillByKey(this); // the forever channel tweens among others
        }
    }
    // Starts a tween from within another's completion, a case the engine has to handle without new
    // storage once warm.
    void Chain() {
        GetEngine().Tweens().LocalMove(GetObject(), {0, 1, 0}, FrameSeconds * 3.0f).Delay(FrameSeconds);
    }

private:
    // The accessors get back the pointer Begin passed with them, so it must be a Churner for the
    // cast to hold.
    static Vec4 GetColour(void* self) { return static_cast<Churner*>(self)->_colour; }
    static void SetColour(void* self, Vec4 colour) { static_cast<Churner*>(self)->_colour = colour; }
    // Keeps only the length: storing the text could allocate and spoil the count.
    static void SetText(void* self, std::string_view text) {
        static_cast<Churner*>(self)->_shown = text.size();
    }

    float _level = 0.0f;
    Vec4 _colour{1.0f};
    size_t _shown = 0;
    TweenHandle _held;
};

void BM_TweenWarmChurn(benchmark::State& state) {
    constexpr int Churners = 64;
    // Durations and kills depend on the frame modulo 7, 3 and 10, so their pattern repeats every
    // 210 frames. Warm-up runs through it more than twice, letting storage reach its peak before
    // counting starts.
    constexpr int WarmUpFrames = 600;
    Engine engine;
    TweenEngine& tweens = engine.Tweens();
    std::vector<Churner*> churners;
    for (int i = 0; i < Churners; ++i) {
        churners.push_back(&engine.GetScene().CreateObject("churner").AddComponent<Churner>());
    }
    int frame = 0;
    // Warm-up and measurement share this step and its frame counter, so the timed part carries on
    // the pattern instead of restarting it.
    auto step = [&] {
        for (Churner* churner : churners) {
            churner->Begin(frame);
        }
        tweens.Update(FrameSeconds, FrameSeconds);
        ++frame;
    };
    for (int i = 0; i < WarmUpFrames; ++i) {
        step();
    }
    // Read after setup and warm-up, so their allocations stay out of the result.
    uint64_t allocationsBefore = Bench::AllocationCount();
    size_t mostActive = 0;
    for (auto _ : state) {
        step();
        mostActive = std::max(mostActive, tweens.ActiveCount());
    }
    state.counters["allocs_per_iteration"] =
        static_cast<double>(Bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["tweens_running"] = static_cast<double>(mostActive);
}
BENCHMARK(BM_TweenWarmChurn)->Unit(benchmark::kMicrosecond);

} // namespace
