// The headless runner on the run level: the same scenario with its last step waiting with `wait`
// and with `until` on a condition that never holds, each on a fresh session (set-up not timed).
// "until_over_wait" is what reading a condition every frame costs on top of the frames themselves.
// An unoptimised (sanitizer) build runs a quarter of a second of game time, only to check that it runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "app/sim/Session.h"
#include "engine/present/LogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

#ifdef __OPTIMIZE__
constexpr double kSeconds = 5;
#else
constexpr double kSeconds = 0.25;
#endif

// The runner keeps every line it logs; nothing is printed here.
void quietLogging() {
    auto logger = std::make_shared<spdlog::logger>("skyswarm", std::make_shared<spdlog::sinks::null_sink_mt>());
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
    eng::LogCapture::install();
}

sim::Scenario runLevelScenario(const eng::Json& lastStep) {
    const eng::Json json = {{"seed", 3}, {"scene", 1}, {"steps", {{{"wait", 0.5}}, {{"click", "StartButton"}}, lastStep}}};
    std::string error;
    auto scenario = sim::Scenario::parse(json, error);
    if (!scenario) throw std::runtime_error("bench scenario: " + error);
    return *scenario;
}

// Milliseconds of `scenario`'s steps on a fresh session; the until step is meant to time out.
double runMillis(benchmark::State& state, const sim::Scenario& scenario, bool timesOut) {
    state.PauseTiming();
    auto session = std::make_unique<sim::Session>(sim::SessionOptions{});
    std::string error;
    if (!session->setUp(scenario, error)) state.SkipWithError(error.c_str());
    state.ResumeTiming();
    const auto t0 = Clock::now();
    std::string failure;
    const bool ok = session->run(scenario, failure);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.PauseTiming();
    if (ok == timesOut || (timesOut && failure.find("timed out") == std::string::npos))
        state.SkipWithError(("the scenario went wrong: " + failure).c_str());
    session.reset();
    state.ResumeTiming();
    return ms;
}

void BM_RunLevelUntilAgainstWait(benchmark::State& state) {
    quietLogging();
    const sim::Scenario waits = runLevelScenario({{"wait", kSeconds}});
    const sim::Scenario untils = runLevelScenario({{"until", "newrocketContrlr.spawnCount == -1"}, {"timeout", kSeconds}});
    double wait = 0, until = 0;
    for (auto _ : state) {
        wait += runMillis(state, waits, false);
        until += runMillis(state, untils, true);
    }
    const double n = static_cast<double>(std::max<int64_t>(static_cast<int64_t>(state.iterations()), 1));
    state.counters["wait_ms"] = wait / n;
    state.counters["until_ms"] = until / n;
    state.counters["until_over_wait"] = wait > 0 ? until / wait : 0;  // aim: 1.2 or less
}
BENCHMARK(BM_RunLevelUntilAgainstWait)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
