/*
 * Pins the numbers behind the armory: ability values at a level, the cost in cards, cash and
 * stars, and the next-level preview. Some tests start an ArmoryWorld scene and read values back
 * through its saver; the others call the formulas on data made by hand. Values grow by a fixed
 * step or by a compounding percentage, and cost tables go on by a step past their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/armory/ArmoryWorld.h"

using armory_test::ArmoryWorld;

namespace {

// The other fields keep their defaults, and GetDPS is given the damage. Rate 1, critical 0 and
// accuracy 0.5 turn damage 5 into 2.5, and halves go to even, so 2. At critical 100 accuracy drops
// out: 3 x 2 = 6.
GunDataClass gun(float fireRate, int criticalHit, float accuracy) {
    GunDataClass g;
    g.abilities.fireRate = fireRate;
    g.abilities.criticalHit = criticalHit;
    g.abilities.accuracy = accuracy;
    return g;
}

}  // namespace

// The values the save derives at an item's level, read back through the save as the game reads them.
TEST(ArmoryFormulas, AbilityValuesAtALevel) {
    ArmoryWorld w;
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    // Each call changes the level in the save that the whole test shares, then reads the abilities
    // derived from it.
    auto planeAt = [&](int level) {
        s.SetArmoryItemLevel(ArmoryItem::Plane, 0, level);
        return s.GetPlaneAbilities(0);
    };
    auto gunAt = [&](int level) {
        s.SetArmoryItemLevel(ArmoryItem::Gun, 0, level);
        return s.GetGunAbilities(0);
    };
    const ArmoryDataStorage& d = *w.assets.armoryData;
    struct Case {
        const char* what;
        float got;
        float want;
    };
    // Entries in braces are evaluated from top to bottom and got is stored as a number, so a level
    // set by a later entry does not alter an earlier one. Health grows 5% a level: 100 x 1.05 x
    // 1.05 = 110.25.
    const Case cases[] = {
        {"cards inside the table (10, 20, 30)", float(d.cardsNeededFrom(2)), 30},
        {"cards one past the table, step 5", float(d.cardsNeededFrom(3)), 35},
        {"cards three past the table", float(d.cardsNeededFrom(5)), 45},
        {"cards from a negative level count as from 0", float(d.cardsNeededFrom(-3)), 10},
        {"plane health 100 at level 0", planeAt(0).Hp, 100},
        {"plane health at level 1", planeAt(1).Hp, 105},
        {"plane health at level 2 (110.25 truncated)", planeAt(2).Hp, 110},
        {"plane health at level 3 (115.7625 truncated)", planeAt(3).Hp, 115},
        {"plane health at a negative level is the base", planeAt(-2).Hp, 100},
        {"plane capacity adds one a level", planeAt(3).maxCapacity, 23},
        {"durability of 10 per hit, level 0", planeAt(0).durablity, 1000},
        {"durability level 1", planeAt(1).durablity, 1050},
        {"durability level 3 compounds, not truncated", planeAt(3).durablity, 1157.625f},
        {"gun range 10 at level 1 (10.5 truncated)", gunAt(1).Range, 10},
        {"gun range at level 2 (11.025 truncated)", gunAt(2).Range, 11},
        {"gun damage compounds without truncation", gunAt(2).Damage, 10.404f},
        {"gun DPS at level 0: 2 x 0.5 x 10 x 2 + 0.5 x 2 x 0.5 x 10", gunAt(0).Dps, 25},
        {"DPS of 2.5 rounds to 2", gun(1, 0, 0.5f).GetDPS(5), 2},
        {"DPS of 3.5 rounds to 4", gun(1, 0, 0.5f).GetDPS(7), 4},
        {"DPS counts critical hits double and always landing", gun(1, 100, 0).GetDPS(3), 6},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(ArmoryFormulas, MissileValuesGrowOneStepPerUpgrade) {
    ArmoryWorld w;
    // Seeded before startScene, so the saver starts with missile 0 at level 2.
    w.seed("rockets", R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":3,"upgrades":[2,0,0]})");
    w.startScene();
    ArmoryDataSaver& s = *w.saver;
    EXPECT_EQ(s.GetRocketAbilities(0).power, 14);  // 10 + 2 x 2
    EXPECT_EQ(s.GetRocketAbilities(0).startCount, 5);
    // An upgrade adds one step whatever level it names.
    s.SetArmoryItemLevel(ArmoryItem::Bomb, 0, 7);
    EXPECT_EQ(s.GetRocketAbilities(0).power, 16);
    EXPECT_EQ(s.GetRocketAbilities(0).startCount, 6);
    // The level is stored as named, while power and count rose by a single step.
    EXPECT_EQ(s.GetArmoryItemLevel(ArmoryItem::Bomb, 0), 7);
}

// The last table price is charged twice before the step starts.
TEST(ArmoryFormulas, PriceTable) {
    const std::vector<int> table{100, 200, 300};
    std::vector<int> prices;
    // Past the table the price is the last one plus 50 x (level - 3): 300 + 0 at level 3, 300 +
    // 100 at level 5.
    for (int level = 0; level <= 5; ++level) prices.push_back(ArmoryDataStorage::cashPriceFrom(table, 50, level));
    EXPECT_EQ(prices, (std::vector<int>{100, 200, 300, 300, 350, 400}));
    EXPECT_EQ(ArmoryDataStorage::cashPriceFrom(table, 50, -1), 100);
    // Without a table the step alone sets the price.
    EXPECT_EQ(ArmoryDataStorage::cashPriceFrom({}, 50, 0), 0);
    EXPECT_EQ(ArmoryDataStorage::cashPriceFrom({}, 50, 3), 150);
}

TEST(ArmoryFormulas, StarsNeededForLootBox) {
    const LootBoxData loot{{3, 5, 8}, 4};
    std::vector<int> stars;
    // Unlike the cash price, this steps at once past the table: 8 + 4 x (3 - 2) = 12 for s = 3.
    for (int s = 0; s <= 4; ++s) stars.push_back(loot.starsNeeded(s));
    EXPECT_EQ(stars, (std::vector<int>{3, 5, 8, 12, 16}));
    EXPECT_EQ(loot.starsNeeded(-1), 3);
    // An empty table starts from one step, not zero: 4 x (0 + 1) = 4, and 4 x (2 + 1) = 12 below.
    EXPECT_EQ((LootBoxData{{}, 4}).starsNeeded(0), 4);
    EXPECT_EQ((LootBoxData{{}, 4}).starsNeeded(2), 12);
}

TEST(ArmoryFormulas, EmptyCardTableAndZeroDurabilityStayFinite) {
    ArmoryDataStorage d;
    d.IncreaseCardValue = 5;
    EXPECT_EQ(d.cardsNeededFrom(0), 5);
    EXPECT_EQ(d.cardsNeededFrom(2), 15);

    PlaneDataClass p;
    p.abilities.durability = 0;
    EXPECT_EQ(p.GetDuralibilty(), 0);
    planeCntrlr plane;
    plane.GetAbilities(100, 20, 0);
    EXPECT_EQ(plane.durablityDamage, 10);  // no division by zero, and still hurt by hits
}

TEST(ArmoryFormulas, NextLevelPreview) {
    const ArmoryDataStorage d = armory_test::smallCatalogue();
    EXPECT_EQ(d.rocketPreview(14, 5), (std::vector<float>{16, 6}));
    // Health 110 x 1.05 = 115.5 and durability 1102.5 x 1.05 = 1157.625 are both cut to whole
    // numbers, although the saved durability keeps its fraction.
    EXPECT_EQ(d.planePreview(110, 22, 1102.5f), (std::vector<float>{115, 23, 1157}));
    // Damage 100 grows 2% to 102, and this gun's DPS is 2.5 times its damage, hence 255. Range 10
    // x 1.05 = 10.5 is cut to 10.
    EXPECT_EQ(d.gunPreview(d.guns[0], 100, 10), (std::vector<float>{255, 10}));
}
