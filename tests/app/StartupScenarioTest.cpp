// The documented start-up scenario: from the first scene through "MainMenu" and "Initial" to the
// level the player's progress asks for, through the headless runner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(StartupScenario, AnEmptyDataFolderStartsInTheFirstSceneAndReachesTheRunLevel) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios/startup.json";
    TempDir dir;
    const auto r = testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(out["scene"], 1);
    EXPECT_FALSE(out["state"].contains("levelloader"));  // the loader's scene is gone
    EXPECT_EQ(out["state"]["GameCtrl"]["isFirstLoaded"], true);
}

TEST(StartupScenario, TheRemoteBossValueComesFromTheDesktopSdk) {
    TempDir dir;
    const auto r = testing_support::runScenario(R"({"sdk": {"remote": {"boss": "2"}}, "steps": [
        {"until": "scene == 1", "timeout": 3}, {"wait": 0.5},
        {"expect": "GameCtrl.bossRvShow_AtNow == false"}]})", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
}
