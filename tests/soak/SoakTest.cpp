// The soak as CI runs it, and the planted faults it must catch: each fault is the runner linked
// with one faulty writer or store (tests/soak/faults/), played on a small fixture scenario.
#include <gtest/gtest.h>

#include <fstream>

#include "common/SimRun.h"
#include "common/TempDir.h"
#include "engine/store/Files.h"

using testing_support::TempDir;

namespace {

using SoakResult = testing_support::SimResult;

SoakResult runSoak(const std::string& args, const TempDir& dir) {
    return testing_support::runProgram(SKYSWARM_SOAK_BINARY, "--work-dir " + (dir / "work").string() + " " + args, dir);
}

std::string faultySim(const std::string& fault) { return std::string(SKYSWARM_TEST_HELPER_DIR) + "/skyswarm-sim-" + fault; }

// One scenario in a folder of its own, for --scenarios.
std::string fixture(const TempDir& dir, const std::string& steps) {
    std::filesystem::create_directories(dir / "fixture");
    std::ofstream(dir / "fixture/flow.json") << R"({"scene": 1, "steps": [)" << steps << "]}";
    return (dir / "fixture").string();
}

// Six saves in a row, so a kill at a write step often lands inside one.
const char* kSaves =
    R"({"wait": 0.2}, {"call": "ArmoryDataSaver.SaveRocketData"}, {"call": "ArmoryDataSaver.SavePlaneData"},
    {"call": "ArmoryDataSaver.SaveGunData"}, {"call": "ArmoryDataSaver.SaveCardData"},
    {"call": "ArmoryDataSaver.SaveSkinData"}, {"call": "ArmoryDataSaver.SaveIndicatorData"}, {"wait": 0.2})";

}  // namespace

TEST(Soak, EveryFlowSurvivesKillsAtFramesMomentsAndWrites) {
    TempDir dir;
    const SoakResult r = runSoak(
        "--seed 1 --sessions 4 --restarts 2 --autopilot-levels 1 --quiet --report " + (dir / "totals.json").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto totals = nlohmann::json::parse(eng::files::readText(dir / "totals.json").value_or("{}"));
    EXPECT_EQ(totals["sessions"], 4);
    EXPECT_EQ(totals["runs"], 12);
    EXPECT_EQ(totals["failedSessions"], 0);
    EXPECT_TRUE(totals["losses"].empty());
    EXPECT_GT(totals["valuesChecked"]["keys"].get<int>(), 0);
    EXPECT_GT(totals["valuesChecked"]["shown"].get<int>(), 0);
}

TEST(Soak, ThePlantedFaultsAreCaughtAndAReplayReproducesOne) {
    TempDir dir;
    const std::string saves = fixture(dir, kSaves);
    // Saves written in place: a kill inside one leaves it torn.
    const SoakResult torn = runSoak("--seed 2 --sessions 2 --restarts 8 --kills write --scenarios " + saves +
                                        " --autopilot-levels 0 --sim " + faultySim("torn-save"),
                                    dir);
    EXPECT_EQ(torn.status, 1) << torn.err;
    EXPECT_NE(torn.err.find("save torn: "), std::string::npos) << torn.err;
    EXPECT_NE(torn.err.find("FAILED seed 2, session "), std::string::npos) << torn.err;

    const size_t kept = torn.err.find("--replay ");
    ASSERT_NE(kept, std::string::npos) << torn.err;
    const std::string folder = torn.err.substr(kept + 9, torn.err.find('\n', kept) - kept - 9);
    const SoakResult again = runSoak("--replay " + folder + " --sim " + faultySim("torn-save"), dir);
    EXPECT_EQ(again.status, 1) << again.err;
    EXPECT_NE(again.err.find("save torn: "), std::string::npos) << again.err;
    // The sound runner passes the same kills.
    EXPECT_EQ(runSoak("--replay " + folder, dir).status, 0);

    // A credit shown before the store has it: coins lost when the kill comes in between.
    const std::string credit = fixture(dir, R"({"wait": 0.2}, {"call": "IngameUI.AddCash", "arg": 500}, {"wait": 3})");
    const SoakResult lost = runSoak("--seed 1 --sessions 1 --restarts 3 --kills frame --scenarios " + credit +
                                        " --autopilot-levels 0 --sim " + faultySim("shown-before-stored"),
                                    dir);
    EXPECT_EQ(lost.status, 1) << lost.err;
    EXPECT_NE(lost.err.find("coins lost: cashPref"), std::string::npos) << lost.err;

    // A once-only grant whose delivered mark is never found: delivered again at the next start.
    const std::string grant = fixture(dir, R"({"wait": 0.2}, {"call": "EconomyManager.RewardBrick"}, {"wait": 1})");
    const SoakResult twice = runSoak("--seed 1 --sessions 1 --restarts 2 --kills frame --scenarios " + grant +
                                         " --autopilot-levels 0 --sim " + faultySim("delivered-set-unread"),
                                     dir);
    EXPECT_EQ(twice.status, 1) << twice.err;
    EXPECT_NE(twice.err.find("delivered twice: starting bricks"), std::string::npos) << twice.err;

    // A level's result committed write by write: a kill in between stores the level without its
    // reward or the reward without its level; the sound runner passes the same sessions.
    const std::string result = fixture(dir, R"({"wait": 0.5}, {"call": "EconomyManager.SetReward", "arg": 100000},
        {"call": "IngameUI.Win", "arg": 0}, {"wait": 0.3}, {"click": "NextLevel"},
        {"until": "IngameUI.isEnd == false", "timeout": 20})");
    const std::string resultArgs = "--seed 1 --sessions 2 --restarts 6 --kills write --autopilot-levels 0 --scenarios " + result;
    const SoakResult split = runSoak(resultArgs + " --sim " + faultySim("split-result"), dir);
    EXPECT_EQ(split.status, 1) << split.err;
    EXPECT_TRUE(split.err.find("reward lost: ") != std::string::npos ||
                split.err.find("paid without its level: ") != std::string::npos)
        << split.err;
    EXPECT_EQ(runSoak(resultArgs, dir).status, 0);
}
