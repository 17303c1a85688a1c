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
}

TEST(WindowScenarios, TheVideoShotOpensARewardedVideoThatHeadlessRunsAnswerAtOnce) {
    const auto video = replayWindowScenario("window-video.json");
    EXPECT_EQ(video["AD"]["callbacks"]["played"], 1);
    EXPECT_EQ(video["AD"]["videoInProgress"], false);
}
