#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyWorld.h"
#include "common/KilledWriter.h"
#include "engine/ui/Text.h"
#include "game/base/metamanager.h"
#include "game/run/gamemanager.h"

namespace {

using economy_test::EconomyLevel;

// Level index 6 of the shipped table pays at most 400 coins (80 bricks); the base is open from
// the seventh level on.
void seventhLevel(eng::Prefs& prefs) { prefs.setInt("levelNoPref", 6); }

// The swarm reaches the end zone with the level's winning power.
void reachTheEnd(EconomyLevel& level) { level.eM->SetReward(level.eM->gM->WinPowerNo, false); }

int transactions(EconomyLevel& level, const std::string& source, const std::string& currency) {
    const auto events = level.engine.module<eng::Recorder>().ofKind("analytics");
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const eng::PresentationEvent& e) {
        return e.args["event"] == "MoneyTransaction" && e.args["params"]["source"] == source &&
               e.args["params"]["currency"] == currency;
    }));
}

void expectMirrors(EconomyLevel& level, int cash, int bricks) {
    EXPECT_EQ(level.storedCash(), cash);
    EXPECT_EQ(level.ui->cashPref, cash);
    EXPECT_EQ(level.ui->shownCash, cash);
    EXPECT_EQ(level.ui->cashText->text(), std::to_string(cash));
    EXPECT_EQ(level.storedBricks(), bricks);
    EXPECT_EQ(level.eM->brickNoPref, bricks);
    EXPECT_EQ(level.eM->shownBricks, bricks);
}

TEST(Credit, APlainLevelEndPaysOnceAndTheMirrorsReloadWithTheStore) {
    EconomyLevel level(seventhLevel);
    ASSERT_TRUE(level.eM->isBaseEnabled);
    reachTheEnd(level);
    ASSERT_EQ(level.eM->CurrentReward, 400);
    level.eM->AddNormalReward();
    level.eM->SaveBrick();
    level.eM->AddNormalReward();  // a second press pays nothing
    level.eM->SaveBrick();
    EXPECT_EQ(level.storedCash(), 400);
    EXPECT_EQ(level.storedBricks(), 80);
    EXPECT_EQ(transactions(level, "levelEnd rewards", "cash"), 1);
    EXPECT_EQ(transactions(level, "levelEnd rewards", "bricks"), 1);
    level.reload();
    expectMirrors(level, 400, 80);
}

TEST(Credit, AMultipliedRewardIsStoredWhenGrantedAndTheNextLevelFollows) {
    EconomyLevel level([](eng::Prefs& p) {
        seventhLevel(p);
        p.setInt("cashPref", 50);
        p.setInt("brickNoPref", 10);
    });
    reachTheEnd(level);
    EXPECT_EQ(level.eM->AddReward(3), 1200);
    EXPECT_EQ(level.eM->AddBrickReward(2.5f), 200);
    // Stored and mirrored at once; only the shown numbers wait for the bursts.
    EXPECT_EQ(level.storedCash(), 1250);
    EXPECT_EQ(level.ui->cashPref, 1250);
    EXPECT_EQ(level.ui->shownCash, 50);
    EXPECT_EQ(level.storedBricks(), 210);
    EXPECT_EQ(level.eM->brickNoPref, 210);
    level.ui->AddCashParticle(600);
    level.ui->AddBrick(120);
    EXPECT_EQ(level.ui->shownCash, 650);
    EXPECT_EQ(level.eM->shownBricks, 130);
    EXPECT_EQ(level.eM->AddReward(3), 0);  // once per level

    // The coin claim stored the level's advance with the bricks paid plainly; the brick claim then
    // raised them. Two seconds later the next level loads, with nothing paid again.
    EXPECT_EQ(level.prefs().getInt("levelNoPref", 0), 7);
    level.engine.runFor(2.5);
    level.found();
    EXPECT_EQ(level.prefs().getInt("levelNoPref", 0), 7);
    expectMirrors(level, 1250, 210);
    EXPECT_EQ(transactions(level, "DynamicRewardedBar", "cash"), 1);
    EXPECT_EQ(transactions(level, "DynamicBrickRewardedBar", "bricks"), 1);
    EXPECT_EQ(transactions(level, "levelEnd rewards", "bricks"), 1);
    EXPECT_EQ(transactions(level, "levelEnd rewards", "cash"), 0);
}

TEST(Credit, ContinuingFromTheWinPanelPaysThePlainRewardAndLoadsTheNextLevel) {
    EconomyLevel level(seventhLevel);
    reachTheEnd(level);
    level.ui->NextLevel();
    level.ui->NextLevel();  // a second press before the scene changes does nothing
    level.engine.run(2);
    level.found();
    EXPECT_EQ(level.prefs().getInt("levelNoPref", 0), 7);
    EXPECT_EQ(level.prefs().getInt("levelprogressNo", 0), 1);
    expectMirrors(level, 400, 80);
    EXPECT_EQ(level.ui->levelNoPref, 7);
}

TEST(Credit, TheStartingBricksAreGivenOnce) {
    EconomyLevel level(seventhLevel);
    level.eM->RewardBrick();
    level.eM->RewardBrick();
    EXPECT_EQ(level.storedBricks(), 70);
    level.reload();
    level.eM->RewardBrick();
    EXPECT_EQ(level.storedBricks(), 70);
    EXPECT_EQ(level.eM->brickNoPref, 70);
}

TEST(Credit, BeforeTheBaseOpensNoBricksAreEarned) {
    EconomyLevel level;
    reachTheEnd(level);
    level.eM->AddNormalReward();
    level.eM->SaveBrick();
    EXPECT_EQ(level.storedCash(), 100);
    EXPECT_EQ(level.storedBricks(), -1);
    EXPECT_EQ(level.eM->brickNoPref, 0);
}

// A failed level skipped by video moves on and pays nothing: neither its coins nor the bricks its
// end zone had counted.
TEST(Credit, AFailedLevelSkippedByVideoPaysNoCoinsAndNoBricks) {
    EconomyLevel level([](eng::Prefs& p) {
        seventhLevel(p);
        p.setInt("cashPref", 50);
        p.setInt("brickNoPref", 10);
    });
    level.eM->SetReward(level.eM->gM->passPowerNo, false);  // 200 coins, 40 bricks counted
    ASSERT_EQ(level.eM->brickNoPref, 50);
    level.ui->NoRocketsFail(0);
    level.engine.run(2);
    level.ui->SkipLevel(true);  // the skip video played
    EXPECT_EQ(level.prefs().getInt("levelNoPref", 0), 7);
    EXPECT_EQ(level.storedCash(), 50);
    EXPECT_EQ(level.storedBricks(), 10);
    EXPECT_EQ(level.eM->brickNoPref, 10);
    EXPECT_EQ(transactions(level, "levelEnd rewards", "bricks"), 0);
}

// Credits in a child process that is then killed; a new process finds every credit.
TEST(Credit, CreditsSurviveAKilledProcess) {
    testing_support::TempDir data;
    const int credited = testing_support::killAfterReports(1, [&](const testing_support::ReportStep& report) {
        EconomyLevel level(data.path(), seventhLevel);
        reachTheEnd(level);
        level.eM->AddObsMoney(5, {0, 0, 0});
        level.eM->AddReward(2);       // 800
        level.eM->AddBrickReward(3);  // 240
        report(1);
    });
    ASSERT_EQ(credited, 1);
    EconomyLevel restarted(data.path());
    expectMirrors(restarted, 805, 240);
}

}  // namespace
