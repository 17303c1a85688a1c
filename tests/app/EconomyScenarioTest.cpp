// The documented economy scenarios through the headless runner: a level's reward credited
// multiplied after a video that plays, or plainly after one that fails, with the store and the
// mirrors agreeing after the next scene, and after the runner is killed and started again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <vector>

#include "common/SimRun.h"
#include "engine/store/Prefs.h"

using testing_support::TempDir;

namespace {

std::filesystem::path scenarioFile(const std::string& name) {
    return eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
}

testing_support::SimResult replay(const std::string& name, const std::filesystem::path& data, const TempDir& dir) {
    return testing_support::runSim("scenario " + scenarioFile(name).string() + " --data-dir " + data.string(), dir);
}

std::vector<nlohmann::ordered_json> analyticsLines(const std::filesystem::path& data) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

TEST(EconomyScenario, AVideoThatPlaysMultipliesTheRewardAndTheNextLevelAgrees) {
    TempDir dir;
    const auto r = replay("economy-multiplied.json", dir / "data", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(out["prefs"]["cashPref"], 1250);
    EXPECT_EQ(out["prefs"]["brickNoPref"], 410);
    EXPECT_EQ(out["state"]["IngameUI"]["cashPref"], 1250);
    EXPECT_EQ(out["state"]["EconomyManager"]["brickNoPref"], 410);
    // Each gain reported once: the coin claim stored the level's result with its 80 bricks paid
    // plainly, and the brick claim raised them to 400.
    std::vector<std::pair<std::string, int>> gains;
    for (const auto& line : analyticsLines(dir / "data"))
        if (line.value("event", "") == "MoneyTransaction") gains.emplace_back(line["params"]["source"], line["params"]["amount"]);
    EXPECT_EQ(gains, (std::vector<std::pair<std::string, int>>{
                         {"levelEnd rewards", 80}, {"DynamicRewardedBar", 1200}, {"DynamicBrickRewardedBar", 320}}));
}

TEST(EconomyScenario, AVideoThatFailsPaysNothingAndTheWinPanelPaysThePlainReward) {
    TempDir dir;
    const auto r = replay("economy-video-failure.json", dir / "data", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(out["prefs"]["cashPref"], 450);
    EXPECT_EQ(out["prefs"]["brickNoPref"], 90);
    EXPECT_EQ(out["state"]["admanager"]["completed"], 0);
}

// The runner is killed once the rewards are credited; started again on the same data folder it
// finds them in the store and in the mirrors.
TEST(EconomyScenario, CreditsSurviveAKilledRunner) {
    TempDir dir;
    const auto data = dir / "data";
    auto scenario = nlohmann::ordered_json::parse(eng::files::readText(scenarioFile("economy-multiplied.json")).value());
    auto& steps = scenario["steps"];
    // Stop right after the brick claim, then keep running until killed.
    while (!steps.empty() && steps.back().value("click", "") != "RVExtraBricks") steps.erase(steps.size() - 1);
    ASSERT_FALSE(steps.empty());
    steps.push_back({{"until", "scene == 99"}, {"timeout", 86400}});
    const auto file = dir / "credit-then-hang.json";
    std::ofstream(file) << scenario.dump();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execl(SKYSWARM_SIM_BINARY, "skyswarm-sim", "scenario", file.c_str(), "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    bool credited = false;
    for (int i = 0; i < 3000 && !credited; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!eng::files::exists(data / "prefs.db")) continue;
        try {
            eng::Prefs store(data / "prefs.db");
            credited = store.getInt("brickNoPref", 0) == 410 && store.getInt("cashPref", 0) == 1250;
        } catch (const std::exception&) {
            // The runner is still creating the store; look again.
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(credited);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the runner ended before it was killed";

    const auto r = replay("economy-restart.json", data, dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
