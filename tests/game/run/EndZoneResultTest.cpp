#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/present/LogCapture.h"
#include "game/run/explosionParent.h"
#include "tests/game/run/EndZoneWorld.h"

using endzone_test::EndZoneWorld;
using endzone_test::Swarm;

// Arriving without a star: no launch; once the swarm has lined up (1 s) the wide camera shows, and
// after 0.3 s every missile explodes 0.1 s apart; then the run fails once.
TEST(EndZoneResult, ArrivingWithoutAStarExplodesEveryMissileThenFails) {
    EndZoneWorld w;
    eng::LogCapture::install().clear();
    w.drop({.missiles = 5, .level = 10, .gainedPower = 5});
    ASSERT_EQ(w.UI->starVal, 0);
    ASSERT_TRUE(w.until([&] { return w.eP->reached(); }, 10));
    const double arrived = w.engine.time().time;
    explosionParent& fx = *w.eP->exP;
    std::vector<double> blasts;
    int seen = 0;
    ASSERT_TRUE(w.until(
        [&] {
            if (fx.played() > seen) {
                seen = fx.played();
                blasts.push_back(w.engine.time().time - arrived);
            }
            return w.UI->shownPanel() == "failPanel";
        },
        5));
    ASSERT_EQ(blasts.size(), 5u);
    EXPECT_NEAR(blasts[0], 1.3, 0.02);
    for (size_t i = 1; i < blasts.size(); ++i) EXPECT_NEAR(blasts[i] - blasts[i - 1], 0.1, 0.02) << i;
    // Fail(1, false) 0.1 s after the last blast.
    EXPECT_NEAR(w.engine.time().time - arrived, 1.3 + 0.4 + 0.1 + 1, 0.03);
    EXPECT_TRUE(w.eP->storedpRocket.empty());
    const auto lines = eng::LogCapture::installed()->lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("FailMethod") != std::string::npos; }),
        1);
}

// The win check after a landing, by what was hit: the delay until the win panel shows. Standing
// buildings and broken ones that are not the boss win through half a second of slow motion.
TEST(EndZoneResult, TheLandingThatEndsTheRunWinsAfterItsDelay) {
    struct Case {
        const char* name;
        bool boss;
        bool broken;
        double seconds;
    };
    for (const Case c : {Case{"boss standing", true, false, 3}, Case{"building standing", false, false, 0.5 + 1.5},
                         Case{"building broken", false, true, 0.5 + 2}, Case{"boss broken", true, true, 5.5}}) {
        EndZoneWorld w;
        w.arrive({});
        partsDestroyer& target = c.boss ? *w.eP->endBuildings.back() : w.building(0);
        const int cash = w.UI->cashPref;
        const double at = w.engine.time().time;
        if (c.broken) target.DestroyParts(target.transform().position(), true, true);
        else target.CheckWin(true);
        // The jackpot is owed until the level's result is stored.
        nlohmann::ordered_json ui;
        w.UI->writeState(ui);
        EXPECT_EQ(ui["jackpotOwed"], c.boss && c.broken ? 2000 : 0) << c.name;
        EXPECT_EQ(w.UI->cashPref, cash) << c.name;
        EXPECT_EQ(w.prefs.getInt("cashPref", 0), w.UI->cashPref) << c.name;
        ASSERT_TRUE(w.until([&] { return w.UI->shownPanel() == "winPanel"; }, 8)) << c.name;
        EXPECT_NEAR(w.engine.time().time - at, c.seconds, 0.02) << c.name;
    }
}
