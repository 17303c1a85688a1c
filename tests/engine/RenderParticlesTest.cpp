/*
 * Runs particle systems and trails frame by frame in a bare engine and checks counts, positions,
 * recorded events and finish callbacks. Most tests set the emission fields, call play or emit,
 * advance the engine, and then read the particles back. The expected numbers rest on 60 frames per
 * second and on a burst at time 0 being born in the first frame after play. Particles therefore
 * have one frame less of age than the number of frames run. The last test needs no frames: it
 * evaluates colour and size for a hand-made particle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace eng;

namespace {

// The rate is 0, so the burst at time 0 is the only source of particles and their number is
// exactly coins. The shortest lifetime, 1.5 s, outlasts the 1 s duration. The system is returned
// unplayed, so that a test can still change its fields.
ParticleSystem* coinBurst(Engine& engine, int coins) {
    SceneObject* o = engine.createObject("coins");
    o->transform().setPosition({1, 2, 3});
    auto* ps = o->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->bursts = {{0, coins}};
    ps->startLifetime = {1.5f, 2.5f};
    ps->startSpeed = {2, 6};
    ps->shape = ParticleShape::Sphere;
    return ps;
}

// Each call builds its own engine, so two calls share nothing but the seed. The particles are
// returned by value because the engine and the system end with this function.
std::vector<Particle> burstAfter(uint64_t seed, int frames) {
    Engine engine(EngineConfig{.seed = seed});
    ParticleSystem* ps = coinBurst(engine, 30);
    ps->play();
    engine.run(frames);
    return ps->particles();
}

// Compares floats exactly, without a tolerance: equal seeds must give identical results, not
// merely close ones.
bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].remainingLifetime != b[i].remainingLifetime)
            return false;
    return true;
}

TEST(RenderParticlesTest, SameSeedSameParticles) {
    const auto a = burstAfter(7, 10);
    ASSERT_EQ(a.size(), 30u);
    EXPECT_TRUE(same(a, burstAfter(7, 10)));
    EXPECT_FALSE(same(a, burstAfter(8, 10)));
    for (const Particle& p : a) {
        EXPECT_GE(p.startLifetime, 1.5f);
        EXPECT_LE(p.startLifetime, 2.5f);
        EXPECT_NEAR(p.remainingLifetime, p.startLifetime - 9 / 60.0f, 1e-5);  // born in the first frame
        EXPECT_GE(glm::length(p.velocity), 2 - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 6 + 1e-4f);
        // Stepping back nine frames along the velocity gives the birth position, which must lie
        // within 1 of the centre. This works because nothing changes the velocity on the way.
        EXPECT_LE(glm::length(p.position - p.velocity * (9 / 60.0f)), 1 + 1e-4f);  // from inside the radius
    }
}

TEST(RenderParticlesTest, LiveParticlesCanBeReadAndMovedInOrder) {
    Engine engine;
    ParticleSystem* ps = coinBurst(engine, 5);
    // Without speed the particles stay where the test puts them, so the exact position checks
    // after a step hold.
    ps->startSpeed = 0;
    ps->play();
    engine.step();
    std::vector<Particle> coins = ps->particles();
    ASSERT_EQ(coins.size(), 5u);
    for (size_t i = 0; i < coins.size(); ++i) {
        coins[i].position = {static_cast<float>(i), 10, 0};
        coins[i].color.a = 0;
        // Odd particles get half a second and even ones five, so the one-second run further down
        // removes just 1 and 3.
        coins[i].remainingLifetime = i % 2 ? 0.5f : 5.0f;
    }
    ps->setParticles(coins);
    engine.step();
    for (size_t i = 0; i < ps->particleCount(); ++i) {
        EXPECT_EQ(ps->particles()[i].position, (Vec3{static_cast<float>(i), 10, 0}));
        EXPECT_EQ(ps->particles()[i].color.a, 0);
        // local space: the system's own position comes on top
        EXPECT_EQ(ps->worldPosition(ps->particles()[i]), (Vec3{static_cast<float>(i) + 1, 12, 3}));
    }
    ps->transform().setLocalScale(Vec3(3));  // a bigger explosion spreads wider
    // The scale applies to the local position before the system's own is added: (1, 10, 0) * 3 +
    // (1, 2, 3) = (4, 32, 3).
    EXPECT_EQ(ps->worldPosition(ps->particles()[1]), (Vec3{1 + 3, 2 + 30, 3}));
    ps->transform().setLocalScale(Vec3(1));

    // those that die leave the others in their order
    engine.runFor(1.0);
    std::vector<float> left;
    for (const Particle& p : ps->particles()) left.push_back(p.position.x);
    EXPECT_EQ(left, (std::vector<float>{0, 2, 4}));

    std::vector<Particle> many(2000);
    // A list longer than the limit is cut to it, not refused.
    ps->setParticles(many);
    EXPECT_EQ(ps->particleCount(), 1000u);  // maxParticles
}

TEST(RenderParticlesTest, NonLoopingSystemStopsWhenItsLastParticleDies) {
    Engine engine;
    engine.module<Recorder>();
    auto* ps = engine.createObject("smoke")->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    // Sixty frames are the whole duration of 1 s, so emission has ended. Ten per second with a
    // life of 0.5 s leaves five alive, and those keep isPlaying true until they die.
    engine.run(60);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5u);  // the last half second's
    engine.runFor(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0u);
}

// What hears the finish event: the frames it was called at.
class FinishListener : public Component {
    ENG_COMPONENT(FinishListener)
public:
    // Registers the method under the name that the tests put in finishOperation; the finish event
    // finds it by that string.
    FinishListener() { operations().add("CoinsArrived", this, &FinishListener::CoinsArrived); }
    void CoinsArrived() { frames.push_back(static_cast<int>(time().frameCount)); }
    std::vector<int> frames;
};

TEST(RenderParticlesTest, FinishEventCallsItsOperationOncePerPlayWhenNothingIsLeft) {
    // A burst of coins that live 0.5 s (30 frames): born in frame 1, gone in frame 31.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> actions;  // at frame, what
        int frames;
        std::vector<int> calledAt;
        bool looping = false;
    };
    // Paused before step 10 and resumed before step 40, the system loses 30 frames, so the finish
    // moves from 31 to 61. Played anew before step 40, the burst is born in frame 40 and gone in
    // 70. A play at frame 10, while the system still runs, does not restart it, so the finish
    // stays at 31.
    const std::vector<Case> cases = {
        {"ends by itself", {}, 60, {31}},
        {"stopped early: the live coins die first", {{10, "stop"}}, 60, {31}},
        {"stopped and cleared: at that frame's step", {{10, "stop clear"}}, 60, {10}},
        {"looping and cleared: the emission goes on", {{10, "clear"}}, 60, {}, true},
        {"put away: no event", {{10, "hide"}}, 60, {}},
        {"paused: held while paused", {{10, "pause"}, {40, "play"}}, 90, {61}},
        {"played again after the finish: once more", {{40, "play"}}, 90, {31, 70}},
        {"played again before the finish: once", {{10, "play"}}, 60, {31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.module<Recorder>();
        SceneObject* screen = engine.createObject("screen");
        auto* listener = screen->addComponent<FinishListener>();
        auto* ps = engine.createObject("coins")->addComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 0.1f;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 6}};
        ps->startLifetime = 0.5f;
        ps->finishTarget = screen;
        ps->finishOperation = "CoinsArrived";
        ps->looping = c.looping;
        ps->play();
        // Frames count from 1 to match frameCount, and actions are applied before the step, so an
        // action at frame 10 already counts in step 10.
        for (int f = 1; f <= c.frames; ++f) {
            for (const auto& [at, action] : c.actions) {
                if (at != f) continue;
                // The strings are compared whole, so "stop clear" does not also trigger the plain
                // stop.
                if (action == "stop") ps->stop();
                if (action == "stop clear") ps->stop(true);
                if (action == "clear") ps->clear();
                if (action == "hide") ps->object().setActive(false);
                if (action == "pause") ps->pause();
                if (action == "play") ps->play();
            }
            engine.step();
        }
        EXPECT_EQ(listener->frames, c.calledAt);
        // The system's own count and the recorder must agree with the listener, so a finish that
        // is counted or recorded but not delivered fails too.
        EXPECT_EQ(ps->finishedCount(), static_cast<int>(c.calledAt.size()));
        EXPECT_EQ(engine.module<Recorder>().ofKind("particles.finished").size(), c.calledAt.size());
    }
}

TEST(RenderParticlesTest, FinishEventWithoutATargetCallsTheSystemsOwnObject) {
    Engine engine;
    SceneObject* o = engine.createObject("coins");
    auto* listener = o->addComponent<FinishListener>();
    auto* ps = o->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 1}};
    ps->startLifetime = 0.24f;  // 14.4 frames: gone in the 15th after its birth
    // finishTarget is left unset, so the call goes to the object the system sits on, where the
    // listener is as well.
    ps->finishOperation = "CoinsArrived";
    ps->play();
    engine.run(30);
    EXPECT_EQ(listener->frames, (std::vector<int>{16}));
}

TEST(RenderParticlesTest, LoopingBurstsRepeatEachDuration) {
    Engine engine;
    auto* ps = engine.createObject("fx")->addComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->startLifetime = 10;
    // The times count within each round of 0.5 s: 3 at the start, 2 more at 0.25 s, then 3 again
    // when the next round begins, which makes 8. A lifetime of 10 s keeps deaths out of the
    // counts.
    ps->bursts = {{0, 3}, {0.25f, 2}};
    ps->play();
    engine.step();
    EXPECT_EQ(ps->particleCount(), 3u);
    engine.runFor(0.25);
    EXPECT_EQ(ps->particleCount(), 5u);
    engine.runFor(0.25);
    EXPECT_EQ(ps->particleCount(), 8u);
}

TEST(RenderParticlesTest, StopPauseClearAndEmitAreRecorded) {
    Engine engine;
    engine.module<Recorder>();
    SceneObject* o = engine.createObject("hit");
    auto* ps = o->addComponent<ParticleSystem>();
    // Sixty per second is one particle per frame, and with a life of 5 s none dies during the
    // test, so counts change only through emission, emit and clear.
    ps->rateOverTime = 60;
    ps->startLifetime = 5;
    ps->startSpeed = 1;
    ps->play();
    engine.run(30);
    const size_t alive = ps->particleCount();
    EXPECT_EQ(alive, 30u);

    ps->pause();
    // Copied by value, as the particle itself moves on once the system resumes.
    const Vec3 frozen = ps->particles()[0].position;
    engine.run(10);
    EXPECT_EQ(ps->particles()[0].position, frozen);
    EXPECT_EQ(ps->particleCount(), alive);
    ps->play();  // resumes
    engine.step();
    EXPECT_NE(ps->particles()[0].position, frozen);

    ps->stop();
    // An explicit stop ends isPlaying at once, even with particles alive, unlike a system that
    // merely reaches the end of its duration.
    EXPECT_FALSE(ps->isPlaying());
    const size_t atStop = ps->particleCount();
    engine.run(10);
    EXPECT_EQ(ps->particleCount(), atStop);  // no new ones; the old ones live on

    // Works on a stopped system and adds the particles immediately, without waiting for a step.
    ps->emit(4);
    EXPECT_EQ(ps->particleCount(), atStop + 4);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0u);

    std::vector<std::string> kinds;
    for (const auto& e : engine.module<Recorder>().events())
        if (e.object == "hit") kinds.push_back(e.kind);
    // Only the calls made by the test appear, in call order; the particles born from the rate
    // leave no event of their own.
    EXPECT_EQ(kinds, (std::vector<std::string>{"particles.play", "particles.pause", "particles.play", "particles.stop",
                                               "particles.emit", "particles.clear"}));
    EXPECT_EQ(engine.module<Recorder>().ofKind("particles.emit")[0].args["count"], 4);

    ps->emit(3);
    o->setActive(false);  // a pooled effect put away is empty when it comes back
    EXPECT_EQ(ps->particleCount(), 0u);
    // Set while the object is inactive, so that the activation on the next line is what starts the
    // system.
    ps->playOnAwake = true;
    o->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST(RenderParticlesTest, WorldParticlesStayBehindGravityPullsThemDown) {
    Engine engine;
    SceneObject* o = engine.createObject("exhaust");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->simulationSpace = SimulationSpace::World;
    // A point shape with no speed puts the particle exactly at the object's position, which makes
    // x = 5 the value to expect.
    ps->shape = ParticleShape::Point;
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->gravityModifier = 1;
    o->transform().setPosition({5, 0, 0});
    ps->emit(1);
    // Moved after the emission: a particle in world space stays at x = 5, while one in local space
    // would be carried along to 50.
    o->transform().setPosition({50, 0, 0});
    engine.runFor(1.0);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 5, 1e-5);
    EXPECT_NEAR(p.velocity.y, -9.81, 1e-3);
    EXPECT_EQ(ps->worldPosition(p), p.position);
}

TEST(RenderParticlesTest, TrailLaysPointsAndForgetsThemAfterItsTime) {
    Engine engine;
    engine.module<Recorder>();
    SceneObject* bullet = engine.createObject("bullet");
    auto* trail = bullet->addComponent<TrailRenderer>();
    trail->time = 0.1f;
    for (int i = 0; i < 30; ++i) {
        bullet->transform().translate({0, 0, 1});
        engine.step();
    }
    // 0.1 s is six frames, and the moving bullet lays one point in each, so the older ones of the
    // 30 have expired.
    EXPECT_EQ(trail->points().size(), 6u);  // a tenth of a second of frames
    EXPECT_EQ(trail->points().back().position, bullet->transform().position());

    engine.run(3);  // standing still lays nothing
    // Three frames without movement add no point while the three oldest expire: 6 - 3 = 3.
    EXPECT_EQ(trail->points().size(), 3u);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
    EXPECT_EQ(engine.module<Recorder>().count("trail.clear", "bullet"), 1u);

    trail->emitting = false;
    bullet->transform().translate({0, 0, 1});
    engine.step();
    EXPECT_TRUE(trail->points().empty());
}

}  // namespace

TEST(ParticleLifetime, ColourAndSizeRunFromTheFirstValueToTheSecondOverTheLife) {
    Engine engine;
    auto* p = engine.createObject("Sparks")->addComponent<ParticleSystem>();
    Particle spark;
    spark.startLifetime = 2;
    spark.remainingLifetime = 0.5f;  // three quarters through its life
    spark.size = 2;
    spark.color = {0.8f, 0.8f, 0.8f, 1};
    EXPECT_EQ(p->currentColor(spark), spark.color);  // off: as it was born
    EXPECT_FLOAT_EQ(p->currentSize(spark), 2);

    // The first value is the switch, then come the start and the end. At three quarters of the
    // life the colour factor is (1, 0.25, 0.25, 0.25), which multiplies the birth colour: green
    // 0.8 * 0.25 = 0.2. The size factor is 0.25, so 2 becomes 0.5.
    p->colorOverLifetime = {true, {1, 1, 1, 1}, {1, 0, 0, 0}};
    p->sizeOverLifetime = {true, 1, 0};
    const Color c = p->currentColor(spark);
    EXPECT_FLOAT_EQ(c.r, 0.8f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_FLOAT_EQ(p->currentSize(spark), 0.5f);
}
