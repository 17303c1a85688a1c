// A content file taken in again while the game runs (the runner's `content` step, as the window
// does when a file is saved): valid, the scene starts again on it with the player's store as it
// was; broken, the error is logged and the game plays on with the content it had.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using nlohmann::json;
using testing_support::TempDir;

namespace {

// A two-group layout: a count gate of `gate`, then the drop group.
json layout(int minPower, int gate) {
    const auto ring = [](int value, const char* name) {
        return json{{"count", {{{"Action", "add"}, {"variations", "Count"}, {"Value", value}, {"SingleRingPos", 0}}}},
                    {"name", name},
                    {"spawnDistance", 40}};
    };
    return {{"minPower", minPower}, {"maxPower", 200},     {"bgNo", 0},
            {"BombDropNo", 2},      {"startDistance", 60}, {"rings", {ring(gate, "the gate"), ring(1, "the drop group")}}};
}

// Starts the level and takes its first gate: three missiles and the gate's.
json playToTheFirstGate(int gate) {
    return json{{{"wait", 0.5}},
                {{"click", "StartButton"}},
                {{"call", "planegunmanager.StopShooting"}},
                {{"until", "rings.taken == true"}, {"timeout", 10}},
                {{"expect", "newrocketContrlr.spawnCount == " + std::to_string(3 + gate)}}};
}

json scenarioWith(const json& extraSteps) {
    json steps = playToTheFirstGate(4);
    for (const json& s : extraSteps) steps.push_back(s);
    return {{"seed", 3},
            {"scene", 1},
            {"prefs", {{"cashPref", 250}, {"levelNoPref", 0}}},
            {"files", {{"RocketData.json", R"({"level":[2,0,0]})"}}},
            {"content", {{"run/levels/run01.json", layout(20, 4)}}},
            {"steps", steps}};
}

json run(const json& scenario, const TempDir& dir) {
    const auto r = testing_support::runScenario(scenario.dump(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? json::parse(r.out) : json::object();
}

}  // namespace

TEST(ContentReload, AnEditedLayoutStartsTheLevelAgainWithItsGatesAndLeavesTheStoreAsItWas) {
    TempDir before, after;
    const json untouched = run(scenarioWith(json::array()), before);
    json reload = playToTheFirstGate(6);
    reload.insert(reload.begin(), json{{"content", {{"run/levels/run01.json", layout(33, 6)}}}});
    // The level waits at its start again, three missiles, on the new layout's limits.
    reload.insert(reload.begin() + 2, json{{"expect", "newrocketContrlr.spawnCount == 3"}});
    reload.insert(reload.begin() + 3, json{{"expect", "gamemanager.passPowerNo == 33"}});
    json reloaded = run(scenarioWith(reload), after);
    EXPECT_EQ(reloaded["prefs"], untouched["prefs"]);
    EXPECT_EQ(reloaded["prefs"]["cashPref"], 250);
    // The SDK's analytics log tells of the level started once more; the player's saves are as they were.
    const std::string analytics = reloaded["files"]["analytics.jsonl"].get<std::string>();
    EXPECT_EQ(analytics.rfind(untouched["files"]["analytics.jsonl"].get<std::string>(), 0), 0u);
    EXPECT_NE(analytics.find("MissionStarted", untouched["files"]["analytics.jsonl"].get<std::string>().size()),
              std::string::npos);
    json saves = reloaded["files"], savesBefore = untouched["files"];
    saves.erase("analytics.jsonl");
    savesBefore.erase("analytics.jsonl");
    EXPECT_EQ(saves, savesBefore);
    EXPECT_EQ(saves["RocketData.json"], R"({"level":[2,0,0]})");
}

TEST(ContentReload, ABrokenFileIsLoggedAndTheGamePlaysOnWithTheContentItHad) {
    TempDir dir;
    const json state = run(scenarioWith(json::array({
                               {{"content", {{"run/levels/run01.json", {{"minPower", "lots"}}}}}},
                               {{"wait", 0.5}},
                               // Nothing started again: the gate's four missiles are still there.
                               {{"expect", "newrocketContrlr.spawnCount == 7"}},
                               {{"expect", "gamemanager.passPowerNo == 20"}},
                           })),
                           dir);
    bool logged = false;
    for (const json& line : state["log"])
        logged |= line.get<std::string>().find("broken content: content/run/levels/run01.json at /minPower: expected a number") !=
                  std::string::npos;
    EXPECT_TRUE(logged) << state["log"];
}

TEST(ContentReload, TheStepRefusesAPathOutsideTheContentFolder) {
    TempDir dir;
    json scenario = scenarioWith(json::array({{{"content", {{"../prefs.db", json::object()}}}}}));
    const auto r = testing_support::runScenario(scenario.dump(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("must be a relative path inside its folder"), std::string::npos) << r.err;
}
