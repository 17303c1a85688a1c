// The documented track scenarios: a layout of their own with one gate of every kind in a row, and
// one with every hazard, played through the headless runner with the counts worked out by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

// Plays one documented scenario on a fresh data folder and gives the "state" object of the JSON
// the runner prints. A non-zero exit is recorded as a failure without stopping the test, and an
// empty object comes back, so callers must check for that before reading keys.
nlohmann::ordered_json replay(const char* name) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    TempDir dir;
    const auto r = testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::ordered_json::parse(r.out)["state"] : nlohmann::ordered_json::object();
}

}  // namespace

TEST(TrackScenario, GatesOfEveryKindGiveTheWorkedOutCountsAndTheSwarmDropsAtTheDropGroup) {
    const auto state = replay("gates.json");
    // Has to stop the test here: `state` is const, and reading a missing key of a const JSON
    // object with [] is undefined.
    ASSERT_FALSE(state.empty());
    // 3 +4 X2 /2, an obstacle, -2: 4 missiles; X3 in the fall: 12. Level 10 +5 X2 /3 -5: 5.
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], 12);
    // Step by step the level runs 15, 30, 10, 5; the missiles run 7, 14, 7, 6 after the obstacle,
    // then 4.
    EXPECT_EQ(state["newrocketContrlr"]["currentLevel"], 5);
    EXPECT_EQ(state["planegunmanager"]["fireRateLevel"], 1);
    EXPECT_EQ(state["planegunmanager"]["fireRangeLevel"], 1);
    EXPECT_EQ(state["ringsParent#6"]["bombDrop"], true);
    EXPECT_EQ(state["gamemanager"]["cameraCount"], 3);
}

TEST(TrackScenario, EveryHazardCostsItsMissiles) {
    const auto state = replay("hazards.json");
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], 12);
    EXPECT_EQ(state["bulletMultiplier"]["taken"], true);
    EXPECT_EQ(state["ringaddon"]["isDone"], false);
    EXPECT_EQ(state["IngameUI"]["isEnd"], false);
}

// Swaps the first run layout for three rings of one gate each, so each icon is read by ring
// position. The gun icon's 1 matches currentGunNo in the save; the upRing gate shows no icon
// although it also adds to Count.
TEST(TrackScenario, GatesShowTheEquippedMissileAndGun) {
    TempDir dir;
    const auto r = testing_support::runScenario(R"({"scene": 1,
        "files": {"GunSave.json": "{\"currentGunNo\":1,\"totalUnlocked\":2,\"nextBaseLevel\":3,\"upgrades\":[0,0,0,0,0,0]}"},
        "content": {"run/levels/run01.json": {"minPower": 10, "maxPower": 100, "bgNo": 0, "BombDropNo": 2, "rings": [
            {"count": [{"Action": "add", "variations": "Count", "Value": 1}]},
            {"count": [{"Action": "add", "variations": "FireRate", "Value": 1}]},
            {"upRing": true, "count": [{"Action": "add", "variations": "Count", "Value": 1}]}]}},
        "steps": [{"wait": 0.2},
            {"expect": "ringsParent.icon == \"rocket_0_0\""},
            {"expect": "ringsParent#2.icon == \"gun_1\""},
            {"expect": "ringsParent#3.icon == \"\""}]})",
                                                dir);
    // The icon checks are steps of the scenario itself, so the exit status is all there is to test
    // here.
    EXPECT_EQ(r.status, 0) << r.err;
}
