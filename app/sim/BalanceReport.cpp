/*
 * Turns the rows of a play run into text. The table and the CSV both take their cells from
 * kColumns, while JSON has its own fields in rowJson(). summarize() folds the rows into one
 * BalanceSummary, which summaryText() and summaryJson() then write for the table and the JSON; the
 * CSV holds rows alone. Bench figures come from the run's measure, not from the rows.
 */
#include "app/sim/BalanceReport.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

// With 25 rows, totals are noted after levels 10, 20 and 25.
constexpr int kTotalsEvery = 10;

// Up to ten significant digits without trailing zeros, so 120.0 reads "120" and 0.5 reads "0.5".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& s) {
    // A quote inside the field is doubled: a"b becomes "a""b". Fields without special characters
    // stay as they are.
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Text longer than the width is kept whole, which pushes the rest of the line to the right rather
// than losing data.
std::string pad(const std::string& s, size_t width, bool right) {
    if (s.size() >= width) return s;
    const std::string fill(width - s.size(), ' ');
    return right ? fill + s : s + fill;
}

// One column of the level table: its heading, width, side and text of a row.
struct Column {
    const char* heading;
    size_t width;
    bool right;
    // A plain function pointer, so the lambdas in kColumns cannot capture anything; a column has
    // to work from the row alone.
    std::string (*text)(const LevelRow&);
};

// Power and missiles mean something only at the end zone. The dash keeps a level that ended
// earlier apart from one that arrived with 0.
std::string endZoneNumber(const LevelRow& r, int value) { return r.reachedEnd ? std::to_string(value) : "-"; }
// Scene 2 rows show no power limits; rowJson() makes the same choice with null.
std::string limit(const LevelRow& r, double value) { return r.scene == 2 ? "-" : number(value); }

// The order here is the order of columns in both the table and the CSV, so a change affects both.
// The JSON rows need their own change in rowJson().
const Column kColumns[] = {
    {"level", 5, true, [](const LevelRow& r) { return std::to_string(r.level); }},
    {"scene", 5, true, [](const LevelRow& r) { return std::to_string(r.scene); }},
    {"layout", 8, false, [](const LevelRow& r) { return r.layout; }},
    {"result", 6, false, [](const LevelRow& r) { return r.result; }},
    {"stars", 5, true, [](const LevelRow& r) { return std::to_string(r.stars); }},
    {"revived", 7, false, [](const LevelRow& r) { return std::string(r.revived ? "yes" : "no"); }},
    {"power", 6, true, [](const LevelRow& r) { return endZoneNumber(r, r.power); }},
    {"minPower", 8, true, [](const LevelRow& r) { return limit(r, r.minPower); }},
    {"maxPower", 8, true, [](const LevelRow& r) { return limit(r, r.maxPower); }},
    {"missiles", 8, true, [](const LevelRow& r) { return endZoneNumber(r, r.missiles); }},
    {"coins", 6, true, [](const LevelRow& r) { return std::to_string(r.coins); }},
    {"bricks", 6, true, [](const LevelRow& r) { return std::to_string(r.bricks); }},
    {"cause", 16, false, [](const LevelRow& r) { return r.cause.empty() ? std::string("-") : r.cause; }},
    {"frames", 7, true, [](const LevelRow& r) { return std::to_string(r.frames); }},
};

// Cells are matched to kColumns by position, so there must be no more cells than columns and they
// must come in the same order.
std::string tableLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += "  ";
        line += pad(cells[i], kColumns[i].width, kColumns[i].right);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

