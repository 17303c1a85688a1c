// One frame of the run level in the window: the engine's step and the drawing of the scene and its
// canvases, with the content's swarm (3 missiles) carried down the track, and with 1,000 falling. It needs a
// display (run it under Xvfb for the software renderer's figures); without one it says so and skips.
// Measure in a Release build (README, "Building by hand").
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "engine/present/window/Window.h"
#include "game/run/newrocketContrlr.h"

namespace {

void BM_RunLevelWindowFrame(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));  // missiles on top of the content's start count
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' figures mean nothing, and a driver's leaks would fail the run.
    state.SkipWithError("built with sanitizers; measure in a Release build");
    return;
#endif
    sim::SessionOptions options;
    options.record = false;
    sim::Session session(options);
    std::unique_ptr<eng::Window> window;
    try {
        window = std::make_unique<eng::Window>(
            session.engine(),
            eng::WindowOptions{.width = 540, .height = 960, .resizable = false, .vsync = false, .sound = false});
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no window: ") + e.what()).c_str());
        return;
    }
    std::string error;
    nlohmann::ordered_json steps = nlohmann::ordered_json::array({{{"wait", 0.5}}, {{"click", "StartButton"}}, {{"wait", 0.2}}});
    if (extra > 0) {  // the plane's capacity bounds the carry; falling, the swarm takes any number
        steps.push_back({{"call", "newrocketContrlr.DropBomb"}});
        steps.push_back({{"until", "newrocketContrlr.StartDropRocket == true"}, {"timeout", 5}});
        steps.push_back({{"call", "newrocketContrlr.AddRocket"}, {"arg", extra}});
    }
    steps.push_back({{"wait", 1.0}});
    auto scenario = sim::Scenario::parse({{"scene", 1}, {"steps", steps}}, error);
    if (!scenario || !session.setUp(*scenario, error) || !session.run(*scenario, error)) {
        state.SkipWithError(("the run does not start: " + error).c_str());
        return;
    }
    eng::Engine& engine = session.engine();
    for (auto _ : state) {
        window->pollEvents();
        engine.step();
        window->draw();
        window->swap(false);
    }
    state.counters["drawCalls"] = window->lastDrawCalls();
    state.counters["parts"] = window->lastParts();
    state.counters["missiles"] =
        static_cast<double>(session.engine().findComponents<newrocketContrlr>().empty()
                                ? 0
                                : session.engine().findComponents<newrocketContrlr>()[0]->activeRocketList.size());
}
BENCHMARK(BM_RunLevelWindowFrame)->Arg(0)->Arg(997)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
