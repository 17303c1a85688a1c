/*
 * Follows coins and bricks through three places: the stored preference, the in-memory mirror and
 * the number shown on screen. Direct credits move all three together, while a burst or an arriving
 * brick only moves the shown number towards what was already granted. The tests cover the effect
 * pool, rounding, bad input and both limits.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/anim/Animator.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Text.h"

namespace {

using economy_test::EconomyLevel;

TEST(Cash, ObstacleMoneyTwiceCreditsTenAtOnceAndLabelsEachBurst) {
    EconomyLevel level;
    ASSERT_TRUE(level.ui && level.eM);
    level.eM->AddObsMoney(5, {1, 2, 3});
    level.eM->AddObsMoney(5, {4, 5, 6});
    EXPECT_EQ(level.storedCash(), 10);
    EXPECT_EQ(level.ui->cashPref, 10);
    EXPECT_EQ(level.ui->shownCash, 10);
    EXPECT_EQ(level.ui->cashText->text(), "10");
    EXPECT_TRUE(level.ui->cashUIObj->isTriggerSet("shake"));
    // Entry 2 is read below, so the pool must hold at least three.
    ASSERT_GE(level.eM->moneyObsObj.size(), 3u);
    // The cursor names the next entry to use: two bursts took 0 and 1.
    EXPECT_EQ(level.eM->moneyObsObjNo, 2);
    EXPECT_TRUE(level.eM->moneyObsObj[1]->activeSelf());
    EXPECT_EQ(level.eM->moneyObsObj[1]->transform().position(), (eng::Vec3{4, 5, 6}));
    EXPECT_EQ(level.eM->moneyrewardObsText[1]->text(), "+5");
    EXPECT_FALSE(level.eM->moneyObsObj[2]->activeSelf());
}

TEST(Cash, TheEffectCursorWrapsAfterTheLastEntry) {
    EconomyLevel level;
    const int n = static_cast<int>(level.eM->moneyObsObj.size());
    // One burst per entry uses the pool up exactly, so the cursor must be back at 0 and no credit
    // may be lost.
    for (int i = 0; i < n; ++i) level.eM->AddObsMoney(5, {0, 0, 0});
    EXPECT_EQ(level.eM->moneyObsObjNo, 0);
    EXPECT_EQ(level.storedCash(), 5 * n);
}

TEST(Cash, AddCashTruncatesWritesAndSurvivesASceneLoad) {
    EconomyLevel level;
    level.ui->AddCash(12.9f);
    EXPECT_EQ(level.storedCash(), 12);
    level.reload();
    EXPECT_EQ(level.ui->cashPref, 12);
    EXPECT_EQ(level.ui->shownCash, 12);
    EXPECT_EQ(level.ui->cashText->text(), "12");
}

TEST(Cash, BadAmountsChangeNothing) {
    EconomyLevel level;
    level.ui->AddCash(30);
    // A negative amount would turn a credit into a charge and the reverse, and NaN or infinity has
    // no whole number of coins.
    for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        level.ui->AddCash(bad);
        level.ui->ReduceCash(bad);
        level.ui->AddCashParticle(bad);
    }
    EXPECT_EQ(level.storedCash(), 30);
    EXPECT_EQ(level.ui->cashPref, 30);
    EXPECT_EQ(level.ui->shownCash, 30);
}

TEST(Cash, ReduceCashNeverGoesBelowZero) {
    EconomyLevel level;
    level.ui->AddCash(30);
    level.ui->ReduceCash(31);  // refused whole
    EXPECT_EQ(level.storedCash(), 30);
    level.ui->ReduceCash(30);
    EXPECT_EQ(level.storedCash(), 0);
    EXPECT_EQ(level.ui->cashPref, 0);
    EXPECT_EQ(level.ui->cashText->text(), "0");
}

TEST(Cash, ABurstOnlyCatchesTheDisplayUpToTheCreditedCoins) {
    EconomyLevel level;
    level.ui->AddCash(100);
    // A multiplied reward writes the store and the mirror; the burst then brings the display up.
    level.ui->SavePrefs("cashPref", 400);
    EXPECT_EQ(level.ui->cashPref, 400);
    EXPECT_EQ(level.ui->shownCash, 100);
    // The display would reach 100 + 360 = 460, but it stops at the mirror's 400.
    for (int i = 0; i < 30; ++i) level.ui->AddCashParticle(12);  // 360: 40 more than was granted
    EXPECT_EQ(level.ui->shownCash, 400);
    EXPECT_EQ(level.ui->cashPref, 400);
    EXPECT_EQ(level.storedCash(), 400);
}

TEST(Cash, BrickArrivalsFromTheHudMoveOnlyTheShownCount) {
    EconomyLevel level;
    level.eM->brickNoPref = 6;  // granted, as a reward sets it
    level.ui->AddBrick(4);
    EXPECT_EQ(level.eM->shownBricks, 4);
    // A second 4 would make 8; the shown count stops at the 6 granted.
    level.ui->AddBrick(4);
    EXPECT_EQ(level.eM->shownBricks, 6);
    EXPECT_EQ(level.eM->brickNoPref, 6);
    EXPECT_EQ(level.eM->brickUINoText->text(), " 6");
    // The helper returns -1 when the key is absent from the store.
    EXPECT_EQ(level.storedBricks(), -1);  // nothing written by an arrival
}

}  // namespace
