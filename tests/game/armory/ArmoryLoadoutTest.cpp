/*
 * Follows saved levels to the values a run plays with. Each test prepares an ArmoryWorld, some
 * seed save files or flip switches, and starting the scene loads the saver and lets the screen
 * push abilities into the plane, swarm and gun. Seeds and switches have to be in place before
 * startScene, because that is when they are read. Later pushes go through callOperation on the
 * screen, which works from the levels the saver holds at that moment. The expected numbers follow
 * from the small catalogue in ArmoryWorld.h.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/armory/ArmoryWorld.h"

using armory_test::ArmoryWorld;

// At scene start the equipped items' values, at their saved levels, reach the plane, the swarm
// and the forward gun.
TEST(ArmoryLoadout, SceneStartPushesTheEquippedItems) {
    ArmoryWorld w;
    w.seed("rockets", R"({"currentRocketNo":1,"totalUnlocked":2,"nextBaseLevel":6,"upgrades":[0,3,0]})");
    w.seed("planes", R"({"currentPlaneNo":0,"totalUnlocked":1,"nextBaseLevel":4,"upgrades":[3,0,0]})");
    w.seed("guns", R"({"currentGunNo":1,"totalUnlocked":2,"nextBaseLevel":5,"upgrades":[0,2,0]})");
    w.startScene();

    const planeCntrlr& plane = *w.plane;
    EXPECT_EQ(plane.planeHealth, 115);
    EXPECT_EQ(plane.defaultPlaneHealth, 115);
    // Plane 0 carries 20, and three levels at capacityUpgrade 1 make 23.
    EXPECT_EQ(plane.maxCapacity, 23);
    EXPECT_EQ(plane.durablityDamage, 8);  // durability 1157.625 handed over as 1157
    EXPECT_TRUE(ArmoryWorld::logged("Durability :1157"));

    const newrocketContrlr& swarm = *w.swarm;
    EXPECT_EQ(swarm.selectedRocketNo, 1);
    EXPECT_EQ(swarm.rocketStartPower, 26);  // 20 + 3 x 2
    EXPECT_EQ(swarm.currentLevel, 26);
    EXPECT_EQ(swarm.rocketStartCount, 7);  // 4 + 3
    EXPECT_EQ(swarm.spawnCount, 7);
    EXPECT_EQ(swarm.currentRocketCountNo, 0);  // the start count is not a gain
    EXPECT_EQ(swarm.powerLevel, 26 * 7);
    EXPECT_EQ(swarm.currentPowerNo, 0);
    EXPECT_EQ(swarm.rocketAccuracy, 50);
    EXPECT_EQ(swarm.rocketCriticalHit, 10);

    const planegunmanager& gun = *w.gun;
    EXPECT_EQ(gun.gunNo, 1);
    // The catalogue gives two shots a second; the gun keeps the seconds between shots, 1 / 2 =
    // 0.5.
    EXPECT_EQ(gun.DefaultFireRate, 0.5f);
    EXPECT_EQ(gun.fireRate, 0.5f);
    // Range 10 grows 5 % per level, compounded: 10 x 1.05 x 1.05 = 11.025, kept as 11.
    EXPECT_EQ(gun.DefaultFireRange, 11);
    EXPECT_EQ(gun.fireRange, 11);
    EXPECT_EQ(gun.bulletDamage, 10);  // 10.404 truncated
    EXPECT_EQ(gun.bulletAccuracy, 50);
    EXPECT_EQ(gun.bulletCriticalHit, 50);

    nlohmann::ordered_json ui;
    ASSERT_TRUE(w.ui->writeState(ui));
    EXPECT_EQ(ui["currentGunNo"], 1);
    EXPECT_EQ(ui["unlockedRockets"], 2);
}

// Each plane level lowers the damage a hit costs: 10, 9, then 8 at level 3.
TEST(ArmoryLoadout, PlaneLevelsLowerTheDamagePerHit) {
    ArmoryWorld w;
    w.startScene();
    const int levels[] = {0, 1, 2, 3};
    // These match 10000 / durability with the fraction dropped: durabilities 1000, 1050, 1102 and
    // 1157 give 10, 9.52, 9.07 and 8.64.
    const float perHit[] = {10, 9, 9, 8};
    for (int i = 0; i < 4; ++i) {
        w.saver->SetArmoryItemLevel(ArmoryItem::Plane, 0, levels[i]);
        ASSERT_TRUE(w.ui->callOperation("GetPlaneAbilities"));
        EXPECT_EQ(w.plane->durablityDamage, perHit[i]) << "level " << levels[i];
    }
    struct Case {
        float durability;
        float perHit;
    };
    // Direct calls bypass the saver and cover durabilities the levels do not reach; 10000 / 3000 =
    // 3.33 costs 3.
    for (const Case c : {Case{1000, 10}, Case{2000, 5}, Case{3000, 3}, Case{400, 25}}) {
        w.plane->GetAbilities(100, 20, c.durability);
        EXPECT_EQ(w.plane->durablityDamage, c.perHit) << c.durability;
    }
}

TEST(ArmoryLoadout, ThePlaneCapacityCapsTheStartCount) {
    ArmoryWorld w;
    w.seed("rockets", R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":3,"upgrades":[30,0,0]})");
    w.startScene();
    // The start count keeps its full 3 + 30 = 33; only the number spawned is cut to the 20 that
    // plane 0 can carry.
    EXPECT_EQ(w.swarm->rocketStartCount, 33);
    EXPECT_EQ(w.swarm->spawnCount, 20);
    EXPECT_TRUE(w.swarm->reachedMaxCapacity);
}

// Equipping another item calls the push again; the swarm and gun follow without losing the run's gates.
TEST(ArmoryLoadout, PushingAgainAfterAnEquipReplacesTheValues) {
    ArmoryWorld w;
    // build() copies this limit into the gun, so it must be set before the scene starts.
    w.gunMaxFireRange = 13;
    w.seed("rockets", R"({"currentRocketNo":2,"totalUnlocked":3,"nextBaseLevel":1000,"upgrades":[0,0,0]})");
    w.startScene();
    ASSERT_EQ(w.swarm->spawnCount, 5);
    w.gun->AddFireRange(2);
    ASSERT_EQ(w.gun->fireRange, 12);

    w.saver->SetCurrentRocket(0);
    // The screen has its own equipped number, so it is moved together with the saved one before
    // the push.
    w.ui->currentRocketNo = 0;
    ASSERT_TRUE(w.ui->callOperation("GetRocketAbilities"));
    // Rocket 0 brings count 3 and power 10 in place of rocket 2's 5 and 30.
    EXPECT_EQ(w.swarm->spawnCount, 3);
    EXPECT_EQ(w.swarm->currentLevel, 10);

    w.saver->SetArmoryItemLevel(ArmoryItem::Gun, 2, 4);
    w.saver->SetCurrentGun(2);
    w.ui->currentGunNo = 2;
    ASSERT_TRUE(w.ui->callOperation("GetGunAbilities"));
    EXPECT_EQ(w.gun->DefaultFireRange, 12);  // 10 compounded 5 % four times is 12.155
    EXPECT_EQ(w.gun->fireRange, 13);         // two gate levels on top would be 14: capped
    EXPECT_EQ(w.gun->fireRangeLevel, 2);
}

TEST(ArmoryLoadout, ALevelWithoutSwarmOrGunStillPushesThePlane) {
    ArmoryWorld w;
    w.withSwarm = false;
    w.withGun = false;
    w.startScene();
    EXPECT_EQ(w.plane->planeHealth, 100);
    EXPECT_EQ(w.plane->maxCapacity, 20);
}

TEST(ArmoryLoadout, AnEquippedIndexPastTheCatalogueFallsBackToTheHighestUnlockedItem) {
    ArmoryWorld w;
    w.seed("guns", R"({"currentGunNo":7,"totalUnlocked":2,"nextBaseLevel":2,"upgrades":[0,0,0]})");
    w.startScene();
    // With totalUnlocked 2 the unlocked indexes are 0 and 1, so 7 becomes 1.
    EXPECT_EQ(w.saver->gun.currentGunNo, 1);
    EXPECT_EQ(w.gun->bulletDamage, 10);
    EXPECT_EQ(w.gun->fireRate, 0.5f);  // two shots a second
    EXPECT_TRUE(ArmoryWorld::logged("GunData: out of range in the save, corrected for this run (equipped item 7 -> 1)"));
    EXPECT_EQ(w.plane->planeHealth, 100);  // the other categories are applied as usual
}
