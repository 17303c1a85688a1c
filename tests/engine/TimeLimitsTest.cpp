// Odd durations and time scales, timers faster than a frame, and the fixed-step cap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/present/LogCapture.h"
#include "engine/tween/TransformTweens.h"

using namespace eng;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

size_t linesWith(const LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
}

class Waiter : public Component {
    ENG_COMPONENT(Waiter)
public:
    Waiter() { operations().add("Ping", this, &Waiter::Ping); }
    void Ping() { ++pings; }
    Routine WaitThenMark(double seconds) {
        co_await waitSeconds(seconds);
        doneAtFrame = time().frameCount;
    }
    int pings = 0;
    int64_t doneAtFrame = -1;

protected:
    void fixedUpdate() override { ++fixedSteps; }

public:
    int fixedSteps = 0;
};

class TimeLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.clear();
        waiter = engine.createObject("W")->addComponent<Waiter>();
        engine.step();
    }
    void TearDown() override { log.uninstall(); }
    LogCapture& log = LogCapture::install();
    Engine engine;
    Waiter* waiter = nullptr;
};

TEST_F(TimeLimitsTest, TimeScaleRefusesWhatIsNotFiniteAndStaysWithinItsRange) {
    struct Case {
        double asked, result;
        bool logged;
    };
    for (const Case& c : {Case{0.2, 0.2, false}, Case{kNaN, 0.2, true}, Case{kInf, 0.2, true}, Case{-kInf, 0.2, true},
                          Case{1e9, 100, true}, Case{-3, 0, false}, Case{100, 100, false}}) {
        engine.setTimeScale(0.2);
        log.clear();
        engine.setTimeScale(c.asked);
        EXPECT_EQ(engine.timeScale(), c.result) << c.asked;
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << c.asked;
    }
}

TEST_F(TimeLimitsTest, DurationsThatNeverEndAreRefusedWithOneLine) {
    for (double d : {kNaN, kInf}) {
        log.clear();
        waiter->callLater("Ping", d);
        EXPECT_FALSE(waiter->isCallPending("Ping"));
        EXPECT_FALSE(engine.scheduler().addTimer(d, 0, false, [] {}));
        SceneObject* doomed = engine.createObject("doomed");
        Ref<SceneObject> ref = doomed;
        engine.destroy(*doomed, d);
        const int64_t frame = engine.time().frameCount;
        waiter->startRoutine(waiter->WaitThenMark(d));  // ends on the next frame, as a wait of 0
        engine.run(3);
        EXPECT_TRUE(ref);
        EXPECT_EQ(waiter->doneAtFrame, frame + 1);
        EXPECT_EQ(linesWith(log, "refused"), 4u) << d;
        engine.destroyNow(*doomed);
    }
}

TEST_F(TimeLimitsTest, ATimerFasterThanTheFrameFiresOnceForEachIntervalThatPassed) {
    int fast = 0, scaled = 0, three = 0;
    engine.scheduler().addTimer(0.005, 0, false, [&] { ++fast; });
    engine.scheduler().addTimer(0.001, 3, false, [&] { ++three; });
    engine.runFor(1.0);
    EXPECT_EQ(fast, 200);
    EXPECT_EQ(three, 3);
    engine.setTimeScale(5);  // a frame is 1/12 s of game time
    engine.scheduler().addTimer(0.05, 0, false, [&] { ++scaled; });
    engine.run(12);
    EXPECT_EQ(scaled, 20);

    // A timer far faster than the frame is held to a cap, and says so once.
    int tiny = 0;
    log.clear();
    engine.setTimeScale(1);
    engine.scheduler().addTimer(1e-7, 0, false, [&] { ++tiny; });
    engine.run(2);
    EXPECT_EQ(tiny, 2 * Scheduler::kMaxTimerFiringsPerFrame);
    EXPECT_EQ(linesWith(log, "fell behind"), 1u);
}

TEST_F(TimeLimitsTest, AFrameOwingMoreFixedStepsThanTheCapDropsTheRestAndSaysSo) {
    engine.setTimeScale(100);  // 1/60 s a frame is 1.67 s of game time: 83 steps owed
    const int before = waiter->fixedSteps;
    engine.run(3);
    EXPECT_EQ(waiter->fixedSteps - before, 3 * Time::kMaxFixedStepsPerFrame);
    EXPECT_EQ(linesWith(log, "physics fell behind"), 1u);  // once for the whole stretch
    engine.setTimeScale(1);
    engine.run(2);
    engine.setTimeScale(100);
    engine.run(1);
    EXPECT_EQ(linesWith(log, "physics fell behind"), 2u);
}

TEST_F(TimeLimitsTest, AZeroLengthTweenEndsOnTheNextFrameAfterItsDelay) {
    SceneObject* box = engine.createObject("Box");
    int completed = 0;
    tween::move(box->transform(), Vec3(3, 0, 0), 0, {.onComplete = [&] { ++completed; }});
    EXPECT_EQ(box->transform().position().x, 0);
    engine.step();
    EXPECT_EQ(box->transform().position().x, 3);
    EXPECT_EQ(completed, 1);

    // With a delay it lands on the first frame the delay has passed; looping for ever, it still ends.
    tween::move(box->transform(), Vec3(5, 0, 0), 0, {.delay = 0.1, .loops = -1, .onComplete = [&] { ++completed; }});
    engine.run(5);
    EXPECT_EQ(box->transform().position().x, 3);
    engine.step();
    EXPECT_EQ(box->transform().position().x, 5);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(tween::isTweening(*box));

    // A duration or delay that could never pass is refused and runs as 0.
    log.clear();
    tween::move(box->transform(), Vec3(7, 0, 0), kInf, {.delay = kNaN, .onComplete = [&] { ++completed; }});
    engine.step();
    EXPECT_EQ(box->transform().position().x, 7);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(linesWith(log, "refused"), 2u);
    const int64_t frame = engine.time().frameCount;
    engine.runFor(kNaN);  // returns at once rather than never
    EXPECT_EQ(engine.time().frameCount, frame);
}

}  // namespace
