// The documented armory scenarios: a level-up paid with coins and one by video from seeded saves,
// a failed video that takes nothing and frees the buttons, and the loot boxes of a won level.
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

// A won level fills the crate: the first box is authored and tripled (10, 6, 4 nominal: 15, 9, 6), its
// missile completes and the armory button leads to a scene whose armory is open; the fourth box is
// random and left by its continue.
TEST(ArmoryScenario, AWonLevelsBoxesGrantTheirCardsOnce) {
    testing_support::TempDir dir;
    const auto state = dir / "state.json";
    const auto r = testing_support::runDocumentedScenario("loot-authored-triple.json", dir, "--state " + state.string());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto s = nlohmann::json::parse(eng::files::readText(state).value_or("{}"));
    EXPECT_EQ(
        s["files"]["CardSave.json"],
        R"({"currentRocketCards":[15,0,0,0,0,0],"currentPlaneCards":[9,0,0,0,0,0],"currentGunCards":[6,0,0,0,0,0],"firstTimeUnlocked":1})");
    EXPECT_EQ(s["state"]["ArmoryUI"]["armoryOpen"], true);

    testing_support::TempDir other;
    const auto random = testing_support::runDocumentedScenario("loot-random.json", other);
    EXPECT_EQ(random.status, 0) << random.out << random.err;
}

}  // namespace
