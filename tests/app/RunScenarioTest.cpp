// The documented first-run scenario: tap to start, steer, gain missiles and levels, drop the swarm
// and let it fall in rings, as a player would, through the headless runner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(RunScenario, TheFirstRunScenarioStartsSteersAndDropsTheSwarm) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("first-run.json", dir);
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

// Every recorded event is one JSON line, in frame order, and a second run writes the same bytes.
TEST(RunScenario, TheTraceHoldsEveryRecordedEventAsAJsonLine) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios/first-run.json";
    TempDir dir;
    std::string traces[2];
    for (std::string& trace : traces) {
        const auto r = testing_support::runSim(
            "scenario " + file.string() + " --data-dir " + (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string(),
            dir);
        ASSERT_EQ(r.status, 0) << r.err;
        trace = eng::files::readText(dir / "trace.jsonl").value_or("");
        std::filesystem::remove_all(dir / "data");
    }
    EXPECT_EQ(traces[0], traces[1]);
    std::istringstream lines(traces[0]);
    std::string line;
    int64_t lastFrame = 0;
    std::vector<std::string> cameras;
    int clickFrame = -1;
    while (std::getline(lines, line)) {
        const auto e = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(e.contains("frame") && e.contains("kind") && e.contains("object") && e.contains("args")) << line;
        EXPECT_GE(e["frame"].get<int64_t>(), lastFrame) << line;
        lastFrame = e["frame"];
        if (e["kind"] == "camera.live") cameras.push_back(e["object"]);
        if (e["kind"] == "ui.click") clickFrame = e["frame"];
    }
    // The scene starts on frame 1 and the start button is clicked after half a second: 30 frames on.
    EXPECT_EQ(clickFrame, 31);
    EXPECT_EQ(cameras, (std::vector<std::string>{"cameras0", "cameras1", "cameras2", "cameras3"}));
}

// A scenario's own layout replaces the shipped one, and goes through the same content check.
TEST(RunScenario, AScenarioBringsItsOwnLayout) {
    const auto scenario = [](const char* layout) {
        return std::string(R"({"scene": 1, "content": {"run/levels/run01.json": )") + layout + R"(}, "steps": [{"wait": 0.1}]})";
    };
    TempDir dir;
    const auto own = testing_support::runScenario(
        scenario(R"({"minPower": 5, "maxPower": 777, "bgNo": 2, "BombDropNo": 1, "rings": [{}]})"), dir);
    ASSERT_EQ(own.status, 0) << own.err;
    const auto state = nlohmann::ordered_json::parse(own.out)["state"];
    EXPECT_EQ(state["gamemanager"]["WinPowerNo"], 777);
    EXPECT_EQ(state["ringmanager"]["layoutIndex"], 0);

    const auto broken = testing_support::runScenario(
        scenario(R"({"minPower": 5, "maxPower": 0, "bgNo": 2, "BombDropNo": 1, "rings": [{}]})"), dir);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("run/levels/run01.json"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("maxPower"), std::string::npos) << broken.err;
}
