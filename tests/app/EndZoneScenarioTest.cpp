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

TEST(EndZoneScenario, ThePowerIsSpentBuildingByBuildingAndTheRunIsWon) {
    TempDir dir;
    const auto out = play("end-zone-win.json", dir);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out["state"]["IngameUI"]["panel"], "winPanel");
    EXPECT_EQ(out["state"]["newrocketContrlr"]["powerLevel"], 0);
    EXPECT_EQ(out["prefs"]["HighscoreBoardNoPref"], 1);
}

TEST(EndZoneScenario, ArrivingWithoutAStarFails) {
    TempDir dir;
    const auto out = play("end-zone-fail.json", dir);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out["state"]["IngameUI"]["panel"], "failPanel");
    // The key must be absent, not merely zero: a failed run may not write it at all.
    EXPECT_FALSE(out["prefs"].contains("HighscoreBoardNoPref"));
}

TEST(EndZoneScenario, BreakingTheBossCreditsTheJackpotAtOnce) {
    TempDir dir;
    const auto out = play("end-zone-jackpot.json", dir);
    ASSERT_FALSE(out.empty());
    // The scenario starts on an empty data folder, so 2000 is the whole balance, not a difference.
    EXPECT_EQ(out["prefs"]["cashPref"], 2000);
    EXPECT_EQ(out["prefs"]["jackpotBossNopref"], 1);
}
