// Trigger physics at scale. Per-step figures are counters named with their unit, in the thread's
// processor time.
//   BM_TriggerDetection/N: one physics step of N colliders that keep moving (half of them triggers,
//     spheres and turned boxes, spread at a constant density). Against the all-pairs reference on the
//     same scene in the same run, both as whole steps ("step_*_us") and as the broad phase alone on
//     two steps' swept bounds in turn ("broad_*_us"); all pairs is skipped at 20,000.
//   BM_FallingBodiesThroughTriggers/N: N falling bodies through 200 shelf triggers, 600 steps of
//     1/60 s an iteration; "us_per_step" is the figure to watch, and "allocations_per_step" counts
//     the heap allocations made inside the steps (the step should make none once warm). An
//     unoptimised (sanitizer) build only checks that it runs, with 10 steps an iteration: 600
//     would take minutes at 20,000.
// scripts/bench-physics-compare runs these beside the same benchmarks of an earlier commit, in
// turns on the same two cores, and prints both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

// Every allocation through operator new in this program is counted, so that a benchmark can tell
// how many its timed part made.
namespace {
std::atomic<int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The thread's own processor time: on a machine shared with other work it leaves out the time
// this thread waited for a core, which wall time would count.
struct Clock {
    using time_point = double;  // microseconds
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
};

double microsSince(Clock::time_point t0) { return Clock::now() - t0; }

struct Drifter {
    eng::Transform* transform;
    eng::Collider* collider;
    eng::Vec3 velocity;
};

// Colliders of size about 1 at one per 20 cubic units, bouncing inside a cube.
struct DriftingScene {
    explicit DriftingScene(int n) : half(0.5f * std::cbrt(20.0f * static_cast<float>(n))) {
        eng::Rng& rng = engine.logicRng();
        auto vec = [&](float r) { return eng::Vec3{rng.range(-r, r), rng.range(-r, r), rng.range(-r, r)}; };
        for (int i = 0; i < n; ++i) {
            eng::SceneObject* o = engine.createObject("c");
            o->transform().setPosition(vec(half));
            o->transform().setEulerAngles(vec(180));
            const bool trigger = i % 2 == 0;
            eng::Collider* c = nullptr;
            if (i % 3 == 0) c = o->addComponent<eng::BoxCollider>(eng::Vec3{1.2f, 0.4f, 1.2f}, trigger);
            else c = o->addComponent<eng::SphereCollider>(0.5f, trigger);
            drifters.push_back({&o->transform(), c, vec(5)});
        }
    }
    void move(float dt) {
        for (Drifter& d : drifters) {
            eng::Vec3 p = d.transform->localPosition() + d.velocity * dt;
            for (int a = 0; a < 3; ++a)
                if (std::fabs(p[a]) > half) d.velocity[a] = -d.velocity[a];
            d.transform->setLocalPosition(p);
        }
    }
    // What the broad phase gets in a step: every collider's bounds swept over its last move.
    std::vector<eng::BroadProxy> sweptBounds() const {
        std::vector<eng::BroadProxy> out;
        for (const Drifter& d : drifters) {
            const eng::Aabb now = d.collider->worldShape().bounds();
            out.push_back({now.translatedUnion(-d.velocity * kStep), d.collider->object().creationSequence(),
                           d.collider->isTrigger(), false});
        }
        return out;
    }
    // The same moves and detection, timed, for up to `steps` steps or a time budget.
    double microsPerStep(int64_t steps) {
        double total = 0;
        int64_t done = 0;
        const auto start = Clock::now();
        while (done < std::max<int64_t>(steps, 1) && (done == 0 || microsSince(start) < 300'000)) {
            move(kStep);
            const auto t0 = Clock::now();
            world.simulate(kStep);
            total += microsSince(t0);
            ++done;
        }
        return total / static_cast<double>(done);
    }

    static constexpr float kStep = 0.02f;
    eng::Engine engine;
    eng::PhysicsWorld& world = engine.module<eng::PhysicsWorld>();
    std::vector<Drifter> drifters;
    float half;
};

// Mean microseconds of `find` over `runs` runs (at least one, at most a time budget).
template <class Find>
double microsPerRun(int64_t runs, Find&& find) {
    int64_t done = 0;
    const auto start = Clock::now();
    while (done < std::max<int64_t>(runs, 1) && (done == 0 || microsSince(start) < 300'000)) {
        find();
        ++done;
    }
    return microsSince(start) / static_cast<double>(done);
}

void BM_TriggerDetection(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DriftingScene scene(n);
    scene.world.simulate(DriftingScene::kStep);
    double contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.move(DriftingScene::kStep);
        state.ResumeTiming();
        scene.world.simulate(DriftingScene::kStep);
        contacts += static_cast<double>(scene.world.stats().contacts);
    }
    const auto iterations = static_cast<int64_t>(state.iterations());
    state.counters["contacts_per_step"] = contacts / static_cast<double>(std::max<int64_t>(iterations, 1));
    state.counters["candidate_pairs_per_step"] = static_cast<double>(scene.world.stats().candidatePairs);
    const double grid = scene.microsPerStep(iterations);
    state.counters["step_grid_us"] = grid;
    state.counters["step_ns_per_collider"] = 1000 * grid / n;

    // Two steps' bounds in turn: the triggers move between steps, so the grid may not keep its
    // table from one run to the next, as it would on the same bounds twice.
    const std::vector<eng::BroadProxy> bounds[2] = {scene.sweptBounds(), (scene.move(DriftingScene::kStep), scene.sweptBounds())};
    std::vector<eng::ProxyPair> pairs;
    eng::GridBroadPhase broad;
    int turn = 0;
    const double broadGrid = microsPerRun(iterations, [&] { broad.findPairs(bounds[turn++ & 1], pairs); });
    state.counters["broad_grid_us"] = broadGrid;
    if (n <= 2000) {
        const double broadAll = microsPerRun(iterations, [&] { eng::findPairsAllPairs(bounds[turn++ & 1], pairs); });
        state.counters["broad_all_pairs_us"] = broadAll;
        state.counters["broad_speedup"] = broadGrid > 0 ? broadAll / broadGrid : 0;  // aim: 30 or more at 2,000
        scene.world.broadPhase = eng::BroadPhaseKind::AllPairs;
        const double allPairs = scene.microsPerStep(iterations);
        state.counters["step_all_pairs_us"] = allPairs;
        state.counters["step_speedup"] = grid > 0 ? allPairs / grid : 0;
    }
}
BENCHMARK(BM_TriggerDetection)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

class EnterCounter : public eng::Component {
    ENG_COMPONENT(EnterCounter)
public:
    int64_t enters = 0;
    void onTriggerEnter(eng::SceneObject&) override { ++enters; }
};

struct Faller {
    eng::RigidBody* body;
    eng::Collider* collider;
    eng::Vec3 start;
};

#ifdef __OPTIMIZE__
constexpr int kFallingSteps = 600;
#else
constexpr int kFallingSteps = 10;
#endif

void BM_FallingBodiesThroughTriggers(benchmark::State& state) {
    constexpr int kSteps = kFallingSteps;
    constexpr double kStep = 1.0 / 60.0;
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    eng::PhysicsWorld& world = engine.module<eng::PhysicsWorld>();
    world.groundEnabled = false;  // the shelves go down to y = -90
    std::vector<EnterCounter*> counters;
    for (int i = 0; i < 200; ++i) {
        eng::SceneObject* shelf = engine.createObject("shelf");
        shelf->transform().setPosition({static_cast<float>(i % 20) * 5, -static_cast<float>(i / 20) * 10, 0});
        shelf->addComponent<eng::BoxCollider>(eng::Vec3{4, 0.4f, 4}, true)->setStatic(true);
        counters.push_back(shelf->addComponent<EnterCounter>());
    }
    eng::Rng& rng = engine.logicRng();
    std::vector<Faller> fallers;
    for (int i = 0; i < n; ++i) {
        eng::SceneObject* o = engine.createObject("body");
        const eng::Vec3 start{rng.range(0.0f, 100.0f), rng.range(5.0f, 25.0f), rng.range(-2.0f, 2.0f)};
        auto* collider = o->addComponent<eng::SphereCollider>(0.3f);
        fallers.push_back({o->addComponent<eng::RigidBody>(), collider, start});
    }

    auto restart = [&] {
        for (Faller& f : fallers) {
            f.body->transform().setPosition(f.start);
            f.body->zeroVelocity();
            f.collider->resetSweep();
        }
        for (EnterCounter* c : counters) c->enters = 0;
    };
    // One untimed fall first, so that the step's lists have grown to their size.
    restart();
    for (int s = 0; s < kSteps; ++s) world.simulate(kStep);

    double micros = 0, enters = 0;
    int64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restart();
        state.ResumeTiming();
        const int64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
        const auto t0 = Clock::now();
        for (int s = 0; s < kSteps; ++s) world.simulate(kStep);
        micros += microsSince(t0);
        allocated += allocations.load(std::memory_order_relaxed) - allocatedBefore;
        state.PauseTiming();
        for (EnterCounter* c : counters) enters += static_cast<double>(c->enters);
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(std::max<int64_t>(static_cast<int64_t>(state.iterations()), 1));
    // aim: at 2,000 a third of the step before it moved onto the world's arrays; 20,000 at most ten
    // times 2,000
    state.counters["us_per_step"] = micros / (iterations * kSteps);
    state.counters["enters_per_iteration"] = enters / iterations;
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / (iterations * kSteps);
}
BENCHMARK(BM_FallingBodiesThroughTriggers)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
