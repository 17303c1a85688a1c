// `skyswarm-sim play` as a user runs it: a short play repeats byte for byte with one seed, and its
// three report formats parse and carry the same rows. This is also CI's smoke test of the whole
// level flow under the autopilot, so it stays short.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/BalanceReport.h"
#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

testing_support::SimResult play(const TempDir& dir, const std::string& extra) {
    std::filesystem::remove_all(dir / "data");
    return testing_support::runSim("play --levels 2 --seed 7 --data-dir " + (dir / "data").string() + " " + extra, dir);
}

std::vector<std::string> split(const std::string& text, const std::regex& separator) {
    std::vector<std::string> out;
    for (std::sregex_token_iterator it(text.begin(), text.end(), separator, -1), end; it != end; ++it)
        if (!it->str().empty()) out.push_back(*it);
    return out;
}

std::vector<std::string> lines(const std::string& text) { return split(text, std::regex("\n")); }

}  // namespace

TEST(PlayCommand, TheSameSeedPrintsTheSameBytesAndEveryFormatCarriesTheSameRows) {
    TempDir dir;
    const auto table = play(dir, "");
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(play(dir, "").out, table.out);
    EXPECT_TRUE(table.err.empty()) << table.err;  // not a terminal: no progress, and the game's log is off

    const auto json = play(dir, "--report json");
    const auto csv = play(dir, "--report csv");
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto report = nlohmann::ordered_json::parse(json.out);
    const auto csvLines = lines(csv.out);
    const auto tableLines = lines(table.out);
    ASSERT_EQ(report["levels"].size(), 2u);
    ASSERT_EQ(csvLines.size(), 3u);
    ASSERT_GE(tableLines.size(), 3u);
    EXPECT_EQ(split(csvLines[0], std::regex(",")), split(tableLines[0], std::regex(" +")));

    const auto headings = split(csvLines[0], std::regex(","));
    for (size_t i = 0; i < 2; ++i) {
        const auto fields = split(csvLines[i + 1], std::regex(","));
        // Table cells are two spaces apart; an empty cause leaves no cell.
        EXPECT_EQ(fields, split(tableLines[i + 1], std::regex("  +"))) << i;
        const auto& row = report["levels"][i];
        for (size_t f = 0; f < fields.size() && f < headings.size(); ++f) {
            const auto& value = row[headings[f]];
            if (value.is_boolean()) EXPECT_EQ(fields[f], value.get<bool>() ? "yes" : "no") << headings[f];
            else if (value.is_null()) EXPECT_EQ(fields[f], "-") << headings[f];
            else if (value.is_string()) EXPECT_EQ(fields[f], value.get<std::string>()) << headings[f];
            else EXPECT_DOUBLE_EQ(std::stod(fields[f]), value.get<double>()) << headings[f];
        }
    }
    // The first level is the first layout, played from the game's own first scene.
    EXPECT_EQ(report["levels"][0]["level"], 1);
    EXPECT_EQ(report["levels"][0]["scene"], 1);
    EXPECT_EQ(report["levels"][0]["layout"], "run01");
    EXPECT_EQ(report["summary"]["played"], 2);
}

TEST(PlayCommand, TheSummaryCountsResultsStarsPowerAgainstTheLimitsCausesAndTotals) {
    auto row = [](const char* layout, const char* result, int stars, int power, const char* cause, int coinsTotal) {
        sim::LevelRow r;
        r.layout = layout;
        r.scene = std::string(layout).rfind("boss", 0) == 0 ? 2 : 1;
        r.result = result;
        r.stars = stars;
        r.reachedEnd = power >= 0;
        r.power = power;
        r.minPower = r.scene == 1 ? 210 : 0;
        r.maxPower = r.scene == 1 ? 1050 : 0;
        r.cause = cause;
        r.coinsTotal = coinsTotal;
        return r;
    };
    std::vector<sim::LevelRow> rows = {row("run01", "win", 3, 1200, "", 100), row("run01", "fail", 0, -1, "plane destroyed", 100),
                                       row("run02", "skip", 0, 100, "too little power", 100),
                                       row("boss 1", "win", 1, -1, "", 400)};
    rows[2].revived = true;
    const sim::BalanceSummary s = sim::summarize(rows);
    EXPECT_EQ(s.played, 4);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.skips, 1);
    EXPECT_EQ(s.fails, 1);
    EXPECT_EQ(s.revives, 1);
    ASSERT_EQ(s.layouts.size(), 3u);
    EXPECT_EQ(s.layouts[0].layout, "run01");
    EXPECT_EQ(s.layouts[0].plays, 2);
    EXPECT_EQ(s.layouts[0].stars[3], 1);
    EXPECT_EQ(s.layouts[0].reachedEnd, 1);
    EXPECT_EQ(s.layouts[0].aboveMax, 1);  // 1200 over 1050
    EXPECT_EQ(s.layouts[1].belowMin, 1);  // 100 under 210
    EXPECT_EQ(s.layouts[2].stars[1], 1);
    EXPECT_EQ(s.causes.at("plane destroyed"), 1);
    EXPECT_EQ(s.causes.at("too little power"), 1);
    ASSERT_EQ(s.totals.size(), 1u);  // fewer than ten levels: only after the last
    EXPECT_EQ(s.totals[0].after, 4);
    EXPECT_EQ(s.totals[0].coins, 400);
    // A boss stage has no power limits, and a level that never reached the end zone no power.
    EXPECT_TRUE(sim::rowJson(rows[3])["minPower"].is_null());
    EXPECT_TRUE(sim::rowJson(rows[1])["power"].is_null());
}
