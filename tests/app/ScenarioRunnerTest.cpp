/*
 * Feeds the headless runner small scenarios written as JSON in the code, and judges it by its exit
 * status, its output and its error text. Status 0 means that every step passed and 1 that a step
 * failed while running; 2 means that the scenario, the content or the arguments were refused.
 * After a run the output is one JSON document with the final state, which the tests parse; a
 * refused scenario prints nothing there and a single error line. The tests play in the Sandbox
 * scene, number 100, whose counter and touch objects make the effect of each step visible.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "common/SimRun.h"
#include "engine/store/Files.h"

using testing_support::TempDir;

namespace {

using RunResult = testing_support::SimResult;
using testing_support::runScenario;
using testing_support::runSim;

// The count goes from the stored 2 to 5 with AddMany and to 6 when AddLater takes effect. Save has
// to come after the until step, or it would store 5. The second counter still holds 2 at the end,
// which shows that a call by plain name reaches the first instance only.
const char* kEveryStep = R"({
  "seed": 5,
  "prefs": {"sandboxCount": 2},
  "files": {"PlayerData.json": "{\"x\":1}"},
  "scene": "Sandbox",
  "clock": "2026-03-01T09:00:00",
  "steps": [
    {"wait": 0.25},
    {"call": "SandboxCounter.AddMany", "arg": 3},
    {"expect": "SandboxCounter.count == 5"},
    {"call": "SandboxCounter.AddLater", "arg": 0.5},
    {"until": "SandboxCounter.count > 5", "timeout": 2},
    {"call": "SandboxCounter.Say", "arg": "起飞"},
    {"expect": "log contains \"sandbox says 起飞\""},
    {"call": "SandboxCounter.Save"},
    {"expect": "pref:sandboxCount == 6"},
    {"expect": "active:Panel == false"},
    {"expect": "SandboxCounter#2.count == 2"},
    {"expect": "scene == 100"},
    {"call": "SandboxCounter.SetTimeScale", "arg": 0},
    {"wait": 0.5},
    {"expect": "SandboxCounter.said == \"起飞\""}
  ]
})";

TEST(ScenarioRunner, RunsTheStepsAndPrintsTheFinalState) {
    TempDir dir;
    const RunResult r = runScenario(kEveryStep, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(state["scene"], 100);
    EXPECT_EQ(state["prefs"]["sandboxCount"], 6);
    EXPECT_EQ(state["files"]["PlayerData.json"], "{\"x\":1}");
    EXPECT_EQ(state["state"]["SandboxCounter"]["count"], 6);
    EXPECT_EQ(state["state"]["SandboxCounter#2"]["count"], 2);  // a further instance, under its own key
    EXPECT_EQ(state["log"].back(), "sandbox says 起飞");
    // the paused half second still ran its frames, and scaled time stood still
    const double timeBefore = state["time"].get<double>();
    // At 60 frames a second the waits account for 15 frames for the first quarter second, 30 for
    // the delayed add and 30 for the paused half second.
    EXPECT_GT(state["frame"].get<int>(), 30 + 15 + 30);
    // This is the scaled time at the end of the run. About 0.75 seconds pass before the pause; had
    // the paused half second counted, the value would be about 1.25.
    EXPECT_LT(timeBefore, 1.0);
}

// Drag distances add up over the steps, so 120 and then -45 leave 75. The second key step must
// count as a new press, and both the click by name and the tap by position raise the counter.
TEST(ScenarioRunner, InputStepsActAsAPlayerWould) {
    TempDir dir;
    const RunResult r = runScenario(R"({"scene": "Sandbox", "steps": [
        {"tap": {"x": 0.5, "y": 0.8}},
        {"expect": "SandboxTouch.presses == 1"},
        {"drag": {"dx": 120, "seconds": 0.5}},
        {"expect": "SandboxTouch.dragX == 120"},
        {"drag": {"dx": -45, "seconds": 0.25}},
        {"expect": "SandboxTouch.dragX == 75"},
        {"hold": {"x": 0.2, "y": 0.2, "seconds": 1}},
        {"expect": "SandboxTouch.heldFrames >= 60"},
        {"key": "N"},
        {"key": "N"},
        {"expect": "SandboxTouch.keysN == 2"},
        {"click": "AddButton"},
        {"expect": "SandboxCounter.count == 1"},
        {"tap": {"x": 0.5, "y": 0.5}},
        {"expect": "SandboxCounter.count == 2"}
    ]})",
                                    dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Panel is inactive in this scene, and a click by name must not reach what a player could not
    // press.
    const RunResult hidden = runScenario(R"({"scene": 100, "steps": [{"click": "Panel"}]})", dir);
    EXPECT_EQ(hidden.status, 1);
    EXPECT_NE(hidden.err.find("cannot click Panel"), std::string::npos) << hidden.err;
    const RunResult missing = runScenario(R"({"steps": [{"click": "Nothing"}]})", dir);
    EXPECT_EQ(missing.status, 1);
}

// The counter draws from the logic stream, so the printed bytes depend on the seed.
std::string seeded(int seed) {
    // The seed is the only part that varies, so a difference between two outputs comes from it.
    return R"({"seed": )" + std::to_string(seed) + R"(, "scene": "Sandbox", "steps": [
        {"call": "SandboxCounter.AddRandom", "arg": 1000000},
        {"call": "SandboxCounter.AddRandom", "arg": 1000000},
        {"wait": 0.1}
    ]})";
}

// The whole output is compared, so nothing that changes between equal runs, such as a folder name
// or the real time, may get into it. The run with 5 in its file and 6 on the command line must
// match the run with 6 in its file.
TEST(ScenarioRunner, TheSeedDecidesTheBytesAndTheCommandLineSeedWins) {
    TempDir dir;
    const RunResult a = runScenario(seeded(5), dir);
    const RunResult again = runScenario(seeded(5), dir);
    const RunResult other = runScenario(seeded(6), dir);
    const RunResult overridden = runScenario(seeded(5), dir, "--seed 6");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, again.out);
    EXPECT_NE(a.out, other.out);
    // Shows that the draws did reach the counter.
    EXPECT_NE(nlohmann::ordered_json::parse(a.out)["state"]["SandboxCounter"]["count"], 0);
    EXPECT_EQ(overridden.out, other.out);
}

TEST(ScenarioRunner, AFailedExpectationStillPrintsTheStateAndExitsOne) {
    TempDir dir;
    const RunResult r = runScenario(R"({"scene": 100, "steps": [{"call": "SandboxCounter.Add"},
        {"expect": "SandboxCounter.count == 7"}]})",
                                    dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out)["state"]["SandboxCounter"]["count"], 1);
    // Failures of a running step count from 1, so the second step is step 2, while errors in the
    // scenario's form use the index from 0, as in steps[0].
    EXPECT_NE(r.err.find("step 2 (expect \"SandboxCounter.count == 7\"): SandboxCounter.count is 1"), std::string::npos) << r.err;
    // Nothing in this scenario raises the count, so the condition can't come true and the timeout
    // has to end the wait.
    const RunResult timeout =
        runScenario(R"({"scene": 100, "steps": [{"until": "SandboxCounter.count == 1", "timeout": 0.5}]})", dir);
    EXPECT_EQ(timeout.status, 1);
    EXPECT_NE(timeout.err.find("timed out"), std::string::npos) << timeout.err;
}

TEST(ScenarioRunner, ABrokenScenarioFailsWithOneClearLine) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a fragment that must name the faulty member or value. The misspelt pointer
    // must be reported and not added as a new field, and a pointer without its leading slash is
    // refused as well.
    const Case cases[] = {
        {R"({"steps": [{"jump": 1}]})", "steps[0]: unknown step \"jump\""},
        {R"({"steps": [{"expect": "SandboxCounter.count ~ 1"}]})", "no operator"},
        {R"({"steps": [{"wait": -1}]})", "steps[0].wait: seconds must be 0 or more"},
        {R"({"steps": [{"tap": {"x": 2, "y": 0.5}}]})", "fractions of the screen"},
        {R"({"files": {"../outside.json": "{}"}})", "must be a relative path inside its folder"},
        {R"({"clock": "yesterday"})", "clock: must be a local time"},
        {R"({"scene": 42})", "scene: no scene 42"},
        {R"({"colour": 1})", "unknown member \"colour\""},
        {R"({"steps": [)", "not valid JSON"},
        {R"({"contentFields": {"armory/ArmoryDataStorage.json": {"/rockets/0/abilties/power": 1}}})",
         "contentFields.armory/ArmoryDataStorage.json: /rockets/0/abilties/power is not in the file"},
        {R"({"contentFields": {"armory/ArmoryDataStorage.json": {"rockets": 1}}})", "\"rockets\" is not a JSON pointer"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const RunResult r = runScenario(c.json, dir);
        EXPECT_EQ(r.status, 2) << c.json;
        EXPECT_TRUE(r.out.empty()) << c.json;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.json << " gave: " << r.err;
        // Exactly one line break, so a parser message that spans several lines would fail.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // An operation is looked up on the object when the step runs, so an unknown one gives status
    // 1, unlike an unknown kind of step, which is refused with 2.
    const RunResult missingOp = runScenario(R"({"scene": 100, "steps": [{"call": "SandboxCounter.Fly"}]})", dir);
    EXPECT_EQ(missingOp.status, 1);
    EXPECT_NE(missingOp.err.find("SandboxCounter has no operation Fly"), std::string::npos) << missingOp.err;
}

TEST(ScenarioRunner, BrokenContentAndBadArgumentsExitWithOneLine) {
    TempDir dir;
    // An output stream does not create folders, so this one must exist before the files are
    // written.
    std::filesystem::create_directories(dir / "content");
    std::ofstream(dir / "content/manifest.json") << "{}";
    // The text breaks off after the colon. The manifest beside it is valid JSON, so the message
    // has to point at this file.
    std::ofstream(dir / "content/level.json") << "{\"bgNo\": ";
    const RunResult broken = runSim("check-content --content " + (dir / "content").string(), dir);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("broken content: content/level.json: not valid JSON"), std::string::npos) << broken.err;
    // The same command without a folder passes, so the failure above is due to the broken file and
    // not to the command.
    const RunResult shipped = runSim("check-content", dir);
    EXPECT_EQ(shipped.status, 0) << shipped.err;
    const RunResult bad = runSim("scenario", dir);
    EXPECT_EQ(bad.status, 2);
    const RunResult unknown = runSim("fly", dir);
    EXPECT_EQ(unknown.status, 2);
}

}  // namespace
