// A frame of 10,000 objects with one updating component each, against a bare loop that makes
// the same virtual update calls over the same objects in the same run.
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
    void tick() { update(); }

protected:
    void update() override {
        angle += 90.0f * static_cast<float>(time().deltaTime);
        if (angle > 360) angle -= 360;
    }
};

constexpr int kObjects = 10'000;

void BM_EngineFrame(benchmark::State& state) {
    eng::Engine engine;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i) spinners.push_back(engine.createObject("o")->addComponent<Spinner>());
    engine.step();
    const auto f0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine.step();
    const auto f1 = std::chrono::steady_clock::now();
    state.SetItemsProcessed(state.iterations() * kObjects);
    // The same number of bare passes, so the ratio compares like with like in one run.
    const auto n = std::max<int64_t>(state.iterations(), 1);
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < n; ++i) {
        for (Spinner* s : spinners) s->tick();
        benchmark::ClobberMemory();
    }
    const double bare = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
    const double frame = std::chrono::duration<double, std::nano>(f1 - f0).count() / n;
    state.counters["bare_loop_ns"] = bare;
    state.counters["frame_over_bare"] = bare > 0 ? frame / bare : 0;  // aim: 2 or less
}
BENCHMARK(BM_EngineFrame);

void BM_BareVirtualLoop(benchmark::State& state) {
    eng::Engine engine;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i) spinners.push_back(engine.createObject("o")->addComponent<Spinner>());
    engine.step();
    for (auto _ : state) {
        for (Spinner* s : spinners) s->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareVirtualLoop);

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
