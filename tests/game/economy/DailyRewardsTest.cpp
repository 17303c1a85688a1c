// The daily rewards on a set calendar: when a slot can be claimed, what a claim pays and marks,
// a clock set back, a kill inside a claim, skin slots and the early claim by video.
#include <gtest/gtest.h>

#include <string>

#include "ShopWorld.h"
#include "common/KilledWriter.h"
#include "common/StoreSteps.h"
#include "engine/ui/Text.h"

namespace {

using shop_test::kHour;
using shop_test::marchFirst;
using shop_test::ShopWorld;

// The slot claimed at 09:00 on 1 March, so the next is due 24 hours after that.
void claimFirstDay(const std::filesystem::path& dir) {
    ShopWorld w(dir);
    w.start(100, 1);
    ASSERT_TRUE(w.day(1)->isClaimable);
    w.shop->GrantDailyReward();
    ASSERT_EQ(w.prefs.getInt("dayNoPref", -1), 1);
}

TEST(DailyRewards, TheFirstSlotIsClaimableAtTheFirstStartAndStaysSoOverARestart) {
    testing_support::TempDir data;
    {
        ShopWorld w(data.path());
        w.start(100, 1);
        EXPECT_EQ(w.timer->isDailyLockTimerPref, 1);
        EXPECT_TRUE(w.day(1)->isClaimable);
        EXPECT_FALSE(w.day(2)->isClaimable);
        EXPECT_TRUE(w.shown("dailyIndi"));
        w.shop->openDailyReward();
        EXPECT_TRUE(w.shown(w.timer->CliamButton));
        EXPECT_FALSE(w.shown(w.timer->BackButton));
    }
    ShopWorld later(data.path(), marchFirst() + 30 * kHour);
    later.load();
    EXPECT_EQ(later.timer->isDailyLockTimerPref, 1);
    EXPECT_TRUE(later.day(1)->isClaimable);
    later.shop->openDailyReward();
    EXPECT_TRUE(later.shown(later.timer->CliamButton));
}

TEST(DailyRewards, AClaimPaysItsCoinsOnceAndTheClaimButtonGoes) {
    ShopWorld w;
    w.start(100, 1);
    w.shop->openDailyReward();
    w.shop->GrantDailyReward();
    w.shop->GrantDailyReward();  // a second press
    w.day(1)->GrantReward(true);
    EXPECT_EQ(w.cash(), 600);
    EXPECT_EQ(w.prefs.getInt("dayNoPref", -1), 1);
    EXPECT_EQ(w.prefs.getInt("isDailyLockTimerPref", -1), 0);
    EXPECT_FALSE(w.shown(w.timer->CliamButton));
    EXPECT_TRUE(w.shown(w.timer->BackButton));
    EXPECT_TRUE(w.on(w.day(1)->tickObj));
    EXPECT_FALSE(w.day(2)->isClaimable);
}

// Claimed five hours after it became claimable: the next slot is due 24 hours after it became
// claimable, not after the claim.
TEST(DailyRewards, TheWaitCountsFromWhenTheSlotBecameClaimableNotFromTheClaim) {
    testing_support::TempDir data;
    {
        ShopWorld w(data.path());
        w.start(100, 1);
    }
    {
        ShopWorld w(data.path(), marchFirst() + 5 * kHour);
        w.load();
        w.shop->GrantDailyReward();
        ASSERT_EQ(w.prefs.getInt("dayNoPref", -1), 1);
    }
    struct Case {
        int64_t at;
        int claimable;
    } const cases[] = {{marchFirst() + 24 * kHour - 60 * eng::ticks::kPerSecond, 0},
                       {marchFirst() + 24 * kHour + eng::ticks::kPerSecond, 1}};
    for (const Case& c : cases) {
        ShopWorld w(data.path(), c.at);
        w.load();
        EXPECT_EQ(w.timer->isDailyLockTimerPref, c.claimable) << eng::ticks::format(c.at);
        EXPECT_EQ(w.day(2)->isClaimable, c.claimable == 1);
    }
}

TEST(DailyRewards, AClockSetBackRestartsTheWaitFromNowAndNeverFreesTheSlot) {
    testing_support::TempDir data;
    claimFirstDay(data.path());
    const int64_t back = marchFirst() - 48 * kHour;
    {
        ShopWorld w(data.path(), back);
        w.load();
        EXPECT_EQ(w.timer->isDailyLockTimerPref, 0);
        w.engine.runFor(1);
        EXPECT_EQ(w.timer->isDailyLockTimerPref, 0);
        // The wait starts again at the earlier time, written.
        const int64_t start = std::stoll(w.prefs.getString("LastTimeClicked", "0"));
        EXPECT_GE(start, back);
        EXPECT_LT(start, back + 2 * eng::ticks::kPerSecond);
    }
    ShopWorld dayAfter(data.path(), back + 24 * kHour + 10 * eng::ticks::kPerSecond);
    dayAfter.load();
    EXPECT_EQ(dayAfter.timer->isDailyLockTimerPref, 1);
}

TEST(DailyRewards, TheCountdownReadsHoursMinutesAndSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    } const cases[] = {
        {68399, "18时 59分 59秒"}, {0, "0时 00分 00秒"}, {3600 * 25 + 61, "25时 01分 01秒"}, {-5, "0时 00分 00秒"}};
    for (const Case& c : cases) EXPECT_EQ(DailyTimer::countdown(c.seconds), c.text) << c.seconds;
}

