#pragma once
// The report of `skyswarm-sim play`: one row per level played, then the balance summary (stars per
// layout, power at the end zone against the layout's minPower and maxPower, failure causes, coins
// and bricks over time), as a table, JSON or CSV. The same rows give the same bytes in each format.
// The bench section (speed and memory) is not deterministic and is only written when asked for.
#include <map>
#include <string>
#include <vector>

#include "app/sim/PlayRun.h"
#include "engine/content/Content.h"

namespace sim {

enum class ReportFormat { Table, Json, Csv };
bool parseReportFormat(const std::string& text, ReportFormat& out);

struct LayoutSummary {
    std::string layout;
    int plays = 0, wins = 0, skips = 0, fails = 0;
    int stars[4] = {0, 0, 0, 0};  // wins by stars
    int reachedEnd = 0;
    double powerSum = 0;
    int belowMin = 0, aboveMax = 0;  // of the plays that reached the end zone
    double minPower = 0, maxPower = 0;
};

struct BalanceSummary {
    int played = 0, wins = 0, skips = 0, fails = 0, stuck = 0, revives = 0;
    std::vector<LayoutSummary> layouts;  // in the order first played
    std::map<std::string, int> causes;   // failures by cause
    struct Totals {
        int after = 0, coins = 0, bricks = 0;
        int spent = 0;       // coins the armory's levels cost
        std::string levels;  // the unlocked items' levels
        int skins = 0;       // skins held
        int skinSpent = 0;   // coins the shop took for skins
    };
    std::vector<Totals> totals;  // after every tenth level played, and after the last
};

BalanceSummary summarize(const std::vector<LevelRow>& rows);

eng::Json rowJson(const LevelRow& row);
std::string reportTable(const PlayResult& result, bool bench);
std::string reportJson(const PlayResult& result, bool bench);
std::string reportCsv(const PlayResult& result);
std::string benchText(const PlayMeasure& measure);

}  // namespace sim
