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
    const std::string gun = R"({"currentGunNo":1,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[0,1,0,0,0,0]})";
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
    const auto& saver = state["ArmoryDataSaver"];
    const auto& missile = saver["rocketAbilities"][1];
    const auto& planeAt = saver["planeAbilities"][1];
    const auto& gunAt = saver["gunAbilities"][1];

    EXPECT_EQ(state["newrocketContrlr"]["currentLevel"], static_cast<int>(missile["power"].get<float>()));
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], static_cast<int>(missile["startCount"].get<float>()));
    EXPECT_EQ(state["newrocketContrlr"]["selectedRocketNo"], 1);
    EXPECT_EQ(state["planeCntrlr"]["planeHealth"], planeAt["Hp"]);
    EXPECT_EQ(state["planeCntrlr"]["maxCapacity"], static_cast<int>(planeAt["maxCapacity"].get<float>()));
    EXPECT_EQ(state["planegunmanager"]["gunNo"], 1);
    EXPECT_EQ(state["planegunmanager"]["bulletDamage"], static_cast<int>(gunAt["Damage"].get<float>()));
    EXPECT_EQ(state["planegunmanager"]["DefaultFireRange"], gunAt["Range"]);
    // Loading does not rewrite the saves.
    EXPECT_EQ(out["files"]["RocketSave.json"], rocket);
    EXPECT_EQ(out["files"]["PlaneSave.json"], plane);
    EXPECT_EQ(out["files"]["GunSave.json"], gun);
}