// A coin slot killed at each step of its claim: the restart finds the slot claimable and the coins
// as they were, or the slot claimed and its coins paid, never the coins twice or without the mark.
TEST(DailyRewards, AKilledClaimPaysTheSlotOnceOrNotAtAll) {
    constexpr int kDone = 1 << 20;
    int before = 0, after = 0;
    for (int kill = 1; kill < 100; ++kill) {
        testing_support::TempDir data;
        const int last = testing_support::killAfterReports(kill, [&](const testing_support::ReportStep& report) {
            ShopWorld w(data.path());
            w.start(100, 1);
            testing_support::StoreStepReporter steps(report);
            eng::setStoreObserver(&steps);
            w.shop->GrantDailyReward();
            eng::setStoreObserver(nullptr);
            report(kDone);
        });
        ShopWorld restarted(data.path());
        restarted.load();
        SCOPED_TRACE("killed after step " + std::to_string(last));
        const int days = restarted.prefs.getInt("dayNoPref", 0);
        if (restarted.cash() == 100) {
            ++before;
            EXPECT_EQ(days, 0);
            EXPECT_TRUE(restarted.day(1)->isClaimable);
        } else {
            ++after;
            EXPECT_EQ(restarted.cash(), 600);
            EXPECT_EQ(days, 1);
            EXPECT_FALSE(restarted.day(1)->isClaimable);
        }
        if (last == kDone) break;
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

TEST(DailyRewards, ASkinSlotGivesAnEpicSkinWhileThePoolHasOneAndCoinsOtherwise) {
    struct Case {
        const char* skins;
        bool paysSkin;
    } const cases[] = {
        {R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[1,1,0,1,1,1],"isEpicSkin":false,"selectedSkinNo":0})",
         true},
        {R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[1,1,1,1,1,1],"isEpicSkin":false,"selectedSkinNo":0})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skins);
        ShopWorld w;
        w.write("SkinSave", c.skins);
        w.prefs.setInt("dayNoPref", 2);
        w.prefs.setInt("isDailyLockTimerPref", 1);
        w.prefs.setString("LastTimeClicked", std::to_string(marchFirst()));
        w.start(100, 1);
        DailyReward* third = w.day(3);
        ASSERT_TRUE(third->isClaimable);
        EXPECT_EQ(third->paysSkin(), c.paysSkin);
        EXPECT_EQ(w.on(third->specialObj), c.paysSkin);
        EXPECT_EQ(third->ItemText->text(), c.paysSkin ? "新皮肤！" : "1200");
        w.shop->GrantDailyReward();
        EXPECT_EQ(w.prefs.getInt("dayNoPref", -1), 3);
        if (c.paysSkin) {
            // The one epic skin left, owned, worn and remembered by the slot.
            EXPECT_EQ(w.cash(), 100);
            EXPECT_TRUE(w.card(true, 2)->isUnlocked);
            EXPECT_TRUE(w.shop->isEpicSkins);
            EXPECT_EQ(w.shop->SKinSelectedNo, 2);
            EXPECT_EQ(w.prefs.getInt("day3savedDailyShopPref", -1), 2);
            EXPECT_TRUE(w.shown("dailyRewardSkinUnlockPanel"));
        } else {
            EXPECT_EQ(w.cash(), 1300);
            EXPECT_EQ(w.prefs.getInt("day3savedDailyShopPref", -1), -1);
        }
    }
}

TEST(DailyRewards, TheNextSlotCanBeClaimedEarlyByAVideoThatPlayed) {
    struct Case {
        desktop::AdOutcome outcome;
        int cash, days;
    } const cases[] = {{desktop::AdOutcome::Success, 1400, 2}, {desktop::AdOutcome::Failure, 600, 1}};
    for (const Case& c : cases) {
        ShopWorld w;
        w.videos("sign_mfzs", c.outcome);
        w.start(100, 1);
        w.shop->GrantDailyReward();
        DailyReward* second = w.day(2);
        EXPECT_TRUE(w.on(second->AdsIcon));
        second->GrantReward(true);  // not claimable: only the video may pay it early
        EXPECT_EQ(w.cash(), 600);
        second->RvGrandReward();
        second->RvGrandReward();  // a press while the video plays
        w.engine.runFor(3);
        EXPECT_EQ(w.cash(), c.cash);
        EXPECT_EQ(w.prefs.getInt("dayNoPref", -1), c.days);
        EXPECT_FALSE(second->isVideoPending);
    }
}

TEST(DailyRewards, ThePanelOpensByItselfOnlyAtTheFourthLevelAndOncePerRun) {
    struct Case {
        int levelNo;
        bool opens;
    } const cases[] = {{2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        ShopWorld w;
        w.start(100, c.levelNo);
        EXPECT_EQ(w.shown("dailyRewardPanel"), c.opens) << c.levelNo;
        if (!c.opens) continue;
        w.shop->closeDailyReward();
        w.load();  // the same level again in the same run
        EXPECT_FALSE(w.shown("dailyRewardPanel"));
    }
}

}  // namespace
