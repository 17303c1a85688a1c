// One second of the forward gun at its shortest period with a hundred targets on the track: the
// gun's physics-step firing from the pool, the bullets' flight and their swept contacts. The pool
// reaches its steady size in the first second and never grows past it.
#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/store/Files.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "scenes/run/PlaneBuilder.h"

namespace {

void BM_ForwardGunSecond(benchmark::State& state) {
    eng::Engine engine;
    eng::Content content(eng::Folders::findContentFolder("", ""));
    engine.setContent(&content);
    const scenes::PlaneParts parts = scenes::buildPlane(engine, nullptr, nullptr, scenes::PlaneContent::load(content));
    parts.plane->stopPlane = true;
    planegunmanager& gun = *parts.gun;
    // A hundred targets across the track, in and out of range: add-ons beside the line of fire, and
    // untagged pieces on it that the bullets fly through to the range blocker.
    for (int i = 0; i < 100; ++i) {
        eng::SceneObject* t = engine.createObject("target" + std::to_string(i));
        t->setTag(i % 5 == 2 ? "Untagged" : "addons");
        t->transform().setPosition({static_cast<float>(i % 5) * 2.5f - 5, 0, 8 + static_cast<float>(i / 5) * 3});
        t->addComponent<eng::BoxCollider>(eng::Vec3{2, 2, 0.5f}, true);
    }
    engine.step();
    gun.GetAbilities(5, 40, 10, 5, 1);
    gun.AddFireRate(10);  // the shortest period
    gun.StartShooting();
    engine.runFor(1);
    const size_t steady = gun.availableBullets.size() + gun.usedBullets.size();
    size_t most = steady;
    for (auto _ : state) {
        engine.runFor(1);
        most = std::max(most, gun.availableBullets.size() + gun.usedBullets.size());
        benchmark::DoNotOptimize(gun.usedBullets.size());
    }
    state.counters["steadyBullets"] = static_cast<double>(steady);
    state.counters["mostBullets"] = static_cast<double>(most);
    if (most > steady) state.SkipWithError("the bullet pool grew past its steady size");
}
BENCHMARK(BM_ForwardGunSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