eng::Json summaryJson(const BalanceSummary& s) {
    eng::Json layouts = eng::Json::array();
    // A layout whose end zone was never reached gets a mean power of 0 here, which also avoids a
    // division by zero. Readers should check reachedEnd to tell this from a real mean; the text
    // summary prints a dash instead.
    for (const LayoutSummary& l : s.layouts)
        layouts.push_back({{"layout", l.layout},
                           {"plays", l.plays},
                           {"wins", l.wins},
                           {"skips", l.skips},
                           {"fails", l.fails},
                           {"stars", {l.stars[0], l.stars[1], l.stars[2], l.stars[3]}},
                           {"reachedEnd", l.reachedEnd},
                           {"meanPower", l.reachedEnd ? l.powerSum / l.reachedEnd : 0.0},
                           {"minPower", l.minPower},
                           {"maxPower", l.maxPower},
                           {"belowMin", l.belowMin},
                           {"aboveMax", l.aboveMax}});
    // Made an object at once, so a run without failures writes {} and not null.
    eng::Json causes = eng::Json::object();
    for (const auto& [cause, n] : s.causes) causes[cause] = n;
    eng::Json totals = eng::Json::array();
    for (const auto& t : s.totals)
        totals.push_back({{"after", t.after},
                          {"coins", t.coins},
                          {"bricks", t.bricks},
                          {"spent", t.spent},
                          {"levels", t.levels},
                          {"skins", t.skins},
                          {"skinSpent", t.skinSpent}});
    return {{"played", s.played},   {"wins", s.wins},     {"skips", s.skips}, {"fails", s.fails}, {"stuck", s.stuck},
            {"revives", s.revives}, {"layouts", layouts}, {"causes", causes}, {"totals", totals}};
}

std::string summaryText(const BalanceSummary& s) {
    std::string out = "\nsummary: " + std::to_string(s.played) + " levels played, " + std::to_string(s.wins) + " won, " +
                      std::to_string(s.skips) + " skipped, " + std::to_string(s.fails) + " failed" +
                      (s.stuck ? ", " + std::to_string(s.stuck) + " stuck" : std::string()) + "; " + std::to_string(s.revives) +
                      " revived\n\n";
    // The widths of this heading are repeated by hand in the format string below, so the two must
    // be changed together.
    out += "layout    plays  wins  skips  fails  0*  1*  2*  3*  ended  mean power  minPower  maxPower  below  above\n";
    for (const LayoutSummary& l : s.layouts) {
        char line[256];
        // The strings made by fixed() and number() live until the end of this whole statement, so
        // their c_str() pointers hold during the call. A maxPower of 0 is read as a layout without
        // limits and prints dashes. Text past the buffer's size is cut off, not overrun.
        std::snprintf(line, sizeof line, "%-8s  %5d  %4d  %5d  %5d  %2d  %2d  %2d  %2d  %5d  %10s  %8s  %8s  %5d  %5d\n",
                      l.layout.c_str(), l.plays, l.wins, l.skips, l.fails, l.stars[0], l.stars[1], l.stars[2], l.stars[3],
                      l.reachedEnd, l.reachedEnd ? fixed(l.powerSum / l.reachedEnd, 1).c_str() : "-",
                      l.maxPower > 0 ? number(l.minPower).c_str() : "-", l.maxPower > 0 ? number(l.maxPower).c_str() : "-",
                      l.belowMin, l.aboveMax);
        out += line;
    }
    out += "\nfailures by cause:";
    if (s.causes.empty()) out += " none";
    out += "\n";
    // The map is sorted by cause, so the lines come in name order and not by how often a cause
    // occurred.
    for (const auto& [cause, n] : s.causes) out += "  " + pad(cause, 18, false) + std::to_string(n) + "\n";
    out += "\ncoins and bricks held, coins spent in the armory and item levels, after level played:\n";
    for (const auto& t : s.totals) {
        char line[160];
        std::snprintf(line, sizeof line, "  %5d  coins %8d  bricks %6d  spent %7d  %s\n", t.after, t.coins, t.bricks, t.spent,
                      t.levels.c_str());
        out += line;
    }
    out += "\nskins held and coins spent on skins, after level played:\n";
    // Goes over the same totals a second time, so both blocks have lines for the same levels.
    for (const auto& t : s.totals) {
        char line[96];
        std::snprintf(line, sizeof line, "  %5d  skins %3d  spent %8d\n", t.after, t.skins, t.skinSpent);
        out += line;
    }
    return out;
}

}  // namespace

