// A frame of 10,000 objects with one updating component each, against two baselines over the same
// objects in the same run: a bare loop that makes one real virtual call per object, as the frame
// loop must, and a plain loop that does the same work with the update written in line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"

namespace {

class Spinner : public eng::Component {
    ENG_COMPONENT(Spinner)
public:
    float angle = 0;
    // The update as a member pointer: a call through it, once the optimiser cannot see which
    // function it holds, is the same virtual dispatch as the frame loop's.
    static auto updateMember() { return &Spinner::update; }
    static void spin(float& angle, double dt) {
        angle += 90.0f * static_cast<float>(dt);
        if (angle > 360) angle -= 360;
    }

protected:
    void update() override { spin(angle, time().deltaTime); }
};

constexpr int kObjects = 10'000;

struct SpinnerScene {
    SpinnerScene() {
        for (int i = 0; i < kObjects; ++i) spinners.push_back(engine.createObject("o")->addComponent<Spinner>());
        engine.step();
    }
    eng::Engine engine;
    std::vector<Spinner*> spinners;
};

using Clock = std::chrono::steady_clock;

double nanosSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// One pass that calls every spinner's update through the vtable.
void indirectPass(const std::vector<Spinner*>& spinners) {
    auto update = Spinner::updateMember();
    benchmark::DoNotOptimize(update);  // hides which function it is
    for (Spinner* s : spinners) (s->*update)();
    benchmark::ClobberMemory();
}

// The same work without a call: what the data alone costs.
void plainPass(const std::vector<Spinner*>& spinners, double dt) {
    for (Spinner* s : spinners) Spinner::spin(s->angle, dt);
    benchmark::ClobberMemory();
}

void BM_EngineFrame(benchmark::State& state) {
    SpinnerScene scene;
    const auto f0 = Clock::now();
    for (auto _ : state) scene.engine.step();
    const auto n = std::max<int64_t>(state.iterations(), 1);
    const double frame = nanosSince(f0) / static_cast<double>(n);
    // The same number of passes of each baseline, so the ratios compare like with like in one run.
    auto t0 = Clock::now();
    for (int64_t i = 0; i < n; ++i) indirectPass(scene.spinners);
    const double indirect = nanosSince(t0) / static_cast<double>(n);
    const double dt = scene.engine.time().deltaTime;
    t0 = Clock::now();
    for (int64_t i = 0; i < n; ++i) plainPass(scene.spinners, dt);
    const double plain = nanosSince(t0) / static_cast<double>(n);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["frame_ns"] = frame;
    state.counters["indirect_loop_ns"] = indirect;
    state.counters["plain_loop_ns"] = plain;
    state.counters["frame_over_indirect"] = indirect > 0 ? frame / indirect : 0;  // aim: 1.5 or less
    state.counters["frame_over_plain"] = plain > 0 ? frame / plain : 0;
}
BENCHMARK(BM_EngineFrame);

void BM_IndirectCallLoop(benchmark::State& state) {
    SpinnerScene scene;
    for (auto _ : state) indirectPass(scene.spinners);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_IndirectCallLoop);

void BM_PlainLoop(benchmark::State& state) {
    SpinnerScene scene;
    const double dt = scene.engine.time().deltaTime;
    for (auto _ : state) plainPass(scene.spinners, dt);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoop);

void BM_PrefsWrites(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "skyswarm-bench-prefs.db";
    std::filesystem::remove(file);
    {
        eng::Prefs prefs(file);
        int i = 0;
        for (auto _ : state) prefs.setInt("cashPref", ++i);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}
BENCHMARK(BM_PrefsWrites);

}  // namespace

BENCHMARK_MAIN();
