// The documented combat scenarios, played through the headless runner: the equipped plane and gun
// in a run, the gun firing from the start shooting a gate up and an add-on open, a plane lost to
// enemy rockets, and an armed drone shot down.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"

using testing_support::TempDir;

namespace {

nlohmann::ordered_json replayCombat(const char* name) {
    TempDir dir;
    const auto r = testing_support::runDocumentedScenario(name, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::ordered_json::parse(r.out) : nlohmann::ordered_json::object();
}

}  // namespace

TEST(CombatScenario, TheGunShootsAGateUpAndAnAddOnOpenFromTheRunStart) {
    const auto out = replayCombat("gun-shoots.json");
    ASSERT_FALSE(out.empty());
    const auto& state = out["state"];
    // Plane 2: 140 health, durability 10 / 8 x 1000 = 1250, so 8 a hit; gun 5 hits for 15.
    EXPECT_EQ(state["planeCntrlr"]["planeHealth"], 140);
    EXPECT_EQ(state["planeCntrlr"]["durablityDamage"], 8);
    EXPECT_EQ(state["planegunmanager"]["bulletDamage"], 15);
    // The scenario saw the wood blocker (health 100) break open; by now it is gone from the track.
    EXPECT_FALSE(state.contains("ringaddon"));
    // 3 at the start, +5 behind the wood, and the +1 shot up twice to +3: 11.
    EXPECT_EQ(state["rings#5"]["rockVal"], 3);
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], 11);
}

TEST(CombatScenario, EnemyRocketsDestroyThePlaneAndTheHudFailsOnce) {
    const auto out = replayCombat("plane-lost.json");
    ASSERT_FALSE(out.empty());
    const auto& state = out["state"];
    EXPECT_EQ(state["planeCntrlr"]["planeHealth"], 0);
    EXPECT_EQ(state["IngameUI"]["panel"], "PlanefailPanel");
    int failures = 0;
    for (const auto& line : out["log"]) failures += line.get<std::string>().find("FailMethod") != std::string::npos;
    EXPECT_EQ(failures, 1);
    // Ten rockets of 10 each took the plane's 100; each took a missile, and the +1 under it gave
    // one back: 3 + 15 = 18 throughout.
    EXPECT_EQ(state["newrocketContrlr"]["spawnCount"], 18);
}

TEST(CombatScenario, AnArmedDroneFiresAndIsShotDownForFiveCashOnce) {
    const auto out = replayCombat("drone-shot-down.json");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out["prefs"]["cashPref"], 105);
    EXPECT_EQ(out["state"]["Drones"]["isDead"], true);
    EXPECT_EQ(out["state"]["Drones"]["startShoot"], true);
}

TEST(CombatScenario, TheFirstBossStagePlaysToAWinWithTheTurretAimedByDragsAndFiredByHolds) {
    const auto out = replayCombat("boss-win.json");
    ASSERT_FALSE(out.empty());
    const auto& state = out["state"];
    EXPECT_EQ(out["scene"], 2);
    EXPECT_EQ(state["Boss"]["isDead"], true);
    EXPECT_EQ(state["IngameUI"]["panel"], "winPanel");
    // The first fight is free: no video was asked for, and it is marked done.
    EXPECT_EQ(out["prefs"]["boosFight"], 1);
    // One of six soldiers fell on the approach: 5 alive, above both thresholds (2 and 4): one star.
    EXPECT_EQ(state["enemyManager"]["totalEnemies"], 5);
    EXPECT_EQ(state["IngameUI"]["starVal"], 1);
}

TEST(CombatScenario, ALaterBossFightAfterTheVideoIsLostToThreeThrownObjects) {
    const auto out = replayCombat("boss-fail.json");
    ASSERT_FALSE(out.empty());
    const auto& state = out["state"];
    EXPECT_EQ(state["IngameUI"]["panel"], "failPanel");
    // 100 - 3 x 35: the third object to reach the plane destroys it.
    EXPECT_EQ(state["ShooterCntrl"]["bossPlaneHealth"], -5);
    int failures = 0;
    for (const auto& line : out["log"]) failures += line.get<std::string>().find("FailMethod") != std::string::npos;
    EXPECT_EQ(failures, 1);
}

TEST(CombatScenario, AFailedBossVideoLeavesTheOfferOnScreen) {
    const auto out = replayCombat("boss-video-failure.json");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out["state"]["Boss#2"]["isFight"], false);
}
