// Old or edited armory saves, as a player's phone may hold them: each starts a playable run with
// its numbers brought back within the catalogue, and the file stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

// Each case plants one save file, starts a run and lets it play for two seconds. The corrected
// number is then read from the final state, and the file is compared with what was planted.
TEST(SaveScenario, EachOddSaveRecordStartsAPlayableRunAndIsNotRewritten) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        const char* record;
        const char* field;
        int corrected;
    };
    // An equipped index falls back to the last unlocked item: 99 with 3 unlocked becomes 2, and 4
    // with 2 unlocked becomes 1. An unlock count of -4 becomes 1. In the huge level case the index
    // was valid and stays 0; the bounds on health below are what test the level.
    const Case cases[] = {
        {"equipped index past the table", "RocketSave.json",
         R"({"currentRocketNo":99,"totalUnlocked":3,"nextBaseLevel":3,"upgrades":[0,0,0,0,0,0]})", "rocket", "currentRocketNo",
         2},
        {"equipped item still locked", "PlaneSave.json",
         R"({"currentPlaneNo":4,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,0,0,0,0,0]})", "plane", "currentPlaneNo", 1},
        {"negative unlock count", "GunSave.json",
         R"({"currentGunNo":0,"totalUnlocked":-4,"nextBaseLevel":0,"upgrades":[0,0,0,0,0,0]})", "gun", "totalUnlocked", 1},
        {"huge level", "PlaneSave.json",
         R"({"currentPlaneNo":0,"totalUnlocked":1,"nextBaseLevel":0,"upgrades":[2147483647,0,0,0,0,0]})", "plane",
         "currentPlaneNo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The brace depth matters: a list of pairs that start with a string becomes an object,
        // other lists become arrays. So files is an object, and steps is an array of two objects.
        const nlohmann::ordered_json scenario = {
            {"scene", 1}, {"files", {{c.file, c.text}}}, {"steps", {{{"call", "IngameUI.StartGame"}}, {{"wait", 2}}}}};
        // A new folder for each case keeps one save from reaching the next run.
        TempDir dir;
        const auto r = testing_support::runScenario(scenario.dump(), dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = nlohmann::ordered_json::parse(r.out);
        const auto& state = out["state"];
        EXPECT_EQ(state["ArmoryDataSaver"][c.record][c.field], c.corrected);
        EXPECT_GT(state["newrocketContrlr"]["spawnCount"].get<int>(), 0);
        EXPECT_GT(state["newrocketContrlr"]["currentLevel"].get<int>(), 0);
        EXPECT_EQ(state["newrocketContrlr"]["isDead"], false);
        const double health = state["planeCntrlr"]["planeHealth"].get<double>();
        EXPECT_TRUE(std::isfinite(health) && health > 0 && health < 1e9) << health;
        // The comparison is on text, so a rewrite with equal values but other spacing would fail
        // too.
        EXPECT_EQ(out["files"][c.file], c.text);  // corrected in memory only
    }
}

// A failed expectation within the scenario would end with status 1, so the status check covers its
// steps as well.
TEST(SaveScenario, TheDocumentedOddSavesScenarioPlaysWithEveryStatInRange) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("odd-saves.json", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::ordered_json::parse(r.out)["state"];
    EXPECT_EQ(state["ArmoryDataSaver"]["loot"]["StarsLevel"], 10000);
    EXPECT_EQ(state["ArmoryDataSaver"]["loot"]["currentStars"], 0);
}

}  // namespace
