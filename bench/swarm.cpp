// One frame of the swarm in its fall formation while the finger steers: the steering step, the
// ring shape, the re-layout of every missile, and the power. The cost should grow with the count
// and no faster. The swarm holds at most newrocketContrlr::kMaxMissiles, so the counts stop there
// and a count it did not take fails the run rather than report a smaller swarm under a bigger name.
#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "game/run/newrocketContrlr.h"
#include "scenes/run/SwarmBuilder.h"

namespace {

void BM_SwarmFrame(benchmark::State& state) {
    const int missiles = static_cast<int>(state.range(0));
    eng::Engine engine;
    eng::Content content(eng::Folders::findContentFolder("", ""));
    engine.setContent(&content);
    newrocketContrlr* rC = scenes::buildSwarm(engine, nullptr, nullptr);
    engine.step();
    rC->isAttackLevel = true;
    rC->AddRocket(static_cast<float>(missiles), {0, 0, 0}, false, true);
    rC->StartRocket();
    engine.runFor(1);  // the missiles' pop-in tweens are over
    if (rC->activeRocketList.size() != static_cast<size_t>(missiles)) {
        state.SkipWithError("the swarm did not take every missile asked for");
        return;
    }

    eng::Input& input = engine.module<eng::Input>();
    eng::Vec2 at{540, 960};
    input.feedPointer(eng::PointerAction::Down, at);
    engine.step();
    float dx = 6;
    for (auto _ : state) {
        at.x += dx;
        if (at.x > 900 || at.x < 180) dx = -dx;
        input.feedPointer(eng::PointerAction::Move, at);
        engine.step();
        rC->SetPower();
        benchmark::DoNotOptimize(rC->powerLevel);
    }
    state.SetItemsProcessed(state.iterations() * missiles);
    state.SetComplexityN(missiles);
}
BENCHMARK(BM_SwarmFrame)->Arg(10)->Arg(100)->Arg(1'000)->Arg(newrocketContrlr::kMaxMissiles)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
