// The documented first-run scenario: tap to start, steer, gain missiles and levels, drop the swarm
// and let it fall in rings, as a player would, through the headless runner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(RunScenario, TheFirstRunScenarioStartsSteersAndDropsTheSwarm) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios/first-run.json";
    TempDir dir;
    const auto r = testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::ordered_json::parse(r.out)["state"];
    const auto& swarm = state["newrocketContrlr"];
    EXPECT_EQ(swarm["activeRockets"], 10);
    EXPECT_EQ(swarm["spawnCount"], 10);
    EXPECT_EQ(swarm["isDead"], false);
    EXPECT_EQ(state["gamemanager"]["cameraCount"], 3);
    EXPECT_EQ(state["IngameUI"]["isEnd"], false);
    // 56 gained of the layout's target power 540 is under 30 %: no star yet.
    EXPECT_EQ(state["IngameUI"]["starVal"], 0);
}
