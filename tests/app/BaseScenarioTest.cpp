// The documented home-base scenarios through the headless runner: the base as stored, browsing, an
// attack wave on a built base with a torn attack file, and the forced landing from a level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

TEST(BaseScenario, TheDocumentedBaseScenariosPass) {
    for (const char* name :
         {"base-stored.json", "base-browse.json", "base-wave.json", "base-build.json", "window-base-throw.json"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto r = testing_support::runDocumentedScenario(name, dir);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
}

// The stored files come back as they were read: the opponents and the segments, byte for byte.
TEST(BaseScenario, TheStoredBaseKeepsItsSaveFiles) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("base-stored.json", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto out = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(out["scene"], 3);
    EXPECT_FALSE(eng::files::exists(dir / "data" / "PlayerData.json.broken"));
    EXPECT_EQ(eng::files::readText(dir / "data" / "AttackData.json").value_or(""),
              R"({"addEnemyShield":true,"CurrentsegmentNo":3})");
}

// A level won past the unlock with the base in danger lands in the base, reports it as a forced
// landing once, and the wave waiting there strikes: one shield, then the three built buildings.
TEST(BaseScenario, TheLevelEndLandsInTheBaseAndTheWaveStrikes) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario("base-forced-landing.json", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string analytics = eng::files::readText(dir / "data" / "analytics.jsonl").value_or("");
    size_t landings = 0;
    for (size_t at = analytics.find("\"enterBase\""); at != std::string::npos; at = analytics.find("\"enterBase\"", at + 1))
        ++landings;
    EXPECT_EQ(landings, 1u) << analytics;
    EXPECT_NE(
        analytics.find(R"("event":"enterBase","params":{"lastMissionID":8,"sheildBalance":1,"statusAttack":1,"forceLand":1})"),
        std::string::npos)
        << analytics;
    EXPECT_NE(analytics.find(R"("amount":-1,"balance":0,"source":"ShieldBroke","shopItem":"NO SHOP","currency":"shield")"),
              std::string::npos)
        << analytics;
}

// The window's home-base shots still play through headless: a base part built under two shields,
// a damaged one, and a wave with bombs in the air.
TEST(BaseScenario, TheWindowShotsShowTheBaseAsTheySay) {
    struct Shot {
        const char* name;
        int complete, damaged, shields;
    };
    const Shot shots[] = {
        {"window-base-built.json", 3, 0, 2}, {"window-base-damaged.json", 5, 3, 0}, {"window-base-wave.json", 6, 0, 0}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        const auto r = testing_support::runDocumentedScenario(s.name, dir);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const auto base = nlohmann::ordered_json::parse(r.out)["state"]["Base"];
        EXPECT_EQ(base["completeBuildings"], s.complete);
        EXPECT_EQ(base["damagedBuildings"], s.damaged);
        EXPECT_EQ(base["standingShields"], s.shields);
    }
}
