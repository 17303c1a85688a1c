/*
 * Checks which collider pairs report trigger contacts, and when and in which order the callbacks
 * come. In the fixture, ContactLog components write their enters and exits into one shared list; a
 * test sets up a scene, runs frames or single physics steps, then takes the list and compares it.
 * Contacts are judged along the path a collider has moved since the last step, which is why a jump
 * needs resetSweep to count as a fresh start. The last part compares the grid broad phase with
 * testing all pairs, first through whole scenes and then on bare proxies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Writes "self+other" on enter and "self-other" on exit.
class ContactLog : public Component {
    ENG_COMPONENT(ContactLog)
public:
    // Keeps a reference, so several components write one list in the order the callbacks come; the
    // label tells apart two logs on one object.
    explicit ContactLog(Log& log, std::string label = {}) : log_(log), label_(std::move(label)) {}
    void onTriggerEnter(SceneObject& other) override { log_.push_back(name() + "+" + other.name()); }
    void onTriggerExit(SceneObject& other) override { log_.push_back(name() + "-" + other.name()); }

private:
    std::string name() const { return object().name() + label_; }
    Log& log_;
    std::string label_;
};

// Moves its object in the fixed step, as bullets do.
class Mover : public Component {
    ENG_COMPONENT(Mover)
public:
    explicit Mover(Vec3 velocity) : velocity(velocity) {}
    Vec3 velocity;

protected:
    // World space keeps the path straight along the given velocity even for a gate that is turned
    // or scaled.
    void fixedUpdate() override { transform().translate(velocity * static_cast<float>(time().deltaTime), Space::World); }
};

class PhysicsContactsTest : public ::testing::Test {
protected:
    SceneObject* make(const std::string& name, Vec3 at, bool logs = true) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        if (logs) o->addComponent<ContactLog>(log);
        return o;
    }
    BoxCollider* box(SceneObject* o, Vec3 size, bool trigger) { return o->addComponent<BoxCollider>(size, trigger); }
    SphereCollider* ball(SceneObject* o, float radius, bool trigger = false) {
        return o->addComponent<SphereCollider>(radius, trigger);
    }
    Log take() { return std::exchange(log, {}); }
    // Frames until the next physics step has run (not every frame has one).
    void fixedStep() {
        // Comparing for equality works because fixedTime keeps the very same value until a step
        // runs; if it never advanced, the loop would not end.
        const double t = engine.time().fixedTime;
        while (engine.time().fixedTime == t) engine.step();
    }

    Engine engine;
    Log log;
};

// M goes from z 0 to 9. The gates fill z 1.5 to 2.5, so the ball of radius 0.25 touches both from
// 1.25 to 2.75. A and B overlap too but are both static, so they report nothing, and A's events
// come before B's.
TEST_F(PhysicsContactsTest, EnterAndExitArriveOnceToBothSidesInPairOrder) {
    SceneObject* a = make("A", {0, 0, 2});
    box(a, {4, 4, 1}, true)->setStatic(true);
    SceneObject* b = make("B", {0, 0, 2});
    box(b, {4, 4, 1}, true)->setStatic(true);
    SceneObject* m = make("M", {0, 0, 0});
    m->addComponent<ContactLog>(log, "#2");  // every component of the object hears it
    ball(m, 0.25f);
    m->addComponent<Mover>(Vec3{0, 0, 3});

    engine.runFor(3.0);
    const Log expected{"A+M", "M+A", "M#2+A", "B+M", "M+B", "M#2+B", "A-M", "M-A", "M#2-A", "B-M", "M-B", "M#2-B"};
    EXPECT_EQ(take(), expected);
}

TEST_F(PhysicsContactsTest, ExitsOfAStepComeBeforeItsEnters) {
    SceneObject* first = make("First", {0, 0, 0});
    box(first, {1, 1, 1}, true);
    SceneObject* second = make("Second", {10, 0, 0});
    box(second, {1, 1, 1}, true);
    SceneObject* m = make("M", {0, 0, 0});
    SphereCollider* c = ball(m, 0.2f);
    fixedStep();
    EXPECT_EQ(take(), (Log{"First+M", "M+First"}));

    m->transform().setPosition({10, 0, 0});
    // Without the reset the step would cover the whole path from x 0 to 10, which starts inside
    // First.
    c->resetSweep();
    fixedStep();
    EXPECT_EQ(take(), (Log{"First-M", "M-First", "Second+M", "M+Second"}));
}

TEST_F(PhysicsContactsTest, AColliderThatLeavesEndsItsContactsSilentlyAndEntersAgainOnReturn) {
    // A way for one side to drop out of a contact and to come back. The lambdas capture nothing,
    // so they convert to plain function pointers.
    struct Way {
        const char* name;
        void (*leave)(SceneObject& gate, SceneObject& ball);
        void (*back)(SceneObject& gate, SceneObject& ball);
    };
    const Way ways[] = {
        {"ball collider disabled", [](SceneObject&, SceneObject& b) { b.getComponent<Collider>()->setEnabled(false); },
         [](SceneObject&, SceneObject& b) { b.getComponent<Collider>()->setEnabled(true); }},
        {"gate collider disabled", [](SceneObject& g, SceneObject&) { g.getComponent<Collider>()->setEnabled(false); },
         [](SceneObject& g, SceneObject&) { g.getComponent<Collider>()->setEnabled(true); }},
        {"ball deactivated", [](SceneObject&, SceneObject& b) { b.setActive(false); },
         [](SceneObject&, SceneObject& b) { b.setActive(true); }},
        {"gate's parent deactivated", [](SceneObject& g, SceneObject&) { g.parentObject()->setActive(false); },
         [](SceneObject& g, SceneObject&) { g.parentObject()->setActive(true); }},
        {"off and on within one frame",
         [](SceneObject&, SceneObject& b) {
             b.setActive(false);
             // No step runs between the two calls, yet the old contact must end and a new enter
             // must follow.
             b.setActive(true);
         },
         [](SceneObject&, SceneObject&) {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SceneObject* root = make("Root", {0, 0, 0}, false);
        SceneObject* gate = make("Gate", {0, 0, 0});
        gate->transform().setParent(&root->transform());
        BoxCollider* gateCollider = box(gate, {2, 2, 2}, true);
        SceneObject* b = make("Ball", {0, 0, 0});
        SphereCollider* ballCollider = ball(b, 0.5f);
        fixedStep();
        EXPECT_EQ(take(), (Log{"Gate+Ball", "Ball+Gate"}));
        EXPECT_TRUE(engine.module<PhysicsWorld>().inContact(*ballCollider, *gateCollider));

        way.leave(*gate, *b);
        // The contact is over as soon as the collider leaves, before another step. The arguments
        // are swapped against the check above: either order asks for the same pair.
        EXPECT_FALSE(engine.module<PhysicsWorld>().inContact(*gateCollider, *ballCollider));
        engine.run(3);
        way.back(*gate, *b);
        engine.run(3);
        // Covers the time away and the return together: one fresh enter for each side and no exit.
        EXPECT_EQ(take(), (Log{"Gate+Ball", "Ball+Gate"}));
        engine.destroy(*root);
        engine.destroy(*b);
        fixedStep();
        EXPECT_EQ(take(), Log{}) << "destroyed colliders end their contacts without a word";
    }
}

// Destroys what touches it, as a gate swallows a spent bullet.
class Eater : public Component {
    ENG_COMPONENT(Eater)
public:
    void onTriggerEnter(SceneObject& other) override { engine().destroyNow(other); }
};

TEST_F(PhysicsContactsTest, ACallbackThatRemovesAColliderSilencesItsRemainingEvents) {
    SceneObject* gate = make("Gate", {0, 0, 0});
    // Added after the gate's ContactLog, which therefore writes Gate+Bullet before the bullet is
    // destroyed. The bullet's own side and its enter with Later must then stay unsent.
    gate->addComponent<Eater>();
    box(gate, {2, 2, 2}, true)->setStatic(true);
    SceneObject* later = make("Later", {0, 0, 0});
    box(later, {2, 2, 2}, true)->setStatic(true);
    SceneObject* bullet = make("Bullet", {0, 0, 0});
    ball(bullet, 0.1f);
    SceneObject* bystander = make("Bystander", {5, 0, 0});
    ball(bystander, 0.1f);
    box(bystander, {1, 1, 1}, true);  // two colliders of one object never pair
    engine.run(3);
    EXPECT_EQ(take(), (Log{"Gate+Bullet"}));
    EXPECT_EQ(engine.find("Bullet"), nullptr);
}

TEST_F(PhysicsContactsTest, PairsNeedATriggerAndAMovingSide) {
    struct Case {
        // A contact needs at least one trigger and at least one side that is not static; two
        // moving triggers count as well.
        bool triggerA, staticA, triggerB, staticB, contact;
    };
    const Case cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {true, false, true, false, true},
        {true, true, false, false, true},    {true, true, false, true, false},  {true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.triggerA << c.staticA << c.triggerB << c.staticB);
        SceneObject* a = make("A", {0, 0, 0});
        box(a, {1, 1, 1}, c.triggerA)->setStatic(c.staticA);
        SceneObject* b = make("B", {0.5f, 0, 0});
        ball(b, 0.5f, c.triggerB)->setStatic(c.staticB);
        fixedStep();
        EXPECT_EQ(take().size(), c.contact ? 2u : 0u);
        engine.destroyNow(*a);
        engine.destroyNow(*b);
    }
}

TEST_F(PhysicsContactsTest, AFastBulletNeverPassesThroughAThinGate) {
    // 90 units a second is 1.8 a step: much more than the gate's depth or the bullet's size.
    struct Case {
        const char* name;
        bool boxBullet;
        bool sphereGate;
        Vec3 gateEuler;
        Vec3 gateScale;
        Vec3 gateVelocity;
        Vec3 offset;  // of the bullet's line from the gate centre
        // The misses are narrow: 1.06 against 1 + 0.05, and 0.2 against 0.1 + 0.05. The turned
        // gate's corners reach 1.41 along x and y, so its upright bounds hold the point {0.9,
        // 0.9}, but its edge lies 1 from the centre and the point 1.27 along that normal.
        bool hits;
    };
    const Case cases[] = {
        {"sphere through box", false, false, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, true},
        {"box through box", true, false, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, true},
        {"sphere through small sphere", false, true, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, true},
        {"box through turned, scaled gate", true, false, {0, 40, 10}, {2, 1, 0.5f}, {0, 0, 0}, {1, 0, 0}, true},
        {"gate flying at the bullet", false, false, {0, 0, 0}, {1, 1, 1}, {0, 0, -90}, {0, 0, 0}, true},
        {"sphere just past the edge", false, false, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1.06f, 0, 0}, false},
        {"box past a turned gate's corner", true, false, {0, 0, 45}, {1, 1, 1}, {0, 0, 0}, {0.9f, 0.9f, 0}, false},
        {"sphere beside a small sphere", false, true, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.2f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Step ends of the bullet fall at z 19.8 and 21.6, so it never rests inside a still gate
        // at 20.9; only its path between them touches.
        SceneObject* gate = make("Gate", {0, 0, 20.9f});
        gate->transform().setEulerAngles(c.gateEuler);
        // In the turned, scaled case the bullet meets the gate's plane about 1.3 from its centre
        // along the gate's own x: inside the half width of 2 that the scale gives, outside the
        // unscaled 1.
        gate->transform().setLocalScale(c.gateScale);
        if (c.sphereGate) ball(gate, 0.1f, true);
        else box(gate, {2, 2, 0.02f}, true);
        gate->addComponent<Mover>(c.gateVelocity);
        SceneObject* bullet = make("Bullet", c.offset);
        if (c.boxBullet) box(bullet, {0.1f, 0.1f, 0.1f}, false);
        else ball(bullet, 0.05f);
        bullet->addComponent<Mover>(Vec3{0, 0, 90});

        engine.runFor(1.0);
        // After a second the two have passed each other, so a hit shows both its enter and its
        // exit.
        EXPECT_EQ(take(), c.hits ? (Log{"Gate+Bullet", "Bullet+Gate", "Gate-Bullet", "Bullet-Gate"}) : Log{});
        engine.destroyNow(*gate);
        engine.destroyNow(*bullet);
    }
}

// Fires one bullet on its first update: a new one made and then placed at the muzzle, or a pooled one
// shown and then placed there, flying on its body at 200 units a second.
class Gun : public Component {
    ENG_COMPONENT(Gun)
public:
    explicit Gun(SceneObject* pooled) : pooled_(pooled) {}

protected:
    void update() override {
        if (fired_) return;
        fired_ = true;
        SceneObject* b = pooled_;
        if (b) {
            // Shown while still at the parking place and moved only afterwards, so the sweep's
            // start has to follow to the muzzle.
            b->setActive(true);
        } else {
            b = engine().createObject("Bullet");
            b->addComponent<SphereCollider>(0.05f);
            b->addComponent<RigidBody>();
        }
        b->transform().setPosition({0, 0, 0});
        auto* body = b->getComponent<RigidBody>();
        body->setUseGravity(false);
        body->setVelocity({0, 0, 200});
    }

private:
    SceneObject* pooled_;
    bool fired_ = false;
};

TEST_F(PhysicsContactsTest, AFreshBulletMeetsAThinGateRightInFrontOfTheMuzzleAtEveryTimeScale) {
    // A step moves the bullet 4 units: past the gate on its very first step.
    for (double scale : {1.0, 0.2, 5.0}) {
        for (bool pooled : {false, true}) {
            SCOPED_TRACE(testing::Message() << "time scale " << scale << (pooled ? ", pooled" : ", new"));
            Engine e;
            Log hits;
            // The scale changes how much game time a frame covers, and so how the shot in update
            // falls between physics steps.
            e.setTimeScale(scale);
            SceneObject* gate = e.createObject("Gate");
            gate->transform().setPosition({0, 0, 1.5f});
            gate->addComponent<BoxCollider>(Vec3(2, 2, 0.02f), true);
            gate->addComponent<ContactLog>(hits);
            // The pool parks its bullet behind a trap that a sweep from the parking place would cross.
            SceneObject* trap = e.createObject("Trap");
            trap->transform().setPosition({0, 0, -50});
            trap->addComponent<BoxCollider>(Vec3(2, 2, 0.02f), true);
            trap->addComponent<ContactLog>(hits);
            SceneObject* parked = nullptr;
            if (pooled) {
                parked = e.createObject("Bullet");
                parked->transform().setPosition({0, 0, -100});
                parked->addComponent<SphereCollider>(0.05f);
                parked->addComponent<RigidBody>();
                parked->setActive(false);
            }
            e.createObject("Gun")->addComponent<Gun>(parked);
            e.runFor(1.0);
            // Only the gate and the trap log, so one hit gives two entries and a sweep from the
            // parking place would add the trap's.
            EXPECT_EQ(hits, (Log{"Gate+Bullet", "Gate-Bullet"}));
        }
    }
}

TEST_F(PhysicsContactsTest, AJumpAfterResetSweepDoesNotSweepThroughWhatIsOnTheWay) {
    SceneObject* gate = make("Gate", {0, 0, 5});
    box(gate, {2, 2, 0.1f}, true);
    SceneObject* bullet = make("Bullet", {0, 0, 0});
    SphereCollider* c = ball(bullet, 0.05f);
    fixedStep();
    // Past the gate at z 5, so only the path between the two places touches it.
    bullet->transform().setPosition({0, 0, 10});
    c->resetSweep();
    fixedStep();
    EXPECT_EQ(take(), Log{});

    bullet->transform().setPosition({0, 0, 0});  // without the reset the jump counts
    fixedStep();
    EXPECT_EQ(take(), (Log{"Gate+Bullet", "Bullet+Gate"}));
}

TEST_F(PhysicsContactsTest, BrokenPosesTakeNoPartAndHugeOrFarShapesStillWork) {
    SceneObject* gate = make("Gate", {0, 0, 0});
    box(gate, {2, 2, 2}, true)->setStatic(true);
    // A position that is not a number must keep Lost out of all pairs and must not spoil those of
    // the others.
    SceneObject* lost = make("Lost", {NAN, 0, 0});
    ball(lost, 0.5f);
    // Its x range starts at 2.5e30, well beyond Sky's 5e29, so these two do not meet.
    SceneObject* far = make("Far", {3e30f, -3e30f, 0});
    box(far, {1e30f, 1, 1}, true);
    SceneObject* sky = make("Sky", {0, 0, 0});
    box(sky, {1e30f, 1e30f, 1e30f}, true)->setStatic(true);
    engine.run(2);
    EXPECT_EQ(take(), Log{});
    // A valid position brings it back without a reset. Within a pair the object made earlier
    // speaks first: Gate before Lost, Lost before Sky.
    lost->transform().setPosition({0, 0, 0});
    fixedStep();
    EXPECT_EQ(take(), (Log{"Gate+Lost", "Lost+Gate", "Lost+Sky", "Sky+Lost"}));
}

// The same scene under the grid and under the all-pairs reference gives the same events.
class Wanderer : public Component {
    ENG_COMPONENT(Wanderer)
public:
    Wanderer(Vec3 velocity, Vec3 spin) : velocity(velocity), spin(spin) {}
    Vec3 velocity, spin;

protected:
    void fixedUpdate() override {
        const float dt = static_cast<float>(time().deltaTime);
        Vec3 p = transform().position() + velocity * dt;
        // A step that crosses 20 is kept and the next one goes back the same way: at 1.6 a step
        // 19.5 becomes 21.1, then 19.5 again.
        for (int a = 0; a < 3; ++a)
            if (std::abs(p[a]) > 20) velocity[a] = -velocity[a];
        transform().setPosition(p);
        transform().rotate(spin * dt);
    }
};

// With still triggers only the solids move, so the grid keeps its cells from step to step until
// a trigger jumps or leaves halfway.
Log runRandomScene(BroadPhaseKind kind, bool stillTriggers) {
    // The fixed seed gives both kinds of broad phase the same scene, so a difference between the
    // logs comes from the pair search.
    Engine engine(EngineConfig{.seed = 7});
    engine.module<PhysicsWorld>().broadPhase = kind;
    Log log;
    Rng& rng = engine.logicRng();
    // Values in braces are evaluated from left to right, so the draws keep their order.
    auto vec = [&](float r) { return Vec3{rng.range(-r, r), rng.range(-r, r), rng.range(-r, r)}; };
    std::vector<SceneObject*> triggers;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = engine.createObject("o" + std::to_string(i));
        o->transform().setPosition(vec(20));
        o->transform().setEulerAngles(vec(180));
        o->transform().setLocalScale(Vec3{rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f)});
        o->addComponent<ContactLog>(log);
        const bool trigger = rng.range(0, 2) == 0;
        const float size = i % 50 == 0 ? 30.0f : rng.range(0.2f, 3.0f);  // a few huge ones
        Collider* c = rng.range(0, 2) == 0 ? static_cast<Collider*>(o->addComponent<SphereCollider>(size / 2, trigger))
                                           : o->addComponent<BoxCollider>(Vec3{size, rng.range(0.05f, 3.0f), size}, trigger);
        c->setStatic(rng.range(0, 4) == 0);
        if (trigger) triggers.push_back(o);
        // Wanderers draw further numbers, so the scene depends on stillTriggers too; logs are
        // comparable only for the same value.
        if (!c->isStatic() && !(trigger && stillTriggers)) o->addComponent<Wanderer>(vec(i % 7 == 0 ? 80.0f : 5.0f), vec(90));
    }
    engine.runFor(1.0);
    // The fixed seed has to yield at least two triggers for these look-ups.
    triggers[0]->transform().setPosition({0, 0, 0});
    triggers[1]->setActive(false);
    engine.runFor(1.0);
    return log;
}

TEST(PhysicsBroadPhaseTest, TheGridFindsExactlyWhatAllPairsFind) {
    for (const bool stillTriggers : {false, true}) {
        SCOPED_TRACE(stillTriggers ? "still triggers" : "moving triggers");
        const Log grid = runRandomScene(BroadPhaseKind::Grid, stillTriggers);
        // Two empty logs would agree as well, so the scene must be eventful.
        EXPECT_GT(grid.size(), 200u);
        EXPECT_EQ(grid, runRandomScene(BroadPhaseKind::AllPairs, stillTriggers));
    }
}

// Partners of each proxy, sorted, so a missing, doubled or swapped pair names its proxy.
std::vector<std::vector<uint32_t>> partnersOf(size_t proxies, const std::vector<ProxyPair>& pairs) {
    std::vector<std::vector<uint32_t>> out(proxies);
    for (const auto& [a, b] : pairs) {
        out[a].push_back(b);
        out[b].push_back(a);
    }
    for (auto& p : out) std::sort(p.begin(), p.end());
    return out;
}

// Every pair all-pairs would find, with its test, but only among boxes whose x ranges meet (sorted
// by their low x): the same pairs, at a cost a sanitized build runs in a moment for 20,000 boxes.
std::vector<ProxyPair> allPairsByX(std::span<const BroadProxy> proxies) {
    std::vector<uint32_t> byX(proxies.size());
    for (uint32_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) { return proxies[a].bounds.min.x < proxies[b].bounds.min.x; });
    std::vector<ProxyPair> out;
    for (size_t k = 0; k < byX.size(); ++k) {
        const BroadProxy& a = proxies[byX[k]];
        // Sorted by low x, the first box that starts beyond a's end rules out the rest as well.
        for (size_t m = k + 1; m < byX.size() && proxies[byX[m]].bounds.min.x <= a.bounds.max.x; ++m) {
            const BroadProxy& b = proxies[byX[m]];
            // The sort order says nothing about the indices, so the smaller is put first to give
            // each pair one form.
            if (mayPair(a, b) && a.bounds.overlaps(b.bounds)) out.push_back({std::min(byX[k], byX[m]), std::max(byX[k], byX[m])});
        }
    }
    return out;
}

// Ten thousand triggers fill well over the 4,096 entries past which the grid sorts its look-ups by
// cell; the scenes above stay below that.
TEST(PhysicsBroadPhaseTest, AGridOfManyEntriesFindsWhatAllPairsFindForEveryProxy) {
    Rng rng(11);
    std::vector<BroadProxy> proxies(20000);
    // Rewrites the bounds whole, so a proxy placed again loses any extra size it was given below.
    auto place = [&](BroadProxy& p) {
        const Vec3 c{rng.range(-100.0f, 100.0f), rng.range(-10.0f, 10.0f), rng.range(-100.0f, 100.0f)};
        const Vec3 half{rng.range(0.1f, 1.5f), rng.range(0.1f, 1.5f), rng.range(0.1f, 1.5f)};
        p.bounds = {c - half, c + half};
    };
    for (size_t i = 0; i < proxies.size(); ++i) {
        BroadProxy& p = proxies[i];
        place(p);
        if (i % 997 == 0) p.bounds.max += Vec3{40, 40, 40};  // a few too big for the grid
        // Proxies 0, 5000, 10000 and 15000 get owner 1; the rest get i + 2, which starts at 3 and
        // never repeats.
        p.owner = i % 5000 == 0 ? 1 : i + 2;                 // a few share an object
        // Even indices are triggers and odd ones solids; the loop that moves the solids relies on
        // this.
        p.trigger = i % 2 == 0;
        p.isStatic = i % 7 == 0;
    }
    GridBroadPhase grid;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "a fresh grid" : "the grid kept while only solids move");
        std::vector<ProxyPair> fromGrid;
        grid.findPairs(proxies, fromGrid);
        const std::vector<ProxyPair> fromAll = allPairsByX(proxies);
        ASSERT_GT(fromAll.size(), 10000u);
        ASSERT_EQ(fromGrid.size(), fromAll.size());
        const auto want = partnersOf(proxies.size(), fromAll);
        const auto got = partnersOf(proxies.size(), fromGrid);
        for (size_t i = 0; i < proxies.size(); ++i) ASSERT_EQ(got[i], want[i]) << "proxy " << i;
        // Triggers stay put, which is what lets the grid keep its cells for the second turn.
        for (size_t i = 1; i < proxies.size(); i += 2) place(proxies[i]);  // the solids move
    }
}

}  // namespace
