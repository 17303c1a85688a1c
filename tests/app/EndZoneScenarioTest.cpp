// The end-zone scenarios, as a player would play them: tap, steer through the fall gates with drags,
// and the end zone decides by the star check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {
// Replays a shipped scenario on this test's own data folder and returns the parsed report. EXPECT
// does not stop the test, so a failed run gives an empty object instead of parsing output that may
// not be JSON; callers must check for empty before they index into it.
nlohmann::ordered_json play(const char* name, TempDir& dir) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    const auto r = testing_support::runSim("scenario " + file.string() + " --data-dir " + (dir / "data").string(), dir);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return r.status == 0 ? nlohmann::ordered_json::parse(r.out) : nlohmann::ordered_json::object();
}
}  // namespace

// Each scenario's result panel and what it stored; a null value: the key is not stored at all.
TEST(EndZoneScenario, WinFailAndJackpotEndAsTheirScenariosSay) {
    struct Case {
        const char* file;
        const char* panel;  // null: not checked
        int powerLeft;      // the swarm's power at the end; -1: not checked
        nlohmann::ordered_json prefs;
    };
    const Case cases[] = {
        // The power is spent building by building and the run is won.
        {"end-zone-win.json", "winPanel", 0, {{"HighscoreBoardNoPref", 1}}},
        // Arriving without a star fails, and no building counts.
        {"end-zone-fail.json", "failPanel", -1, {{"HighscoreBoardNoPref", nullptr}}},
        // Breaking the boss owes the jackpot; the continue stores it with the level's 100 and its advance.
        {"end-zone-jackpot.json", nullptr, -1, {{"cashPref", 2100}, {"levelNoPref", 1}, {"jackpotBossNopref", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const auto out = play(c.file, dir);
        ASSERT_FALSE(out.empty());
        if (c.panel) EXPECT_EQ(out["state"]["IngameUI"]["panel"], c.panel);
        if (c.powerLeft >= 0) EXPECT_EQ(out["state"]["newrocketContrlr"]["powerLevel"], c.powerLeft);
        for (const auto& [key, value] : c.prefs.items()) {
            if (value.is_null()) EXPECT_FALSE(out["prefs"].contains(key)) << key;
            else EXPECT_EQ(out["prefs"][key], value) << key;
        }
    }
}
