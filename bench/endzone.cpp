// Frames of the end zone with a whole swarm in flight: every flying missile moves along its arc and
// turns to face its next point. The cost of a frame should grow with the flights and no faster.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "game/run/endPart.h"
#include "game/run/meshRocket.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/partrocket.h"
#include "game/run/partsDestroyer.h"
#include "scenes/run/EndZoneBuilder.h"
#include "scenes/run/SwarmBuilder.h"

namespace {

void BM_EndZoneFlights(benchmark::State& state) {
    const int missiles = static_cast<int>(state.range(0));
    eng::Engine engine;
    eng::Content content(eng::Folders::findContentFolder("", ""));
    engine.setContent(&content);
    newrocketContrlr* rC = scenes::buildSwarm(engine, nullptr, nullptr);
    eng::SceneObject* zone = engine.createObject("EndPart");
    zone->transform().setPosition({0, -500, 500});  // out of the swarm's way
    endPart* eP = scenes::buildEndZone(engine, *zone, scenes::EndZoneContent::load(content), {.swarm = rC});
    engine.step();
    rC->isAttackLevel = true;  // the fall formation, no plane capacity
    rC->AddRocket(static_cast<float>(missiles), {0, 0, 0}, false, true);
    engine.runFor(1);

    // Every missile of the swarm in the air at once, on long slow arcs that do not land here.
    partsDestroyer& boss = *eP->endBuildings.back();
    std::vector<eng::Vec3> arc(partrocket::kPoints);
    for (size_t i = 0; i < arc.size(); ++i) arc[i] = {static_cast<float>(i) * 50, static_cast<float>(i) * 10, 0};
    for (auto& m : rC->activeRocketList) {
        eng::SceneObject* o = engine.templates().instantiate(engine, scenes::kFlyingMissileTemplate);
        auto* flight = o->getComponent<partrocket>();
        flight->eP = eP;
        flight->moveSpeed = 1;
        flight->MoveRocket(arc, m.get(), &boss);
    }
    engine.step();
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * missiles);
    state.SetComplexityN(missiles);
}
BENCHMARK(BM_EndZoneFlights)->Arg(1'000)->Arg(10'000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
