// A run level started from seeded armory saves holds the equipped items' values, and the saves
// come back untouched.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(LoadoutScenario, SeededSavesArePushedIntoTheSwarmPlaneAndGun) {
    const std::string rocket = R"({"currentRocketNo":1,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,2,0,0,0,0]})";
    const std::string plane = R"({"currentPlaneNo":1,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,1,0,0,0,0]})";
    const std::string gun = R"({"currentGunNo":1,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,4,0,0,0,0]})";
    nlohmann::ordered_json scenario = {
        {"scene", 1},
        {"files", {{"RocketSave.json", rocket}, {"PlaneSave.json", plane}, {"GunSave.json", gun}}},
        {"steps", nlohmann::ordered_json::array({{{"wait", 0.1}}})},
    };
    TempDir dir;
    const auto r = testing_support::runScenario(scenario.dump(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    const auto& state = out["state"];

    // Worked out from the shipped catalogue. Missile 1 (power 14, start count 3) at level 2, at +2
    // power and +1 missile a level: 18 and 5.
    EXPECT_EQ(state["newrocketContrlr"]["currentLevel"], 18);
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], 5);
    EXPECT_EQ(state["newrocketContrlr"]["selectedRocketNo"], 1);
    // Plane 1 (120 health, capacity 25) at level 1, +5 % health and +1 capacity: 126 and 26.
    EXPECT_EQ(state["planeCntrlr"]["planeHealth"], 126);
    EXPECT_EQ(state["planeCntrlr"]["maxCapacity"], 26);
    // Gun 1 (damage 6, range 11) at level 4, +5 % each compounding (x 1.2155): 7.29 and 13.37, truncated.
    EXPECT_EQ(state["planegunmanager"]["gunNo"], 1);
    EXPECT_EQ(state["planegunmanager"]["bulletDamage"], 7);
    EXPECT_EQ(state["planegunmanager"]["DefaultFireRange"], 13);
    // Loading does not rewrite the saves.
    EXPECT_EQ(out["files"]["RocketSave.json"], rocket);
    EXPECT_EQ(out["files"]["PlaneSave.json"], plane);
    EXPECT_EQ(out["files"]["GunSave.json"], gun);
}
