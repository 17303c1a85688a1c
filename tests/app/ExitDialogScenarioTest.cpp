// The back key's quit question as a player meets it: drawn over the level, taking every tap while
// it shows, and its confirm ending the game (the runner stops after that frame, with status 0).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {
// A player who logged in before (the login screen goes on at once), in the level's menu.
constexpr const char* kReturning = R"({"prefs": {"ZtLoginId": "desktop-guest-1"}, "steps": [)";
constexpr const char* kInLevel = R"({"until": "scene == 1", "timeout": 3}, {"wait": 0.2}, )";
}  // namespace

TEST(ExitDialogScenario, WhileItShowsTapsGoOnlyToIt) {
    TempDir dir;
    const auto r = testing_support::runScenario(std::string(kReturning) + kInLevel + R"(
        {"key": "Escape"}, {"key": "Escape"},
        {"expect": "active:ExitGo == true"}, {"expect": "active:ExitTitle == true"},
        {"expect": "log contains \"按返回键 - 游戏内退出\""},
        {"tap": {"x": 0.5, "y": 0.5}}, {"tap": {"x": 0.5, "y": 0.2}}, {"wait": 0.3},
        {"expect": "active:menuPanel == true"},
        {"click": "CancleBtn"}, {"expect": "active:ExitGo == false"}, {"expect": "GameExitManager.showExit == false"},
        {"tap": {"x": 0.5, "y": 0.5}}, {"wait": 0.5}, {"expect": "active:menuPanel == false"},
        {"key": "Escape"}, {"drag": {"dx": 150, "seconds": 0.3}}, {"expect": "newrocketContrlr.moveParentX == 0"},
        {"click": "CancleBtn"}, {"drag": {"dx": 150, "seconds": 0.3}}, {"expect": "newrocketContrlr.moveParentX > 0"}
    ]})",
                                                dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The window's picture of it plays the same way.
    const auto shot = testing_support::runDocumentedScenario("window-exit-dialog.json", dir);
    EXPECT_EQ(shot.status, 0) << shot.out << shot.err;
}

// The confirm quits: the steps after it never run, and the state printed is the one of the frame the
// confirm came in, whatever followed it in the scenario.
TEST(ExitDialogScenario, TheConfirmEndsTheRunAfterItsFrame) {
    TempDir dir;
    auto run = [&](const std::string& after) {
        return testing_support::runScenario(
            std::string(kReturning) + kInLevel + R"({"key": "Escape"}, {"click": "SureBtn"})" + after + "]}", dir);
    };
    const auto quitAlone = run("");
    ASSERT_EQ(quitAlone.status, 0) << quitAlone.out << quitAlone.err;
    const auto quitThenMore = run(R"(, {"wait": 5}, {"expect": "scene == 99"})");
    ASSERT_EQ(quitThenMore.status, 0) << quitThenMore.out << quitThenMore.err;
    const auto a = nlohmann::json::parse(quitAlone.out), b = nlohmann::json::parse(quitThenMore.out);
    EXPECT_EQ(a["frame"], b["frame"]);
    EXPECT_NE(b["log"].dump().find("the game quit"), std::string::npos);
    EXPECT_NE(b["log"].dump().find("OnSureBtnClick"), std::string::npos);
}
