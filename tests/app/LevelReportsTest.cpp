// A played level's statistics reach the SDK's analytics through TjManager, as whole JSON lines.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/SimRun.h"

namespace {

TEST(LevelReports, TwoPlayedLevelsAreEnteredAndEndedInTheAnalyticsLog) {
    testing_support::TempDir dir;
    const auto r = testing_support::runSim("play --levels 2 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> levels;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        const std::string method = j.value("method", "");
        if (method == "startLevel" || method == "finishLevel" || method == "failLevel")
            levels.push_back(method + " " + j["args"][0].get<std::string>());
        if (method == "TJCustomEvent" && j["args"][0] == "self_Start") {
            EXPECT_EQ(j["args"][1]["start"], "1") << line;
        }
    }
    // Each level is entered once, then ended under its own name: a win is reported by the result
    // and again by the coin meter's screen.
    ASSERT_GE(levels.size(), 4u);
    std::vector<std::string> entered;
    std::string current;
    for (const std::string& l : levels) {
        if (l.starts_with("startLevel ")) {
            current = l.substr(11);
            entered.push_back(current);
        } else {
            EXPECT_EQ(l.substr(l.find(' ') + 1), current) << l;
        }
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"1", "2"}));
    EXPECT_NE(levels[1].find(" 1"), std::string::npos);
}

}  // namespace
