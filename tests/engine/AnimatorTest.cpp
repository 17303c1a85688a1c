/*
 * Checks how an animator runs a state machine read from JSON. The fixture puts an Animator beside
 * a small component whose named operations the clip events call, then steps one frame so the
 * default state is running before a test body begins. Tests change parameters between frames,
 * advance the engine by hand and read the outcome from the current state name, the component's
 * list of calls and the recorder's events. Sixty frames are one second of clip time at speed 1, so
 * the frame counts are durations. The content test builds controllers directly, without an engine,
 * and compares error messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

using namespace eng;

namespace {

// The boss of a test level: an idle loop that steps, a hurt clip that shakes, dances by number.
const char* kBoss = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": {"duration": 1.0, "loop": true,
                               "events": [{"time": 0.5, "operation": "Step"}]}},
    {"name": "hurt", "trigger": "hurt",
     "clip": {"duration": 0.5, "events": [{"time": 0.25, "operation": "Shake"},
                                          {"time": 0.25, "operation": "PlaySound", "arg": "roar"}]}},
    {"name": "run", "when": {"bool": "Run"}, "clip": {"duration": 0.8, "loop": true}},
    {"name": "dance0", "trigger": "dance", "when": {"int": "danceno", "value": 0}, "clip": {"duration": 2}},
    {"name": "dance2", "trigger": "dance", "when": {"int": "danceno", "op": ">=", "value": 2},
     "clip": {"duration": 2}},
    {"name": "fall", "clip": {"duration": 0.3, "events": [{"time": 0.1, "operation": "Hide"}]}}
  ]
})";

// Its methods are registered under the strings that kBoss uses as "operation", so a name must
// change in both places together. The calls list keeps the order in which the events arrived.
class Boss : public Component {
    ENG_COMPONENT(Boss)
public:
    Boss() {
        operations().add("Shake", this, &Boss::Shake);
        operations().add("PlaySound", this, &Boss::PlaySound);
        operations().add("Step", this, &Boss::Step);
        operations().add("Hide", this, &Boss::Hide);
    }
    // The frame number in the entry lets a test check when the event fired, not merely that it
    // did.
    void Shake() { calls.push_back("Shake@" + std::to_string(time().frameCount)); }
    void PlaySound(std::string name) { calls.push_back("PlaySound " + name); }
    void Step() { calls.push_back("Step"); }
    // Logs before it deactivates its own object, which happens while the clip event is still being
    // handled.
    void Hide() {
        calls.push_back("Hide");
        object().setActive(false);
    }
    std::vector<std::string> calls;
};

class AnimatorTest : public ::testing::Test {
protected:
    // The recorder is fetched before the boss exists, so nothing the boss causes can be missed.
    // The closing step puts the animator into "idle".
    void SetUp() override {
        recorder = &engine.module<Recorder>();
        SceneObject* o = engine.createObject("Boss");
        boss = o->addComponent<Boss>();
        anim = o->addComponent<Animator>();
        anim->setController(std::make_shared<const AnimatorController>(
            AnimatorController::fromContent(ContentNode(controllerJson, "content/anim/boss.json", ""))));
        engine.step();
    }
    // Entering the default state during set-up leaves no "anim.state" entry, so the list holds
    // just the changes a test causes.
    std::vector<std::string> states() const {
        std::vector<std::string> out;
        for (const auto& e : recorder->ofKind("anim.state")) out.push_back(e.args["state"]);
        return out;
    }
    // Declared before the engine, so it is destroyed after the engine and the animator whose
    // controller was built from it.
    Json controllerJson = Json::parse(kBoss);
    Engine engine;
    Recorder* recorder = nullptr;
    Boss* boss = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EveryParameterChangeIsRecordedAndReadBack) {
    // Drops whatever set-up recorded, because the whole event list is compared below.
    recorder->clear();
    anim->setTrigger("Upgrade");
    anim->setBool("slow", true);
    anim->setInt("danceno", 2);
    anim->setFloat("blend", 0.25f);
    anim->setSpeed(0);
    anim->setEnabled(false);
    anim->setEnabled(true);
    std::vector<std::string> seen;
    for (const auto& e : recorder->events()) seen.push_back(e.kind + " " + e.args.dump());
    const std::vector<std::string> expected{
        R"(anim.trigger {"name":"Upgrade"})",
        R"(anim.bool {"name":"slow","value":true})",
        R"(anim.int {"name":"danceno","value":2})",
        R"(anim.float {"name":"blend","value":0.25})",
        R"(anim.speed {"value":0.0})",
        R"(anim.enabled {"value":false})",
        R"(anim.enabled {"value":true})",
    };
    // Comparing kind, arguments and order in one go also fails on an extra event. The value 0.25
    // has an exact binary form, so it prints unchanged after passing through a float.
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(anim->isTriggerSet("Upgrade"));  // no state takes it: it stays set
    EXPECT_TRUE(anim->getBool("slow"));
    EXPECT_EQ(anim->getInt("danceno"), 2);
    EXPECT_EQ(anim->getFloat("blend"), 0.25f);
    EXPECT_FALSE(anim->getBool("never set"));

    recorder->clear();
    anim->object().setActive(false);  // hiding the object is not a change of the animator's switch
    anim->object().setActive(true);
    EXPECT_EQ(recorder->count("anim.enabled"), 0u);
}

TEST_F(AnimatorTest, AnAnimationEventCallsItsOperationAtItsTimeThenTheClipReturnsToTheDefault) {
    anim->setTrigger("hurt");
    // The trigger is set between frames and taken by the next one, so the clip starts on
    // frameCount + 1.
    const int64_t entered = engine.time().frameCount + 1;
    engine.step();
    EXPECT_EQ(anim->stateName(), "hurt");
    EXPECT_FALSE(anim->isTriggerSet("hurt"));  // consumed
    // 14 frames after entry the clip stands at 14/60 = 0.233 s, just short of the events at 0.25
    // s.
    engine.run(14);
    EXPECT_TRUE(boss->calls.empty());
    engine.step();  // 0.25 s into the clip
    // Both events share the time 0.25 s and are called in the order the content lists them, 15
    // frames after entry.
    const std::vector<std::string> expected{"Shake@" + std::to_string(entered + 15), "PlaySound roar"};
    EXPECT_EQ(boss->calls, expected);
    EXPECT_EQ(recorder->count("anim.event", "Boss"), 2u);
    // 15 more frames bring the clip to 30/60 = 0.5 s, its full duration. It does not loop, so the
    // animator falls back to the default state.
    engine.run(15);
    EXPECT_EQ(anim->stateName(), "idle");
    EXPECT_EQ(states(), (std::vector<std::string>{"hurt", "idle"}));
}

TEST_F(AnimatorTest, LoopingClipsCallTheirEventsOnEveryLoop) {
    engine.run(180);  // three seconds of idle
    // The event lies at 0.5 s of a 1 s loop, so it is met at 0.5, 1.5 and 2.5 s.
    EXPECT_EQ(boss->calls, (std::vector<std::string>{"Step", "Step", "Step"}));
}

TEST_F(AnimatorTest, ConditionStatesLastWhileTheirConditionHolds) {
    anim->setBool("Run", true);
    engine.step();
    EXPECT_EQ(anim->stateName(), "run");
    // 100 frames are 1.67 s, over two rounds of the 0.8 s clip: a looping state is left through
    // its condition, not at the end of its clip.
    engine.run(100);
    EXPECT_EQ(anim->stateName(), "run");
    anim->setBool("Run", false);
    engine.step();
    EXPECT_EQ(anim->stateName(), "idle");
}

TEST_F(AnimatorTest, ATriggerTakesTheFirstStateWhoseConditionHolds) {
    struct Case {
        int danceno;
        std::string state;
    };
    // With 3, "dance0" is passed over although it is listed first, and ">= 2" matches. With 1
    // neither condition holds. That case comes last because the check after the loop needs its
    // unused trigger.
    for (const Case& c : {Case{0, "dance0"}, Case{3, "dance2"}, Case{1, "idle"}}) {
        // Brings the animator back to a known state and clears a trigger left by the round before,
        // so the cases do not affect each other.
        anim->play("idle");
        anim->resetTrigger("dance");
        anim->setInt("danceno", c.danceno);
        anim->setTrigger("dance");
        engine.step();
        EXPECT_EQ(anim->stateName(), c.state) << "danceno " << c.danceno;
    }
    EXPECT_TRUE(anim->isTriggerSet("dance"));  // nothing took it at 1
}

TEST_F(AnimatorTest, SpeedScalesTheClipAndADisabledAnimatorStandsStill) {
    anim->setSpeed(2);
    engine.run(15);  // 0.25 s at double speed: halfway through idle
    EXPECT_EQ(boss->calls, std::vector<std::string>{"Step"});
    anim->setSpeed(0);
    engine.run(120);
    EXPECT_EQ(boss->calls.size(), 1u);
    anim->setSpeed(1);
    anim->setEnabled(false);
    // A disabled animator still stores parameters but does not act on them, so the trigger waits.
    anim->setTrigger("hurt");
    engine.run(120);
    EXPECT_EQ(boss->calls.size(), 1u);
    EXPECT_TRUE(anim->isTriggerSet("hurt"));
    anim->setEnabled(true);  // starts over in the default state, then takes the waiting trigger
    EXPECT_EQ(anim->stateName(), "idle");
    engine.step();
    EXPECT_EQ(anim->stateName(), "hurt");
}

TEST_F(AnimatorTest, AnEventThatHidesItsObjectEndsTheClipThere) {
    // "fall" has neither trigger nor condition, so play() is the way into it. Its event comes at
    // 0.1 s, frame 6 of a clip lasting 18.
    anim->play("fall");
    engine.run(30);
    EXPECT_EQ(boss->calls, std::vector<std::string>{"Hide"});
    EXPECT_FALSE(anim->isActiveAndEnabled());
}

TEST(AnimatorContent, BrokenControllersNameTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message joins the file name, the JSON pointer to the offending value and the reason.
    // The pointer goes down to the field itself, for example /states/0/clip/duration.
    const std::vector<Case> cases{
        {R"({"states": []})", "content/anim/x.json at /states: a controller has at least one state"},
        {R"({"defaultState": "nap", "states": [{"name": "idle", "clip": {"duration": 1}}]})",
         "content/anim/x.json at /defaultState: no state is named \"nap\""},
        {R"({"states": [{"name": "idle", "clip": {"duration": 0}}]})",
         "content/anim/x.json at /states/0/clip/duration: a clip lasts more than 0 seconds"},
        {R"({"states": [{"name": "a", "clip": {"duration": 1, "events": [{"time": 2, "operation": "X"}]}}]})",
         "content/anim/x.json at /states/0/clip/events/0/time: an event lies within its clip's duration"},
        {R"({"states": [{"name": "a", "when": {"int": "n", "op": "=<", "value": 1}, "clip": {"duration": 1}}]})",
         "content/anim/x.json at /states/0/when/op: unknown comparison \"=<\" (==, !=, <, <=, >, >=)"},
        {R"({"states": [{"name": "a", "clip": {"duration": 1}}, {"name": "a", "clip": {"duration": 1}}]})",
         "content/anim/x.json at /states/1/name: another state is named \"a\""},
    };
    for (const Case& c : cases) {
        const Json j = Json::parse(c.json);
        // Caught by hand instead of with EXPECT_THROW, because the text of the error is what
        // matters. Reaching ADD_FAILURE means a broken controller was accepted.
        try {
            AnimatorController::fromContent(ContentNode(j, "content/anim/x.json", ""));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
