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
    const auto r =
        testing_support::runScenario(R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "sdk": {"remote": {"boss": "2"}}, "steps": [
        {"until": "scene == 1", "timeout": 3}, {"wait": 0.5},
        {"expect": "GameCtrl.bossRvShow_AtNow == false"}]})",
                                     dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
}

// A remote configuration held back past the game's 30 s wait, or failed, is played through: the boss
// video stays at once and the game says the remote values have not come; one that comes in time
// (late by 2 s) is taken.
TEST(StartupScenario, ARemoteConfigurationThatComesLateOrFailsIsPlayedThrough) {
    TempDir dir;
    struct Case {
        const char* sdk;
        double waitSeconds;
        bool got, videoAtOnce;
    };
    for (const Case c :
         {Case{R"("initGameConfig": "late")", 35, false, true},
          Case{R"("initGameConfig": "late", "initGameConfigSeconds": 2)", 3, true, false},
          Case{R"("initGameConfig": "failure")", 3, false, true}, Case{R"("initGameConfig": "never")", 35, false, true},
          Case{R"("channel": "desktop")", 1, true, false}}) {
        SCOPED_TRACE(c.sdk);
        const auto r = testing_support::runScenario(
            std::string(R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "sdk": {"remote": {"boss": "2"}, )") + c.sdk +
                R"(}, "steps": [{"until": "scene == 1", "timeout": 3},
            {"expect": "active:StartButton == true"}, {"wait": )" +
                std::to_string(c.waitSeconds) + R"(},
            {"expect": "CoreManager.gameParamsGot == )" +
                (c.got ? "true" : "false") + R"("},
            {"expect": "GameCtrl.bossRvShow_AtNow == )" +
                (c.videoAtOnce ? "true" : "false") + R"("}]})",
            dir);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
}
