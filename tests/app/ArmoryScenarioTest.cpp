// The documented armory scenarios: a level-up paid with coins and one by video from seeded saves,
// and a failed video that takes nothing and frees the buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "common/TempDir.h"

namespace {

TEST(ArmoryScenario, CoinAndVideoLevelUpsFromSeededSavesStoreThePredictedCoinsFilesAndCards) {
    testing_support::TempDir dir;
    const auto state = dir / "state.json";
    const auto r = testing_support::runDocumentedScenario("armory-upgrade.json", dir, "--state " + state.string());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto s = nlohmann::json::parse(eng::files::readText(state).value_or("{}"));
    EXPECT_EQ(s["prefs"]["cashPref"], 50);
    EXPECT_EQ(s["files"]["RocketSave.json"],
              R"({"currentRocketNo":0,"totalUnlocked":2,"nextBaseLevel":3,"upgrades":[1,0,0,0,0,0]})");
    EXPECT_EQ(s["files"]["PlaneSave.json"],
              R"({"currentPlaneNo":0,"totalUnlocked":1,"nextBaseLevel":2,"upgrades":[1,0,0,0,0,0]})");
    EXPECT_EQ(
        s["files"]["CardSave.json"],
        R"({"currentRocketCards":[2,0,0,0,0,0],"currentPlaneCards":[0,0,0,0,0,0],"currentGunCards":[3,0,0,0,0,0],"firstTimeUnlocked":1})");
}

TEST(ArmoryScenario, AFailedVideoLevelsNothingUpAndTakesNothing) {
    testing_support::TempDir dir;
    const auto r = testing_support::runDocumentedScenario("armory-video-failure.json", dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