// On an unknown name out is left untouched, so the caller's earlier value stays.
bool parseReportFormat(const std::string& text, ReportFormat& out) {
    if (text == "table") out = ReportFormat::Table;
    else if (text == "json") out = ReportFormat::Json;
    else if (text == "csv") out = ReportFormat::Csv;
    else return false;
    return true;
}

BalanceSummary summarize(const std::vector<LevelRow>& rows) {
    BalanceSummary s;
    for (const LevelRow& r : rows) {
        ++s.played;
        // A linear search over a vector keeps the layouts in the order first played, which a map
        // would not.
        auto it = std::find_if(s.layouts.begin(), s.layouts.end(), [&](const LayoutSummary& l) { return l.layout == r.layout; });
        if (it == s.layouts.end()) {
            // The limits shown for a layout come from its first row. The counts below and above
            // are still judged by each row's own limits.
            s.layouts.push_back({.layout = r.layout, .minPower = r.minPower, .maxPower = r.maxPower});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = s.layouts.end() - 1;
        }
        LayoutSummary& l = *it;
        ++l.plays;
        if (r.result == "win") {
            ++s.wins;
            ++l.wins;
            // The clamp keeps the index inside the four counters: 5 stars count as 3 and -1 as 0.
            ++l.stars[std::clamp(r.stars, 0, 3)];
        } else if (r.result == "skip") {
            ++s.skips;
            ++l.skips;
        } else if (r.result == "stuck") {
            // A stuck level has its own total for the run but counts as a failure in its layout.
            // With 2 failed and 1 stuck, the layouts' fails add up to 3 while the run's fails stay
            // at 2.
            ++s.stuck;
            ++l.fails;
        } else {
            ++s.fails;
            ++l.fails;
        }
        // Skipped and stuck levels also count here when they carry a cause, so these numbers can
        // add up to more than the fails.
        if (r.result != "win" && !r.cause.empty()) ++s.causes[r.cause];
        if (r.revived) ++s.revives;
        // Only plays that reached the end zone enter the power figures, so reachedEnd is the
        // divisor for powerSum. The limits themselves are allowed: with 100 and 200, a power of 99
        // is below, 201 is above, and 100 and 200 are neither.
        if (r.reachedEnd) {
            ++l.reachedEnd;
            l.powerSum += r.power;
            if (r.power < r.minPower) ++l.belowMin;
            if (r.power > r.maxPower) ++l.aboveMax;
        }
        // One condition covers both cases, so a run of exactly 20 levels gets a single entry for
        // level 20. The values are copied from this row as they stand, not added up over the rows.
        if (s.played % kTotalsEvery == 0 || s.played == static_cast<int>(rows.size()))
            s.totals.push_back({s.played, r.coinsTotal, r.bricksTotal, r.coinsSpent, r.itemLevels, r.skinsOwned, r.skinCoins});
    }
    return s;
}

eng::Json rowJson(const LevelRow& r) {
    eng::Json j = {{"level", r.level},   {"scene", r.scene}, {"layout", r.layout},
                   {"result", r.result}, {"stars", r.stars}, {"revived", r.revived}};
    j["reachedEnd"] = r.reachedEnd;
    // Null takes the place of the table's dash, so a program reading the report can tell "not
    // known" from 0.
    j["power"] = r.reachedEnd ? eng::Json(r.power) : eng::Json(nullptr);
    j["minPower"] = r.scene == 2 ? eng::Json(nullptr) : eng::Json(r.minPower);
    j["maxPower"] = r.scene == 2 ? eng::Json(nullptr) : eng::Json(r.maxPower);
    j["missiles"] = r.reachedEnd ? eng::Json(r.missiles) : eng::Json(nullptr);
    j["coins"] = r.coins;
    j["bricks"] = r.bricks;
    j["coinsTotal"] = r.coinsTotal;
    j["bricksTotal"] = r.bricksTotal;
    j["skinsOwned"] = r.skinsOwned;
    j["skinCoins"] = r.skinCoins;
    j["cause"] = r.cause.empty() ? eng::Json(nullptr) : eng::Json(r.cause);
    j["frames"] = r.frames;
    return j;
}

