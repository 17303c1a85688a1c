// Whole levels under the autopilot, as `skyswarm-sim play` runs them, from the game's first scene.
//   BM_WholeRunLevel/N   the first run level, the swarm forced to N missiles when it falls (0: the
//                        content's own swarm; at most the 2,000 the swarm holds); `times_real_time`
//                        is game seconds per wall second, the aim is 500 or more with 1,000 missiles
//   BM_HundredLevels     100 levels in a row: the peak resident memory, and the growth per level of
//                        the resident memory after the first level (the aim: a few kB at most)
// The session's set-up is not timed. An unoptimised (sanitizer) build plays a token few levels with
// a small swarm, only to check that it runs; measure in a Release build (README, "Building by hand").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "app/sim/PlayRun.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "engine/present/LogCapture.h"
#include "game/run/newrocketContrlr.h"

namespace {

#ifdef __OPTIMIZE__
constexpr int kLevels = 100;
constexpr int kMaxMissiles = newrocketContrlr::kMaxMissiles;
#else
constexpr int kLevels = 3;
constexpr int kMaxMissiles = 50;
#endif

void quietLogging() {
    auto logger = std::make_shared<spdlog::logger>("skyswarm", std::make_shared<spdlog::sinks::null_sink_mt>());
    spdlog::set_default_logger(logger);
    eng::LogCapture::install();
}

std::unique_ptr<sim::Session> freshSession(benchmark::State& state) {
    sim::SessionOptions options;
    options.record = false;
    auto session = std::make_unique<sim::Session>(options);
    std::string error;
    auto scenario = sim::Scenario::parse(eng::Json::object(), error);
    if (!scenario || !session->setUp(*scenario, error)) state.SkipWithError(error.c_str());
    return session;
}

void BM_WholeRunLevel(benchmark::State& state) {
    quietLogging();
    sim::PlayOptions options;
    options.forceMissiles = std::min(static_cast<int>(state.range(0)), kMaxMissiles);
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto session = freshSession(state);
        const sim::PlayResult r = sim::playLevels(*session, options);
        if (r.stuck || r.rows.empty() || r.rows[0].scene != 1) state.SkipWithError("the first level did not play through");
        state.SetIterationTime(r.measure.wallSeconds);
        game += r.measure.gameSeconds;
        wall += r.measure.wallSeconds;
        state.counters["missiles"] = r.rows.empty() ? 0 : r.rows[0].missiles;
    }
    state.counters["game_seconds"] = game / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["times_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_WholeRunLevel)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(newrocketContrlr::kMaxMissiles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HundredLevels(benchmark::State& state) {
    quietLogging();
    sim::PlayOptions options;
    options.levels = kLevels;
    for (auto _ : state) {
        auto session = freshSession(state);
        const sim::PlayResult r = sim::playLevels(*session, options);
        if (r.stuck || static_cast<int>(r.rows.size()) != kLevels) state.SkipWithError("the levels did not play through");
        state.SetIterationTime(r.measure.wallSeconds);
        state.counters["levels"] = static_cast<double>(r.rows.size());
        state.counters["times_real_time"] = r.measure.wallSeconds > 0 ? r.measure.gameSeconds / r.measure.wallSeconds : 0;
        state.counters["peak_kB"] = static_cast<double>(r.measure.peakKb);
        const auto& rss = r.measure.rssKb;
        state.counters["kB_per_level"] =
            rss.size() >= 2 ? static_cast<double>(rss.back() - rss.front()) / static_cast<double>(rss.size() - 1) : 0;
    }
}
BENCHMARK(BM_HundredLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
