/*
 * Checks the order and timing of component callbacks, delayed calls, destruction, scene loads and
 * timers by letting Probe components write their calls into one global log. A test builds objects,
 * advances the engine by frames or seconds, and compares the log or its counts with what should
 * have happened. Much of the work is deferred, so a step is needed before starts, updates and
 * destructions can be seen. Frames last a sixtieth of a second, and scaled time can be stopped
 * separately from real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

class Probe : public Component {
    ENG_COMPONENT(Probe)
public:
    explicit Probe(std::string label, int order = 0) : label_(std::move(label)), order_(order) {
        // callLater() names its operation by string, so "Ping" has to be registered for the
        // delayed calls below to reach the method.
        operations().add("Ping", this, &Probe::Ping);
    }
    int executionOrder() const override { return order_; }
    void Ping() { g_calls.push_back(label_ + ".Ping"); }
    Ref<SceneObject> peer;
    bool sawPeerAtStart = false;

protected:
    void onCreate() override { g_calls.push_back(label_ + ".create"); }
    void onEnable() override { g_calls.push_back(label_ + ".enable"); }
    void onDisable() override { g_calls.push_back(label_ + ".disable"); }
    void start() override {
        g_calls.push_back(label_ + ".start");
        // Sampled in start because the builder sets peer after both components exist, when their
        // create calls have already run.
        sawPeerAtStart = static_cast<bool>(peer);
    }
    void update() override { g_calls.push_back(label_ + ".update"); }
    // Counted instead of logged: 60 frames hold 50 fixed steps, so log entries would not line up
    // with frames and would upset the exact call lists.
    void fixedUpdate() override { ++fixedSteps; }
    void onDestroy() override { g_calls.push_back(label_ + ".destroy"); }

public:
    int fixedSteps = 0;

private:
    std::string label_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and outlives a test's engine, so entries of an earlier test have to be
    // dropped.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, StartRunsAfterTheWholeSceneWasCreated) {
    engine.scenes().add(1, "Level", [](Engine& e) {
        auto* a = e.createObject("A")->addComponent<Probe>("A");
        auto* b = e.createObject("B")->addComponent<Probe>("B");
        a->peer = &b->object();  // wired after both exist, as a builder does
    });
    engine.scenes().load(1);
    engine.step();
    const std::vector<std::string> expected{"A.create", "A.enable", "B.create", "B.enable",
                                            "A.start",  "B.start",  "A.update", "B.update"};
    EXPECT_EQ(g_calls, expected);
    // B never gets a peer, so this also relies on findComponent() returning A's probe, the first
    // one created.
    EXPECT_TRUE(engine.findComponent<Probe>()->sawPeerAtStart);
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrderUnlessTheirTypeAsksOtherwise) {
    engine.createObject("late")->addComponent<Probe>("late", 10);
    engine.createObject("first")->addComponent<Probe>("first");
    engine.createObject("second")->addComponent<Probe>("second");
    engine.createObject("early")->addComponent<Probe>("early", -10);
    engine.step();
    // Drops the create, enable and start calls of the first frame, leaving one plain round of
    // updates to compare.
    g_calls.clear();
    engine.step();
    // Lower execution orders run first, -10 before 0 before 10; the two probes with order 0 keep
    // their creation order.
    const std::vector<std::string> expected{"early.update", "first.update", "second.update", "late.update"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstShown) {
    SceneObject* panel = engine.createObject("Panel");
    // Has to come before addComponent(), since on an active object create and enable would run
    // right away.
    panel->setActive(false);
    panel->addComponent<Probe>("P");
    engine.step();
    EXPECT_TRUE(g_calls.empty());
    panel->setActive(true);
    engine.step();
    const std::vector<std::string> expected{"P.create", "P.enable", "P.start", "P.update"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    panel->setActive(false);
    engine.step();
    // The disabled probe gets no update in this step, and showing it had not made it start twice.
    EXPECT_EQ(g_calls, std::vector<std::string>{"P.disable"});
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsAndScaledDelayedCalls) {
    auto* p = engine.createObject("P")->addComponent<Probe>("P");
    engine.step();
    p->callLater("Ping", 0.1);
    engine.setTimeScale(0);
    const int stepsBefore = p->fixedSteps;
    // These 120 frames are two real seconds, far beyond the 0.1 s delay, but scaled time stands
    // still and the call stays pending.
    engine.run(120);
    EXPECT_EQ(p->fixedSteps, stepsBefore);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "P.Ping"), 0);
    engine.setTimeScale(1);
    engine.runFor(0.1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "P.Ping"), 1);
    // one second of scaled time holds exactly 50 physics steps
    const int before = p->fixedSteps;
    engine.run(60);
    // The fixed step is 1 / 50 = 0.02 s, longer than a frame, so some frames run none; the count
    // is exact over the whole second.
    EXPECT_EQ(p->fixedSteps - before, 50);
}

TEST_F(LifecycleTest, DelayedCallSurvivesDeactivationAndDiesWithDestruction) {
    auto* a = engine.createObject("A")->addComponent<Probe>("A");
    auto* b = engine.createObject("B")->addComponent<Probe>("B");
    engine.step();
    a->callLater("Ping", 0.5);
    b->callLater("Ping", 0.5);
    // Inactive objects get no updates, yet the pending call belongs to the component and still
    // fires; only destroying the object drops it.
    a->object().setActive(false);
    engine.destroy(b->object());
    engine.runFor(1.0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.Ping"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "B.Ping"), 0);
}

TEST_F(LifecycleTest, RefReadsNullAfterDestroy) {
    SceneObject* parent = engine.createObject("parent");
    SceneObject* child = engine.createObject("child", parent);
    auto* probe = child->addComponent<Probe>("C");
    Ref<SceneObject> parentRef = parent;
    Ref<SceneObject> childRef = child;
    Ref<Probe> probeRef = probe;
    // Destroying the parent takes the child and its component along, so all three references empty
    // together.
    engine.destroy(*parent);
    EXPECT_TRUE(childRef);  // destruction happens at the end of the frame
    engine.step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "C.destroy"), 1);
    // a new object in the reused slot is not mistaken for the old one
    engine.createObject("other");
    // A Ref has to recognise more than the storage slot, or parentRef would now point at "other".
    EXPECT_FALSE(parentRef);
}

TEST_F(LifecycleTest, DestroyLaterWaitsOnScaledTime) {
    SceneObject* o = engine.createObject("o");
    Ref<SceneObject> ref = o;
    engine.destroy(*o, 0.5);
    // 0.45 s is 27 frames and the 0.1 s below adds 6, so the checks fall on either side of the 0.5
    // s delay without touching it.
    engine.runFor(0.45);
    EXPECT_TRUE(ref);
    engine.runFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    engine.scenes().add(1, "One", [](Engine& e) { e.createObject("one"); });
    engine.scenes().add(2, "Two", [](Engine& e) { e.createObject("two"); });
    SceneObject* keeper = engine.createObject("keeper");
    keeper->keepAcrossLoads();
    // The child is not marked itself; it survives both loads through its parent.
    engine.createObject("child", keeper);
    engine.scenes().load("One");
    engine.step();
    EXPECT_NE(engine.find("one"), nullptr);
    auto load = engine.scenes().loadAsync(2);
    // The load is carried out during the next step, so the caller can hold the handle and poll
    // isDone.
    EXPECT_FALSE(load->isDone);
    engine.step();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.find("one"), nullptr);
    EXPECT_NE(engine.find("two"), nullptr);
    EXPECT_NE(engine.find("keeper"), nullptr);
    EXPECT_NE(engine.find("child"), nullptr);
    EXPECT_EQ(engine.scenes().activeIndex(), 2);
    // No scene is registered under 9, and load() reports that by returning false.
    EXPECT_FALSE(engine.scenes().load(9));
}

TEST_F(LifecycleTest, GameTimersLoopAndCanBeRemoved) {
    int fired = 0;
    // Three firings at 0.25 s are over after 0.75 s; the timer then removes itself, although 2 s
    // would have room for 8.
    TimerHandle h = engine.scheduler().addTimer(0.25, 3, false, [&] { ++fired; });
    engine.runFor(2.0);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(engine.scheduler().hasTimer(h));
    int unscaled = 0;
    // With a count of 0 the timer keeps repeating until it is removed, and true lets it run on
    // real time: two firings in the second at time scale 0.
    h = engine.scheduler().addTimer(0.5, 0, true, [&] { ++unscaled; });
    engine.setTimeScale(0);
    engine.run(60);  // one real second
    EXPECT_EQ(unscaled, 2);
    engine.scheduler().removeTimer(h);
    engine.run(60);
    EXPECT_EQ(unscaled, 2);
}

}  // namespace