std::string benchText(const PlayMeasure& m) {
    // A wall time of 0 gives a speed of 0 instead of a division by zero. As an example, 600 s of
    // game time in 2 s is 300 times real time.
    const double speed = m.wallSeconds > 0 ? m.gameSeconds / m.wallSeconds : 0;
    std::string out = "\nbench: " + std::to_string(m.frames) + " frames, " + fixed(m.gameSeconds, 1) + " s of game time in " +
                      fixed(m.wallSeconds, 2) + " s: " + fixed(speed, 0) + " times real time, " +
                      fixed(m.wallSeconds > 0 ? static_cast<double>(m.frames) / m.wallSeconds : 0, 0) + " frames a second\n";
    out += "bench: peak memory " + std::to_string(m.peakKb) + " kB";
    // Growth needs two samples, and n samples span n - 1 levels. Samples of 50000, 50400 and 50800
    // kB give 800 / 2 = 400.0 kB a level; the figure is negative when memory shrank.
    if (m.rssKb.size() >= 2) {
        // From the first level on: the first scene's loads and the first allocations are not growth.
        const long first = m.rssKb.front(), last = m.rssKb.back();
        const double perLevel = static_cast<double>(last - first) / static_cast<double>(m.rssKb.size() - 1);
        out += "; resident after the first level " + std::to_string(first) + " kB, after the last " + std::to_string(last) +
               " kB (" + fixed(perLevel, 1) + " kB a level)";
    }
    return out + "\n";
}

std::string reportTable(const PlayResult& result, bool bench) {
    std::vector<std::string> heading;
    // The headings go through tableLine() like any row, so they get the same widths and sides as
    // the cells under them.
    for (const Column& c : kColumns) heading.push_back(c.heading);
    std::string out = tableLine(heading);
    for (const LevelRow& r : result.rows) {
        std::vector<std::string> cells;
        for (const Column& c : kColumns) cells.push_back(c.text(r));
        out += tableLine(cells);
    }
    out += summaryText(summarize(result.rows));
    if (bench) out += benchText(result.measure);
    return out;
}

std::string reportJson(const PlayResult& result, bool bench) {
    eng::Json levels = eng::Json::array();
    for (const LevelRow& r : result.rows) levels.push_back(rowJson(r));
    // The levels array is there even when no rows were played, as it starts out as an empty array.
    eng::Json report = {{"levels", levels}, {"summary", summaryJson(summarize(result.rows))}};
    if (bench) {
        const PlayMeasure& m = result.measure;
        report["bench"] = {{"frames", m.frames},
                           {"gameSeconds", m.gameSeconds},
                           {"wallSeconds", m.wallSeconds},
                           {"peakKb", m.peakKb},
                           {"rssKb", m.rssKb}};
    }
    return report.dump(2) + "\n";
}

std::string reportCsv(const PlayResult& result) {
    std::string out;
    for (const Column& c : kColumns) out += std::string(out.empty() ? "" : ",") + c.heading;
    out += "\n";
    for (const LevelRow& r : result.rows) {
        std::string line;
        for (const Column& c : kColumns) {
            // An empty line stands for "first cell", which works because the first column, the
            // level number, is never empty. A first column that could be empty would lose its
            // comma.
            if (!line.empty()) line += ',';
            line += csvField(c.text(r));
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace sim
