/*
 * Checks when routines, which are coroutines run by the engine, begin, resume, end and are freed.
 * Sequencer provides the routines and logs a mark with its frame number at the interesting points;
 * the tests start them, step the engine and compare the marks. Starting a routine runs it at once
 * up to its first wait, and later steps resume it. Frame counts rest on 60 frames per second and
 * on the one step that SetUp takes before the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"

using namespace eng;

namespace {

// Counts the routine frames freed, through a local that lives in each frame.
int g_framesFreed = 0;
struct FrameGuard {
    // Runs when the body finishes or when a suspended frame is destroyed, so a frame counts once
    // either way. A routine that never began has no guard and adds nothing.
    ~FrameGuard() { ++g_framesFreed; }
};

class Sequencer : public Component {
    ENG_COMPONENT(Sequencer)
public:
    // mark() appends to log and frames together, so the same index in both describes one event
    // until a test clears just one of them.
    std::vector<std::string> log;
    std::vector<int64_t> frames;  // frame of each mark
    // Both handles are filled in by the test after startRoutine returns, so a routine may read
    // them only after its first wait.
    RoutineHandle self;
    RoutineHandle other;
    bool ready = false;

    void mark(std::string what) {
        log.push_back(std::move(what));
        frames.push_back(time().frameCount);
    }

    Routine Scaled(double seconds) {
        co_await waitSeconds(seconds);
        mark("scaled");
    }
    Routine Real(double seconds) {
        co_await waitRealSeconds(seconds);
        mark("real");
    }
    Routine Ticks(int count, double seconds) {
        for (int i = 0; i < count; ++i) {
            // Each wait begins when the previous one has resumed, so an error in one would push
            // back those after it.
            co_await waitSeconds(seconds);
            mark("tick");
        }
    }
    Routine NextFrame() {
        mark("began");
        co_await waitFrame();
        mark("resumed");
    }
    Routine EndOfFrame() {
        co_await waitEndOfFrame();
        mark("end of frame");
        co_await waitEndOfFrame();
        mark("end of next frame");
    }
    Routine Until() {
        // The condition reads the member through this on later frames, so the test can flip ready
        // while the routine is suspended.
        co_await waitUntil([this] { return ready; });
        mark("ready");
    }
    Routine Child(double seconds) {
        FrameGuard guard;
        mark("child began");
        // With 0 seconds there is no wait at all, and the child finishes inside the parent's
        // co_await.
        if (seconds > 0) co_await waitSeconds(seconds);
        mark("child ended");
    }
    Routine Parent(double childSeconds) {
        FrameGuard guard;
        // The parent stays suspended until the child ends. The second child does not wait, so the
        // lines after it run in that same frame.
        co_await Child(childSeconds);
        mark("parent went on");
        co_await Child(0);
        mark("parent ended");
    }
    Routine StopsItself() {
        FrameGuard guard;
        // startRoutine returns at this wait, which gives the test the chance to store the handle
        // in self before it is used.
        co_await waitFrame();
        stopRoutine(self);
        mark("after stop");  // runs on to the next wait, which never ends
        co_await waitFrame();
        mark("never");
    }
    Routine StopsAllFromAChild() {
        FrameGuard guard;
        co_await StopsAllThenWaits();
        mark("never");
    }
    Routine StopsAllThenWaits() {
        FrameGuard guard;
        co_await waitFrame();
        // The caller is suspended on this routine, so stopping has to end both. The body still
        // runs on to the wait below, and neither "never" mark may appear.
        stopAllRoutines();
        co_await waitFrame();
        mark("never");
    }
    // The name is taken by value because it is used after a wait; a reference to the caller's
    // temporary string would dangle by then.
    Routine StopsOther(std::string name) {
        co_await waitFrame();
        stopRoutine(other);
        mark(name + " stopped the other");
    }

protected:
    void update() override {
        // Off by default, so that the other tests see routine marks alone in the log.
        if (logUpdates) mark("update");
    }
    void lateUpdate() override {
        if (logUpdates) mark("late update");
    }

public:
    bool logUpdates = false;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is global and outlives each fixture, so frames freed by an earlier test must
        // not count here.
        g_framesFreed = 0;
        seq = engine.createObject("Sequencer")->addComponent<Sequencer>();
        // Brings the frame counter to 1, the 1 that several expected frame numbers below add or
        // subtract.
        engine.step();
    }
    RoutineRunner& runner() { return engine.module<RoutineRunner>(); }
    Engine engine;
    // Points at a component created through the engine; it must not be used once its object is
    // destroyed.
    Sequencer* seq = nullptr;
};

struct WaitCase {
    double timeScale;
    double seconds;
    int64_t frames;  // frames after the start at which it ends
};

TEST_F(RoutineTest, ScaledWaitsEndOnTheFirstFrameTheirTimeHasPassedWithinAMicrosecond) {
    // A frame advances scaled time by timeScale / 60: at scale 0.2 a 0.2 s wait needs 0.2 / (0.2 /
    // 60) = 60 frames. Summed frame times can fall a hair short of the target, and without the
    // small tolerance such a wait would end a frame late. A wait of zero still takes one frame.
    const std::vector<WaitCase> cases{
        {1.0, 0.2, 12}, {0.2, 0.2, 60}, {0.5, 0.1, 12}, {2.0, 1.0, 30}, {1.0, 1.0 / 60.0, 1}, {1.0, 0.0, 1},
    };
    for (const WaitCase& c : cases) {
        engine.setTimeScale(c.timeScale);
        seq->frames.clear();
        const int64_t started = engine.time().frameCount;
        seq->startRoutine(seq->Scaled(c.seconds));
        // Stops one frame short of the end, so an early resume is told apart from a punctual one.
        // For a one-frame case this runs no frame.
        engine.run(static_cast<int>(c.frames) - 1);
        EXPECT_TRUE(seq->frames.empty()) << "scale " << c.timeScale << ", " << c.seconds << " s ended early";
        engine.step();
        ASSERT_EQ(seq->frames.size(), 1u) << "scale " << c.timeScale << ", " << c.seconds << " s";
        EXPECT_EQ(seq->frames[0] - started, c.frames) << "scale " << c.timeScale << ", " << c.seconds << " s";
    }
}

TEST_F(RoutineTest, RepeatedWaitsDoNotDrift) {
    seq->startRoutine(seq->Ticks(50, 0.1));
    engine.run(300);
    ASSERT_EQ(seq->frames.size(), 50u);
    // 0.1 s is 6 frames, so tick i falls on frame 1 + 6 * (i + 1) and the fiftieth on 301, the
    // last frame run. One late frame anywhere would already lose that tick.
    for (size_t i = 0; i < seq->frames.size(); ++i) EXPECT_EQ(seq->frames[i] - 1, 6 * static_cast<int64_t>(i + 1));
}

TEST_F(RoutineTest, AtTimeScaleZeroScaledWaitsFreezeAndRealTimeWaitsGoOn) {
    engine.setTimeScale(0);
    seq->startRoutine(seq->Scaled(0.5));
    seq->startRoutine(seq->Real(0.5));
    engine.run(120);
    EXPECT_EQ(seq->log, std::vector<std::string>{"real"});
    // Real waits count unscaled frame time, so 0.5 s is 30 frames even at scale 0.
    EXPECT_EQ(seq->frames[0], 1 + 30);
    engine.setTimeScale(1);
    engine.run(30);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"real", "scaled"}));
    // The 120 frozen frames count for nothing: the scaled wait still needs its full 30 after the
    // scale returns to 1.
    EXPECT_EQ(seq->frames[1], 1 + 120 + 30);
}

TEST_F(RoutineTest, StartingRunsUpToTheFirstWaitAndAFrameWaitResumesAfterTheNextUpdate) {
    seq->logUpdates = true;
    seq->startRoutine(seq->NextFrame());
    EXPECT_EQ(seq->log, std::vector<std::string>{"began"});
    engine.step();
    // Fixes the order within a frame: update, then routines whose frame wait is over, then late
    // update.
    EXPECT_EQ(seq->log, (std::vector<std::string>{"began", "update", "resumed", "late update"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterLateUpdateOfTheSameFrame) {
    // Another component starts the routine from its update, as game code does.
    class Starter : public Component {
    public:
        Sequencer* seq = nullptr;

    protected:
        void update() override {
            if (!seq) return;
            seq->startRoutine(seq->EndOfFrame());
            // Cleared so that the routine is started once, not again in the second step.
            seq = nullptr;
        }
    };
    seq->logUpdates = true;
    engine.createObject("starter")->addComponent<Starter>()->seq = seq;
    engine.step();
    const std::vector<std::string> expected{"update", "late update", "end of frame"};
    EXPECT_EQ(seq->log, expected);
    engine.step();
    EXPECT_EQ(seq->log.back(), "end of next frame");
    // Entry 2 is the first "end of frame" mark. A wait begun at the end of a frame must not resume
    // in that same frame.
    EXPECT_EQ(seq->frames.back(), seq->frames[2] + 1);
}

TEST_F(RoutineTest, ConditionWaitsResumeOnTheFrameTheConditionHolds) {
    seq->ready = true;
    seq->startRoutine(seq->Until());
    EXPECT_EQ(seq->log, std::vector<std::string>{"ready"});  // already true: no wait

    seq->log.clear();
    seq->frames.clear();
    seq->ready = false;
    seq->startRoutine(seq->Until());
    engine.run(10);
    EXPECT_TRUE(seq->log.empty());
    seq->ready = true;
    // step() moves the frame counter on before conditions are tested, hence the + 1.
    const int64_t frame = engine.time().frameCount + 1;
    engine.step();
    EXPECT_EQ(seq->log, std::vector<std::string>{"ready"});
    EXPECT_EQ(seq->frames[0], frame);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndGoesOnInTheFrameItEnds) {
    seq->startRoutine(seq->Parent(0.1));
    EXPECT_EQ(seq->log, std::vector<std::string>{"child began"});
    engine.run(6);
    const std::vector<std::string> expected{"child began", "child ended", "parent went on",
                                            "child began", "child ended", "parent ended"};
    EXPECT_EQ(seq->log, expected);
    // Entry 0 was logged at the start; the rest share the frame in which the 0.1 s wait ended, 6
    // frames later.
    for (size_t i = 1; i < seq->frames.size(); ++i) EXPECT_EQ(seq->frames[i], seq->frames[0] + 6);
    EXPECT_EQ(g_framesFreed, 3);  // both children and the parent
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineDiesWhenItsObjectOrAnAncestorIsDeactivated) {
    SceneObject* child = engine.createObject("child", &seq->object());
    auto* inner = child->addComponent<Sequencer>();
    const RoutineHandle own = seq->startRoutine(seq->Parent(1.0));
    const RoutineHandle nested = inner->startRoutine(inner->Scaled(1.0));
    engine.run(10);
    seq->object().setActive(false);
    EXPECT_FALSE(runner().isRunning(own));
    EXPECT_FALSE(runner().isRunning(nested));
    // The inner routine has no FrameGuard, so its end does not show in this count.
    EXPECT_EQ(g_framesFreed, 2);  // the parent and the child it awaited
    seq->object().setActive(true);
    // Twice the 1 s the waits needed: reactivating the object must not bring its routines back.
    engine.run(120);
    EXPECT_EQ(seq->log, std::vector<std::string>{"child began"});
    EXPECT_TRUE(inner->log.empty());
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutinesRunning) {
    seq->startRoutine(seq->Scaled(0.1));
    // Unlike deactivating the object, this leaves the wait running to its end.
    seq->setEnabled(false);
    engine.run(6);
    EXPECT_EQ(seq->log, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, ARoutineDiesWithItsDestroyedObject) {
    seq->startRoutine(seq->Parent(1.0));
    engine.destroy(seq->object());
    engine.step();
    EXPECT_EQ(runner().runningCount(), 0u);
    EXPECT_EQ(g_framesFreed, 2);
    // Runs past the 1 s wait, so a leftover entry for the destroyed routine would come due here.
    // seq is no longer read.
    engine.run(120);
}

TEST_F(RoutineTest, NothingStartsOnAnInactiveObject) {
    seq->object().setActive(false);
    const RoutineHandle h = seq->startRoutine(seq->NextFrame());
    EXPECT_FALSE(h);
    EXPECT_TRUE(seq->log.empty());  // not even the part before its first wait
    seq->object().setActive(true);
    engine.run(3);
    EXPECT_TRUE(seq->log.empty());
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndGoesNoFurtherThanItsNextWait) {
    seq->self = seq->startRoutine(seq->StopsItself());
    engine.run(5);
    EXPECT_EQ(seq->log, std::vector<std::string>{"after stop"});
    EXPECT_FALSE(runner().isRunning(seq->self));
    EXPECT_EQ(g_framesFreed, 1);
}

TEST_F(RoutineTest, StoppingAllFromInsideAnAwaitedRoutineEndsTheWholeChain) {
    seq->startRoutine(seq->StopsAllFromAChild());
    seq->startRoutine(seq->Scaled(0.5));
    engine.run(60);
    EXPECT_TRUE(seq->log.empty());
    // The parent and the child it awaited; the Scaled routine was stopped as well but carries no
    // guard.
    EXPECT_EQ(g_framesFreed, 2);
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppedByAnotherInTheSameFrameDoesNotResume) {
    // Both are due in the same frame; the first to resume stops the second.
    seq->startRoutine(seq->StopsOther("first"));
    // Routines resume in the order they were started, so the first one runs while the second is
    // still waiting and stops it before its turn.
    seq->other = seq->startRoutine(seq->StopsOther("second"));
    engine.run(3);
    EXPECT_EQ(seq->log, std::vector<std::string>{"first stopped the other"});
}

}  // namespace
