// The scenarios the window's screenshots are taken from still play through headless, so a picture
// never shows a run that stopped halfway.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {
nlohmann::ordered_json replayWindowScenario(const char* name) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    TempDir dir;
    const auto r = testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return r.status == 0 ? nlohmann::ordered_json::parse(r.out)["state"] : nlohmann::ordered_json::object();
}
}  // namespace

TEST(WindowScenarios, TheCarryAndFallShotsShowARunUnderWay) {
    const auto carry = replayWindowScenario("window-run-carry.json");
    EXPECT_EQ(carry["newrocketContrlr"]["StartDropRocket"], false);
    EXPECT_EQ(carry["gamemanager"]["cameraCount"], 1);
    const auto fall = replayWindowScenario("window-run-fall.json");
    EXPECT_EQ(fall["newrocketContrlr"]["spawnCount"], 20);
    EXPECT_EQ(fall["gamemanager"]["cameraCount"], 3);
    // The frame benchmark's thousand: 3 to start, 997 added in the fall.
    const auto many = replayWindowScenario("window-run-fall-many.json");
    EXPECT_EQ(many["newrocketContrlr"]["activeRockets"], 1000);
    EXPECT_EQ(many["newrocketContrlr"]["StartDropRocket"], true);
}

TEST(WindowScenarios, TheVideoShotOpensARewardedVideoThatHeadlessRunsAnswerAtOnce) {
    const auto video = replayWindowScenario("window-video.json");
    EXPECT_EQ(video["AD"]["callbacks"]["played"], 1);
    EXPECT_EQ(video["AD"]["videoInProgress"], false);
}

// What a player does with the mouse, as the window plays it: the placeholder shows the videos and
// takes its five seconds, also headless.
TEST(WindowScenarios, AWholeLevelARevivalByTheVideoAndTheBossStagePlayWithTheMouse) {
    const auto end = replayWindowScenario("window-end-zone.json");
    EXPECT_EQ(end["endPart"]["reachedEnd"], true);
    const auto level = replayWindowScenario("window-win.json");
    EXPECT_EQ(level["IngameUI"]["panel"], "winPanel");
    EXPECT_EQ(level["IngameUI"]["starVal"], 3);
    const auto fourth = replayWindowScenario("window-win-crate.json");  // the win with its crate bar
    EXPECT_EQ(fourth["IngameUI"]["panel"], "winPanel");
    EXPECT_EQ(fourth["IngameUI"]["levelNoPref"], 3);
    const auto failed = replayWindowScenario("window-zero-stars.json");  // the fail panel with its reason
    EXPECT_EQ(failed["IngameUI"]["panel"], "failPanel");
    const auto revived = replayWindowScenario("window-revive.json");
    EXPECT_EQ(revived["IngameUI"]["isEnd"], false);
    EXPECT_EQ(revived["AD"]["videoAdResult"], "Success");
    EXPECT_EQ(revived["planeCntrlr"]["planeHealth"], 100.0);                // back to full
    const auto falling = replayWindowScenario("window-boss-falling.json");  // its camera outside the model
    EXPECT_EQ(falling["Boss"]["isDead"], true);
    const auto boss = replayWindowScenario("window-boss.json");
    EXPECT_EQ(boss["Boss"]["isDead"], true);
    EXPECT_EQ(boss["IngameUI"]["panel"], "winPanel");
}
