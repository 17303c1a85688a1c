/*
 * Checks the coin and brick reward of a finished level against small tables of worked numbers.
 * atLevel stores a 0-based level index and runs SetEconomy, which derives maxReward and minReward
 * from ListCountPrice; SetReward then picks a value between the two from the power, adds the boost
 * and fills the labels. A changed ListCountPrice is therefore followed by atLevel, and the missile
 * count and the base's state are set before SetReward.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Text.h"
#include "game/base/metamanager.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"

namespace {

using economy_test::EconomyLevel;

// The level as the reward sees it: thresholds, live missiles and the base's state.
struct RewardLevel : EconomyLevel {
    RewardLevel() {
        eM->ListCountPrice = {100, 150, 200, 250};
        gm()->WinPowerNo = 1000;
        gm()->passPowerNo = 100;
        missiles(0);
    }
    gamemanager* gm() { return eM->gM.get(); }
    metamanager* meta() { return eM->metaM.get(); }
    void missiles(int n) { eM->rC->activeRocketList.resize(static_cast<size_t>(n)); }
    void atLevel(int index) {
        ui->levelNoPref = index;
        eM->SetEconomy();
    }
};

TEST(Rewards, TheTableByLevelHalvesItsLastEntryAndAddsSeventyFiveALevelPastIt) {
    RewardLevel level;
    // Index 3 is the last of the four entries, so it pays 250 / 2 = 125. Past it each level adds
    // 150 before the halving: index 5 gives (250 + 2 * 150) / 2 = 275.
    const std::pair<int, int> cases[] = {{0, 100}, {2, 200}, {3, 125}, {4, 200}, {5, 275}};
    for (auto [index, reward] : cases) {
        SCOPED_TRACE(index);
        level.atLevel(index);
        EXPECT_EQ(level.eM->maxReward, reward);
        EXPECT_EQ(level.eM->minReward, reward / 2);
    }
}

TEST(Rewards, NoStoredLevelOrBoostPaysPastTheCeiling) {
    RewardLevel level;
    // A million levels: (250 + 150 * 999997) / 2, inside the ceiling.
    level.atLevel(1'000'000);
    EXPECT_EQ(level.eM->maxReward, 74'999'900);
    // 150 times this index is about 3.2e11, more than a 32-bit int holds; the reward must still
    // come out as the ceiling.
    level.atLevel(2'147'483'647);
    EXPECT_EQ(level.eM->maxReward, 100'000'000);
    level.eM->boostNoPref = 1'000'000'000;
    level.eM->SetReward(5000, false);
    EXPECT_EQ(level.eM->CurrentReward, 100'000'000);
}

TEST(Rewards, PowerAtEitherThresholdAndBetween) {
    RewardLevel level;
    level.atLevel(2);  // 200, 100
    // Between the thresholds the reward is linear and cut to a whole coin: 550 is 450/900 of the
    // way, so 150; 999 gives 100 + 100 * 899 / 900 = 199.9, so 199.
    const std::pair<float, int> cases[] = {{1000, 200}, {5000, 200}, {100, 100}, {0, 100}, {550, 150}, {999, 199}};
    for (auto [power, reward] : cases) {
        SCOPED_TRACE(power);
        level.eM->SetReward(power, false);
        EXPECT_EQ(level.eM->CurrentReward, reward);
        EXPECT_EQ(level.eM->rewardWinUIText->text(), " " + std::to_string(reward));
    }
}

TEST(Rewards, MissileLabelsShareTheRewardBeforeTheBoost) {
    RewardLevel level;
    level.meta()->isbaseEnabled = level.eM->isBaseEnabled = true;
    struct Case {
        int table, missiles;
        const char* coins;
        const char* bricks;
    };
    // Rewards 5 and 7 are below the bricks' divisor: the brick share reads 1.
    const Case cases[] = {{250, 0, "+250", "+1"}, {5, 3, "+1", "+1"}, {7, 3, "+2", "+1"}, {250, 3, "+83", "+16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Two equal entries keep index 0 off the last, halved one, so the table value is the
        // reward itself.
        level.eM->ListCountPrice = {c.table, c.table};
        level.atLevel(0);
        level.missiles(c.missiles);
        level.eM->SetReward(1000, false);
        EXPECT_EQ(level.eM->moneyrewardText.front()->text(), c.coins);
        EXPECT_EQ(level.eM->moneyrewardText.back()->text(), c.coins);
        EXPECT_EQ(level.eM->brickvalText.front()->text(), c.bricks);
    }
}

TEST(Rewards, TheBaseBoostOnlyWhileTheBaseIsSound) {
    RewardLevel level;
    level.eM->boostNoPref = 5;
    level.atLevel(3);
    // With five entries index 3 is no longer the last and pays the full 250; the 5 % boost makes
    // that 262.5, cut to 262.
    level.eM->ListCountPrice = {250, 250, 250, 250, 250};
    level.atLevel(3);  // 250
    struct Case {
        int damaged, danger, shields, reward;
    };
    // Damage cancels the boost even with three shields left; danger cancels it only when there is
    // no shield.
    const Case cases[] = {{0, 0, 0, 262}, {1, 0, 3, 250}, {0, 1, 0, 250}, {0, 1, 1, 262}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damaged << c.danger << c.shields);
        level.meta()->attackedBaseNoPref = c.damaged;
        level.meta()->isBaseDangerpref = c.danger;
        level.meta()->shieldNoPref = c.shields;
        level.eM->SetReward(1000, false);
        EXPECT_EQ(level.eM->CurrentReward, c.reward);
    }
}

TEST(Rewards, TheBrickRewardIsAFifthAfterTheBoostAndCountsOncePerLevel) {
    RewardLevel level;
    level.meta()->isbaseEnabled = level.eM->isBaseEnabled = true;
    level.eM->boostNoPref = 5;
    level.eM->ListCountPrice = {250, 250};
    level.atLevel(0);
    level.eM->brickNoPref = 40;
    level.eM->SetReward(1000, false);  // 262
    EXPECT_EQ(level.eM->CurrentBrickReward, 52);
    EXPECT_EQ(level.eM->brickNoPref, 92);
    EXPECT_EQ(level.eM->brickNoText->text(), " 52");
    EXPECT_EQ(level.eM->BoostNoText->text(), "5 %");
    level.eM->SetReward(100, false);  // computed again: 131, bricks 26 in place of 52
    // 92 - 52 + 26: the first share is taken back before the new one is added, otherwise this
    // would read 118.
    EXPECT_EQ(level.eM->brickNoPref, 66);
}

TEST(Rewards, APlaneOrBossLevelPaysTheMaximum) {
    RewardLevel level;
    level.meta()->isbaseEnabled = true;
    level.atLevel(2);
    // A power of 0 would pay the minimum, 100, without the flag; the bricks follow from the
    // maximum, 200 / 5 = 40.
    level.eM->SetReward(0, true);
    EXPECT_EQ(level.eM->CurrentReward, 200);
    EXPECT_EQ(level.eM->CurrentBrickReward, 40);
}

TEST(Rewards, ABadPowerPaysTheMinimum) {
    RewardLevel level;
    level.atLevel(2);
    // NaN compares false with both thresholds, so it would fall through to the interpolation
    // unless it is caught first.
    level.eM->SetReward(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ(level.eM->CurrentReward, 100);
}

}  // namespace
