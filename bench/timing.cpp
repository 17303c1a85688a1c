// Frames with many running tweens and many waiting routines: what the timing layer costs per frame
// beyond the engine's own loop.
#include <benchmark/benchmark.h>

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

void BM_RunningTweens(benchmark::State& state) {
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = engine.createObject("o")->transform();
        eng::tween::moveLocal(t, {0, 1, 0}, 0.5 + 0.001 * i,
                              {.ease = eng::Ease::OutBack, .loops = -1, .loopMode = eng::LoopMode::Yoyo});
    }
    engine.step();
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningTweens)->Arg(1000);

// Routines on long waits: checked every frame, resumed now and then.
void BM_WaitingRoutines(benchmark::State& state) {
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = engine.createObject("o")->addComponent<Waiter>();
        w->startRoutine(w->Pulse(0.5 + 0.01 * (i % 100)));
    }
    engine.step();
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["running"] = static_cast<double>(engine.module<eng::RoutineRunner>().runningCount());
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000);

// The worst case: every routine resumes every frame.
void BM_RoutinesResumingEachFrame(benchmark::State& state) {
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = engine.createObject("o")->addComponent<Waiter>();
        w->startRoutine(w->Pulse(0));
    }
    engine.step();
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesResumingEachFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
