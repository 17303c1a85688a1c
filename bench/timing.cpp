// Frames with many running tweens and many waiting routines: what the timing layer costs per frame
// beyond the engine's own loop. Each benchmark also times an empty frame (the same objects, nothing
// running) in the same run and reports the difference per tween or routine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/tween/TransformTweens.h"

namespace {

class Waiter : public eng::Component {
    ENG_COMPONENT(Waiter)
public:
    int ticks = 0;
    eng::Routine Pulse(double seconds) {
        for (;;) {
            co_await eng::waitSeconds(seconds);
            ++ticks;
        }
    }
};

using Clock = std::chrono::steady_clock;

// Steps `engine` as often as the benchmark loop ran, and returns the mean frame in nanoseconds.
double emptyFrameNanos(eng::Engine& engine, int64_t frames) {
    frames = std::max<int64_t>(frames, 1);
    const auto t0 = Clock::now();
    for (int64_t i = 0; i < frames; ++i) engine.step();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(frames);
}

// Times the loaded engine under the benchmark, then the empty one as often, and reports both.
void measureBeyondEmpty(benchmark::State& state, eng::Engine& loaded, eng::Engine& empty, int items) {
    loaded.step();
    empty.step();
    const auto t0 = Clock::now();
    for (auto _ : state) loaded.step();
    const auto frames = std::max<int64_t>(state.iterations(), 1);
    const double frame = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(frames);
    const double bare = emptyFrameNanos(empty, frames);
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["frame_ns"] = frame;
    state.counters["empty_frame_ns"] = bare;
    state.counters["beyond_empty_ns_per_item"] = (frame - bare) / items;
}

void BM_RunningTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine, empty;
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = engine.createObject("o")->transform();
        eng::tween::moveLocal(t, {0, 1, 0}, 0.5 + 0.001 * i,
                              {.ease = eng::Ease::OutBack, .loops = -1, .loopMode = eng::LoopMode::Yoyo});
        empty.createObject("o");
    }
    measureBeyondEmpty(state, engine, empty, n);
}
BENCHMARK(BM_RunningTweens)->Arg(1000);

// Routines on long waits: checked every frame, resumed now and then.
void BM_WaitingRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine, empty;
    for (int i = 0; i < n; ++i) {
        auto* w = engine.createObject("o")->addComponent<Waiter>();
        w->startRoutine(w->Pulse(0.5 + 0.01 * (i % 100)));
        empty.createObject("o")->addComponent<Waiter>();
    }
    measureBeyondEmpty(state, engine, empty, n);
    state.counters["running"] = static_cast<double>(engine.module<eng::RoutineRunner>().runningCount());
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000);

// The worst case: every routine resumes every frame.
void BM_RoutinesResumingEachFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine, empty;
    for (int i = 0; i < n; ++i) {
        auto* w = engine.createObject("o")->addComponent<Waiter>();
        w->startRoutine(w->Pulse(0));
        empty.createObject("o")->addComponent<Waiter>();
    }
    measureBeyondEmpty(state, engine, empty, n);
}
BENCHMARK(BM_RoutinesResumingEachFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
