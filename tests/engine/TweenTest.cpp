/*
 * Runs tweens on a real engine, frame by frame, and checks where values stand and which callbacks
 * and records appear. Frames last 1/60 s, so a duration in seconds becomes a frame count: 0.5 s is
 * 30 frames. Many tests stop one frame early to show that a tween has not finished, then take one
 * more step and compare with the exact end value. The fixture shares one engine, one box as the
 * usual target and the engine's recorder, which tests clear before reading records by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = &engine.module<Recorder>();
        box = engine.createObject("Box");
        engine.step();
    }
    Transform& t() { return box->transform(); }
    // Tweens a plain float through a getter and a setter that hold a reference to it. The float
    // has to outlive every frame the tween may still run in; here the tests step the engine only
    // while their locals exist.
    TweenHandle floatTween(float& v, float end, double seconds, TweenOptions options = {}) {
        return tween::value<float>(
            *box, "value", [&v] { return v; }, [&v](const float& x) { v = x; }, end, seconds, std::move(options));
    }
    Engine engine;
    Recorder* recorder = nullptr;
    SceneObject* box = nullptr;
};

struct EaseCase {
    Ease ease;
    float atHalf;  // reference value of the curve at t = 0.5
};

TEST_F(TweenTest, EveryEasingStartsAtZeroEndsAtOneAndATweenLandsExactlyOnItsEnd) {
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutSine is the sine of 45 degrees. InBack dips
    // below 0 and OutBack mirrors it above 1, while the in-out curves cross their midpoint at 0.5.
    const std::vector<EaseCase> cases{
        {Ease::Linear, 0.5f},        {Ease::OutQuad, 0.75f},  {Ease::OutSine, 0.70710678f}, {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f}, {Ease::OutBounce, 0.765625f}, {Ease::InOutBounce, 0.5f},
    };
    for (const EaseCase& c : cases) {
        const auto name = easeName(c.ease);
        EXPECT_NEAR(applyEase(c.ease, 0), 0, 1e-6) << name;
        EXPECT_NEAR(applyEase(c.ease, 1), 1, 1e-6) << name;
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.atHalf, 1e-5) << name;
        EXPECT_EQ(easeByName(name), c.ease);

        float v = 0;
        floatTween(v, 10, 0.2, {.ease = c.ease});
        // 0.2 s is 12 frames, so after 11 the tween must still be short of its end. The last step
        // is compared exactly, although the curve itself is only required to be within 1e-6 of 1.
        engine.run(11);
        EXPECT_NE(v, 10) << name << " ended early";
        engine.step();
        EXPECT_EQ(v, 10) << name;
    }
    EXPECT_EQ(easeByName("NoSuchCurve"), std::nullopt);
}

TEST_F(TweenTest, TheBackCurvesOvershootAndTheDefaultIsOutQuad) {
    float lowest = 1, highest = 0;
    // Samples the curves at 101 points. InBack is lowest near t = 0.42, at about -0.1, well past
    // the limit tested below.
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, applyEase(Ease::InBack, i / 100.0f));
        highest = std::max(highest, applyEase(Ease::OutBack, i / 100.0f));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);

    // Drops earlier records so that the first tween.start is the one made here. No ease is given,
    // so the recorded name is the default.
    recorder->clear();
    float v = 0;
    floatTween(v, 1, 1);
    EXPECT_EQ(recorder->ofKind("tween.start").at(0).args["ease"], "OutQuad");
}

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensFreezeAndUnscaledOnesGoOn) {
    float scaled = 0, real = 0;
    engine.setTimeScale(0);
    floatTween(scaled, 1, 0.5, {.ease = Ease::Linear});
    floatTween(real, 1, 0.5, {.ease = Ease::Linear, .unscaled = true});
    // 15 frames are 0.25 s of real time, half of the unscaled tween, while game time has not moved
    // at all.
    engine.run(15);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(real, 0.5f, 1e-5);
    engine.run(15);
    EXPECT_EQ(real, 1);
    engine.setTimeScale(1);
    // The frozen tween lost nothing while it waited, but gained nothing either: it still needs its
    // full 30 frames.
    engine.run(30);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, TwoTenthsOfGameTimeAtTimeScaleTwoTenthsTakeSixtyFrames) {
    engine.setTimeScale(0.2);
    float v = 0;
    bool done = false;
    floatTween(v, 1, 0.2, {.onComplete = [&done] { done = true; }});
    // At scale 0.2 a frame adds only 1/300 s of game time, so 0.2 s takes 60 frames. Rounding in
    // the added-up time must not shift the end by a frame either way.
    engine.run(59);
    EXPECT_FALSE(done);
    engine.step();
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, TheStartIsTakenWhenTheDelayIsOverAndRelativeEndsAddToIt) {
    t().setPosition({0, 0, 0});
    tween::moveAxis(t(), Axis::Z, -120, 0.5, Space::World, {.ease = Ease::Linear, .delay = 0.5, .relative = true});
    engine.run(15);
    EXPECT_EQ(t().position().z, 0);
    t().setPosition({3, 4, 10});  // moved by the game while the tween waits
    // 15 frames finish the delay and 30 run the move. The end is worked out from the position at
    // that point, 10 - 120 = -110; a start taken at creation would have given -120.
    engine.run(45);
    EXPECT_EQ(t().position(), Vec3(3, 4, -110));
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesAndTheParentSpaceAlone) {
    SceneObject* parent = engine.createObject("Parent");
    parent->transform().setPosition({0, 10, 0});
    t().setParent(&parent->transform(), false);
    t().setLocalPosition({1, 0, 2});
    // Both tweens run on one transform at the same time, so each may write only its own axis or it
    // would undo the other. The parent is 10 up, so treating the Y end as a world value would
    // leave local y at -9.45.
    tween::moveAxis(t(), Axis::Y, 0.55f, 0.4, Space::Self);
    tween::moveAxis(t(), Axis::X, 5, 0.4, Space::World);
    engine.run(24);
    EXPECT_TRUE(math::nearlyEqual(t().localPosition(), {5, 0.55f, 2}));
    tween::move(t(), {0, 0, 0}, 0.1);
    tween::moveLocal(*parent->transform().child(0), {0, 1, 0}, 0.2);  // later in the list: it wins
    engine.run(12);
    // The world move ends after 6 frames and the local one after 12. Local y of 1 under a parent
    // at 10 gives world y of 11.
    EXPECT_TRUE(math::nearlyEqual(t().position(), {0, 11, 0}));
}

TEST_F(TweenTest, RotationsGoTheShortWayToTheirEndAndRotateByTurnsTheWholeWay) {
    tween::rotateLocal(t(), {0, 90, 0}, 0.5);
    engine.run(30);
    EXPECT_TRUE(math::nearlyEqual(t().localEulerAngles(), {0, 90, 0}, 1e-3f));
    tween::rotateLocal(t(), {0, 300, 0}, 0.5, {.ease = Ease::Linear});
    engine.run(15);
    EXPECT_NEAR(t().localEulerAngles().y, 15, 1e-2);  // 90 back through 0 to 300 (-60): 150 degrees
    engine.run(15);
    t().setLocalEulerAngles({0, 0, 0});
    // A full turn ends in the rotation it began with, so a shortest-way tween would not move at
    // all. Halfway through, the box has to face backwards.
    tween::rotateBy(t(), {0, 360, 0}, 1, {.ease = Ease::Linear});
    engine.run(30);
    EXPECT_TRUE(math::nearlyEqual(t().localRotation() * math::kForward, -math::kForward, 1e-4f));
    engine.run(30);
    // Compares the turned forward vector rather than the quaternion, because a quaternion and its
    // negative stand for the same rotation.
    EXPECT_TRUE(math::nearlyEqual(t().localRotation() * math::kForward, math::kForward, 1e-4f));
}

TEST_F(TweenTest, ScaleTweensAllAxesOrOne) {
    t().setLocalScale(Vec3(0));
    // The single number applies to all three axes. OutBack carries the scale past 1 on the way,
    // yet it must finish at exactly 1.
    tween::scale(t(), 1.0f, 0.5, {.ease = Ease::OutBack});
    engine.run(30);
    EXPECT_EQ(t().localScale(), Vec3(1));
    tween::scaleAxis(t(), Axis::X, 3, 0.2);
    engine.run(12);
    EXPECT_EQ(t().localScale(), Vec3(3, 1, 1));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    float restart = 0, yoyo = 0, forever = 0;
    int completions = 0;
    auto done = [&completions] { ++completions; };
    // Three loops of 0.5 s take 90 frames and the two yoyo legs take 60. Both share one counter,
    // so it shows that a completion is counted once per tween and not once per loop.
    floatTween(restart, 1, 0.5, {.ease = Ease::Linear, .loops = 3, .onComplete = done});
    floatTween(yoyo, 1, 0.5, {.ease = Ease::Linear, .loops = 2, .loopMode = LoopMode::Yoyo, .onComplete = done});
    const TweenHandle endless = floatTween(forever, 1, 0.5, {.ease = Ease::Linear, .loops = -1});
    engine.run(45);  // 0.75 s: halfway through the second loop
    EXPECT_NEAR(restart, 0.5f, 1e-4);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4);
    engine.run(15);
    EXPECT_EQ(yoyo, 0);  // two legs: back where it began
    EXPECT_EQ(completions, 1);
    engine.run(30);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(completions, 2);
    // Another 10 s is 20 more loops of the endless tween, which must stay active without ending.
    engine.run(600);
    EXPECT_TRUE(endless.isActive());
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, OnUpdateRunsEachFrameAndOnCompleteOnceWhereAChainedTweenMayStart) {
    float v = 0;
    int updates = 0;
    std::vector<int64_t> completedAt;
    floatTween(v, 1, 0.25,
               {.onUpdate = [&updates] { ++updates; },
                .onComplete =
                    [&] {
                        completedAt.push_back(engine.time().frameCount);
                        // Starts a tween from inside a completion callback, while the engine is
                        // still in the middle of that frame. The new tween makes its first
                        // progress on the next frame, which is why it ends exactly 15 frames after
                        // the first.
                        floatTween(v, 0, 0.25, {.onComplete = [&] { completedAt.push_back(engine.time().frameCount); }});
                    }});
    const int64_t began = engine.time().frameCount;
    // Runs 10 frames past the expected end of the chain, so a callback that fired twice would show
    // up in the counts.
    engine.run(40);
    EXPECT_EQ(updates, 15);  // one a frame, the last one included
    ASSERT_EQ(completedAt.size(), 2u);
    EXPECT_EQ(completedAt[0] - began, 15);
    EXPECT_EQ(completedAt[1] - began, 30);
    EXPECT_EQ(v, 0);
}

TEST_F(TweenTest, KillByTargetStopsOrCompletesOnlyThatObjectsTweens) {
    SceneObject* other = engine.createObject("Other");
    int completions = 0;
    auto done = [&completions] { ++completions; };
    tween::moveLocal(t(), {10, 0, 0}, 1, {.ease = Ease::Linear, .onComplete = done});
    tween::scale(t(), 2.0f, 1, {.onComplete = done});
    tween::moveLocal(other->transform(), {10, 0, 0}, 1, {.ease = Ease::Linear});
    engine.run(30);
    recorder->clear();
    // Returns how many tweens were stopped: the move and the scale on the box, but not the one on
    // the other object. Without the completing flag no onComplete runs and values stay as they
    // are.
    EXPECT_EQ(tween::kill(*box), 2);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(t().localPosition().x, 5, 1e-4);  // left where it was
    EXPECT_EQ(recorder->count("tween.kill", "Box"), 2u);
    engine.run(60);
    EXPECT_NEAR(t().localPosition().x, 5, 1e-4);
    EXPECT_EQ(other->transform().localPosition().x, 10);

    const TweenHandle h = tween::moveLocal(t(), {0, 0, 0}, 1, {.onComplete = done});
    // With the flag set, the tween jumps to its end and runs onComplete inside this call, without
    // waiting for a frame.
    EXPECT_EQ(tween::kill(*box, true), 1);
    EXPECT_EQ(t().localPosition(), Vec3(0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(tween::isTweening(*box));
}

TEST_F(TweenTest, ATweenOnADestroyedTargetDiesSilently) {
    int calls = 0;
    tween::moveLocal(t(), {10, 0, 0}, 0.5, {.onUpdate = [&calls] { ++calls; }, .onComplete = [&calls] { ++calls; }});
    engine.run(5);
    engine.destroy(*box);
    engine.step();  // still there until the end of this frame
    // The target may still be updated in the frame in which it is destroyed, so counting starts
    // again from here.
    calls = 0;
    recorder->clear();
    engine.run(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.module<TweenRunner>().activeCount(), 0);
    // The tween is simply dropped: its disappearance is recorded neither as a completion nor as a
    // kill.
    EXPECT_EQ(recorder->count("tween.complete") + recorder->count("tween.kill"), 0u);
}

TEST_F(TweenTest, AComponentValueTweenDiesWithItsComponent) {
    struct Dial : Component {
        float level = 0;
    };
    auto* dial = box->addComponent<Dial>();
    tween::value<float>(
        *dial, "dial", [dial] { return dial->level; }, [dial](const float& v) { dial->level = v; }, 1, 1);
    engine.run(10);
    box->removeComponent(dial);
    engine.run(60);  // under the sanitizers, a use of the gone component would stop here
    EXPECT_EQ(engine.module<TweenRunner>().activeCount(), 0);
}

TEST_F(TweenTest, APunchSwingsOutAndReturnsExactlyToItsStart) {
    const Vec3 start(1, 1, 1);
    t().setLocalScale(start);
    tween::punchScale(t(), Vec3(0.5f), 0.5, 3, 0.45f);
    float most = 0, least = 0;
    // Covers 29 of the 30 frames and keeps the largest swing each way. The last frame is left for
    // the exact comparison with the start.
    for (int i = 0; i < 29; ++i) {
        engine.step();
        most = std::max(most, t().localScale().x - 1);
        least = std::min(least, t().localScale().x - 1);
    }
    EXPECT_GT(most, 0.3f);
    EXPECT_LE(most, 0.5f);
    // With a strength of 0.5 and an elasticity of 0.45, the swing back may reach at most -0.225
    // from the start.
    EXPECT_LT(least, 0);
    EXPECT_GT(least, -0.5f * 0.45f - 1e-4f);  // swings past the start only as far as the elasticity lets
    engine.step();
    EXPECT_EQ(t().localScale(), start);
    EXPECT_FALSE(tween::isTweening(*box));
}

TEST_F(TweenTest, AShakeJoltsAndComesBackToItsStart) {
    t().setLocalPosition({1, 2, 3});
    tween::shakePosition(t(), 0.5, 1, 10);
    float furthest = 0;
    for (int i = 0; i < 29; ++i) {
        engine.step();
        furthest = std::max(furthest, glm::length(t().localPosition() - Vec3(1, 2, 3)));
    }
    // The jolts must be clearly visible, yet stay within the strength of 1 measured as a distance
    // from the start, not per axis.
    EXPECT_GT(furthest, 0.3f);
    EXPECT_LE(furthest, 1.0f + 1e-4f);
    engine.step();
    EXPECT_EQ(t().localPosition(), Vec3(1, 2, 3));

    const Quat before = t().localRotation();
    tween::shakeRotation(t(), 0.3, 20, 5);
    // 0.3 s is 18 frames, so the shake has just ended and the box must face the way it did before.
    engine.run(18);
    EXPECT_TRUE(math::nearlyEqual(t().localRotation() * math::kForward, before * math::kForward, 1e-5f));
}

// With no randomness each jolt swings straight back against the one before: the scale alternates
// around its start on the (1, 1, 1) diagonal, growing and shrinking by at most the strength.
TEST_F(TweenTest, AScaleShakeWobblesAroundTheStartAndSettlesOnIt) {
    t().setLocalScale({2, 2, 2});
    tween::shakeScale(t(), 0.5, 0.8f, 7, 0);
    bool grew = false, shrank = false;
    for (int i = 0; i < 29; ++i) {
        engine.step();
        const Vec3 off = t().localScale() - Vec3(2);
        EXPECT_NEAR(off.x, off.y, 1e-4f);
        EXPECT_NEAR(off.y, off.z, 1e-4f);
        // The strength limits the length of the whole offset. On the diagonal that leaves each
        // axis at most 0.8 / sqrt(3), about 0.46, so the 0.1 thresholds below are well within
        // reach.
        EXPECT_LE(glm::length(off), 0.8f + 1e-4f);
        grew = grew || off.x > 0.1f;
        shrank = shrank || off.x < -0.1f;
    }
    EXPECT_TRUE(grew);
    EXPECT_TRUE(shrank);
    engine.step();
    EXPECT_EQ(t().localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, StartsCompletionsAndKillsAreRecordedWithWhatTheyDo) {
    recorder->clear();
    tween::scale(t(), Vec3(2, 2, 2), 0.3, {.ease = Ease::InOutBounce, .delay = 0.1});
    // Loops without end, so this tween is still running when the kill at the bottom of the test
    // needs it.
    tween::punchScale(t(), Vec3(0.15f), 0.7, 2, 0.1f, {.loops = -1});
    // Both starts are recorded as soon as the tweens are made, even though the first one still has
    // to wait out its delay.
    const auto starts = recorder->ofKind("tween.start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].object, "Box");
    // The text is compared whole, so the order of the keys counts too. Delay and loops appear only
    // on the tween that sets them, and 0.15f must print as 0.15 without the extra digits of a
    // widened float.
    EXPECT_EQ(starts[0].args.dump(), R"({"kind":"scale","end":[2.0,2.0,2.0],"duration":0.3,"ease":"InOutBounce","delay":0.1})");
    EXPECT_EQ(starts[1].args.dump(), R"({"kind":"punchScale","end":[0.15,0.15,0.15],"vibrato":2,"elasticity":0.1,"duration":0.7,)"
                                     R"("ease":"Linear","loops":-1})");
    // 24 frames are 0.4 s: the 0.1 s delay plus the 0.3 s scale.
    engine.run(24);
    EXPECT_EQ(recorder->ofKind("tween.complete").at(0).args.dump(), R"({"kind":"scale"})");
    // Completing an endless tween by force is still recorded as a kill, with a flag to say that it
    // was moved to its end.
    tween::kill(*box, true);
    EXPECT_EQ(recorder->ofKind("tween.kill").at(0).args.dump(), R"({"kind":"punchScale","completed":true})");
}

}  // namespace
