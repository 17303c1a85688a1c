// The unlock bar on the win panel: first-time wins fill it, a full bar offers a skin by turns,
// claimed by a video or declined; and the eased fill bar of the daily panel.
#include <gtest/gtest.h>

#include <string>

#include "ShopWorld.h"
#include "common/TestWorld.h"
#include "game/economy/EasedFillBar.h"

namespace {

using shop_test::ShopWorld;

// The bar's progress as it is kept in the prefs between runs of the game. turn picks the family of
// the next offer: 0 and 1 epic, 2 and 3 common, 10 when nothing is left to unlock. epicNo and
// commonNo are the positions reached in each family, and completed counts the filled bars.
struct Bar {
    float fill = 0;
    int firstLoad = 0, completed = 0, turn = 0, epicNo = 0, commonNo = 0;
};

// Has to run before the level is loaded, since the bar starts from these values. The keys must
// match the game's spelling exactly, "rewradFirstLoad" included.
void store(eng::Prefs& p, const Bar& b) {
    p.setFloat("rewardLoadFillerPref", b.fill);
    p.setInt("rewradFirstLoad", b.firstLoad);
    p.setInt("rewardUnlockedNo", b.completed);
    p.setInt("isPlaneReward", b.turn);
    p.setInt("epicRewardSkinNoPref", b.epicNo);
    p.setInt("commonRewardSkinNoPref", b.commonNo);
}

// Wins level `levelNo` (0-based) and goes on, as a player who ignores any offer.
RewardLoader* winAndGoOn(ShopWorld& w, int levelNo, bool before = false) {
    // 1 marks the level as won before, which makes this win a replay that does not move the bar.
    w.prefs.setInt("levelwinEventPref", before ? 1 : 0);
    w.start(0, levelNo);
    IngameUI* ui = w.shop->pC->UI.get();
    ui->starVal = 3;
    ui->Win(0);
    // Lets the win panel come up and the bar take its step before the caller looks at it.
    w.engine.runFor(1);
    return ui->rL.get();
}

// Goes on to the next level. The tests read the stored progress after this call, when the bar's
// new state is in the prefs.
void leave(ShopWorld& w) {
    w.shop->pC->UI->NextLevel();
    w.engine.runFor(0.1);
}

TEST(UnlockBar, WithAStepOfAQuarterTheFourthFirstTimeWinCompletesTheBar) {
    testing_support::TempDir data;
    // The temporary Prefs is destroyed at the end of this statement, so the file is closed before
    // a ShopWorld opens it.
    store(*std::make_unique<eng::Prefs>(data.path() / "prefs.db"), {0, 1, 1, 0, 0, 0});
    const int levels[] = {5, 6, 7, 8};  // levels 6 to 9
    // Each win adds 0.25. The fourth reaches 1, which empties the bar to 0 and raises the
    // completed count from 1 to 2.
    const float fills[] = {0.25f, 0.5f, 0.75f, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        // A new world for each win, on the same folder: the fill survives only through the prefs,
        // as after a restart.
        ShopWorld w(data.path());
        RewardLoader* bar = winAndGoOn(w, levels[i]);
        EXPECT_EQ(bar->completes, i == 3);
        EXPECT_EQ(w.shown(bar->UnlockPanel), i == 3);
        leave(w);
        EXPECT_FLOAT_EQ(w.prefs.getFloat("rewardLoadFillerPref", -1), fills[i]);
        EXPECT_EQ(w.prefs.getInt("rewardUnlockedNo", -1), i == 3 ? 2 : 1);
    }
}

TEST(UnlockBar, ABarThatWouldFillOnLevelTenWaitsForTheNextFirstTimeWin) {
    testing_support::TempDir data;
    store(*std::make_unique<eng::Prefs>(data.path() / "prefs.db"), {0.75f, 1, 1, 0, 0, 0});
    {
        // The block ends this world before the next one opens the same prefs file.
        ShopWorld w(data.path());
        RewardLoader* bar = winAndGoOn(w, 9);
        EXPECT_FALSE(bar->isRewardDone);
        EXPECT_FALSE(w.shown(bar->UnlockPanel));
        leave(w);
        // 0.75 + 0.25 would complete the bar, so on level 10 the step is dropped altogether
        // instead of being kept at full.
        EXPECT_FLOAT_EQ(w.prefs.getFloat("rewardLoadFillerPref", -1), 0.75f);
        EXPECT_EQ(w.prefs.getInt("rewardUnlockedNo", -1), 1);
    }
    ShopWorld w(data.path());
    RewardLoader* bar = winAndGoOn(w, 10);
    EXPECT_TRUE(bar->isRewardDone);
    EXPECT_TRUE(w.shown(bar->UnlockPanel));
}

TEST(UnlockBar, AReplayOrNothingLeftToUnlockShowsNoBar) {
    struct Case {
        bool replay;
        int turn;
    } const cases[] = {{true, 0}, {false, 10}};
    for (const Case& c : cases) {
        ShopWorld w;
        // Stored between building the world and loading the level, so the bar starts from it.
        store(w.prefs, {0.5f, 1, 1, c.turn, 0, 0});
        RewardLoader* bar = winAndGoOn(w, 6, c.replay);
        EXPECT_FALSE(w.shown(bar->bar));
        EXPECT_FALSE(bar->isRewardDone);
        leave(w);
        EXPECT_FLOAT_EQ(w.prefs.getFloat("rewardLoadFillerPref", -1), 0.5f);
    }
}

// A bar that fills at every win: the offers run epic, epic, common, common, and each completion
// moves its family's index on.
TEST(UnlockBar, OffersRunEpicEpicCommonCommon) {
    testing_support::TempDir data;
    store(*std::make_unique<eng::Prefs>(data.path() / "prefs.db"), {0.99f, 1, 0, 0, 0, 0});
    struct Win {
        // The turn runs 0, 1, 2, 3 and back to 0, and only the index of the family just offered
        // goes up.
        bool epic;
        int turnAfter, epicNo, commonNo;
    } const wins[] = {{true, 1, 1, 0}, {true, 2, 2, 0}, {false, 3, 2, 1}, {false, 0, 2, 2}};
    const int levels[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        ShopWorld w(data.path());
        // A completed bar goes back to empty, so it is brought to the brink again; the turn and
        // the indexes carry over from the win before.
        w.prefs.setFloat("rewardLoadFillerPref", 0.99f);
        RewardLoader* bar = winAndGoOn(w, levels[i]);
        ASSERT_NE(bar->currentReward, nullptr);
        EXPECT_EQ(bar->isEpic, wins[i].epic);
        EXPECT_EQ(bar->currentReward->isEpic, wins[i].epic);
        EXPECT_EQ(bar->newItemText->text(), wins[i].epic ? "史诗皮肤" : "普通皮肤");
        // Declining does not hold the sequence up: the turn and the index move on all the same.
        bar->NoThanks();
        leave(w);
        EXPECT_EQ(w.prefs.getInt("isPlaneReward", -1), wins[i].turnAfter);
        EXPECT_EQ(w.prefs.getInt("epicRewardSkinNoPref", -1), wins[i].epicNo);
        EXPECT_EQ(w.prefs.getInt("commonRewardSkinNoPref", -1), wins[i].commonNo);
    }
}

TEST(UnlockBar, AnEmptyEpicPoolPassesTheTurnToTheCommonSkins) {
    ShopWorld w;
    w.write("SkinSave",
            R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[1,1,1,1,1,1],"isEpicSkin":false,"selectedSkinNo":0})");
    store(w.prefs, {0.99f, 1, 0, 0, 0, 0});
    RewardLoader* bar = winAndGoOn(w, 1);
    ASSERT_NE(bar->currentReward, nullptr);
    EXPECT_FALSE(bar->isEpic);
    // Skin 0 is owned, so the first common skin on offer is 1.
    EXPECT_EQ(bar->currentReward->sI, 1);
    leave(w);
    // The turn skips from 0 to 2, the first common one, and completing the bar moves it on to 3.
    EXPECT_EQ(w.prefs.getInt("isPlaneReward", -1), 3);
    EXPECT_EQ(w.prefs.getInt("commonRewardSkinNoPref", -1), 1);
}

TEST(UnlockBar, TheOfferedSkinIsOwnedWhenItsVideoPlayedAndItsIndexStepsBack) {
    struct Case {
        desktop::AdOutcome outcome;
        bool owned;
        // Completing the bar moves the index from 0 to 1. Owning the skin takes it out of the
        // pool, so the index steps back to 0, where the next skin now stands; without that, one
        // would be skipped. After a failed video the pool is unchanged and the index stays at 1.
        int epicNo;
    } const cases[] = {{desktop::AdOutcome::Success, true, 0}, {desktop::AdOutcome::Failure, false, 1}};
    for (const Case& c : cases) {
        ShopWorld w;
        w.videos("skin_mfzs", c.outcome);
        store(w.prefs, {0.99f, 1, 0, 0, 0, 0});
        RewardLoader* bar = winAndGoOn(w, 1);
        shopItems* offered = bar->currentReward.get();
        ASSERT_NE(offered, nullptr);
        ASSERT_TRUE(offered->isEpic);
        EXPECT_EQ(offered->sI, 0);
        bar->RVBuyItems();
        bar->RVBuyItems();  // a press while it plays
        w.engine.runFor(4);
        EXPECT_EQ(offered->isUnlocked, c.owned);
        EXPECT_EQ(w.shop->isEpicSkins, c.owned);
        EXPECT_EQ(w.shop->pC->UI->skipAds, c.owned);
        EXPECT_EQ(w.shown(bar->UnlockPanel), !c.owned);  // a failed video leaves the offer up
        leave(w);
        EXPECT_EQ(w.prefs.getInt("epicRewardSkinNoPref", -1), c.epicNo);
        EXPECT_EQ(w.cash(), 0);
    }
}

TEST(UnlockBar, TheEasedBarStepsAtLeastTheSmallestStepAndNeverPastItsTarget) {
    testing_support::TestWorld world;
    auto* bar = world.engine.createObject("bar")->addComponent<EasedFillBar>();
    struct Case {
        float from, to, lerpSpeed, after;
    } const cases[] = {
        {0, 1, 1, 0.02f},           // the gap times the speed times the step
        {0.48f, 0.5f, 1, 0.482f},   // 0.0004 raised to 0.002
        {0.3f, 0, 1, 0.294f},       // downwards
        {0.495f, 0.5f, 1, 0.5f},    // within 0.01: there
        {0.489f, 0.5f, 100, 0.5f},  // a step past the target stops on it
        {0.511f, 0.5f, 100, 0.5f},  // and from above
    };
    for (const Case& c : cases) {
        bar->lerpSpeed = c.lerpSpeed;
        // With true the bar jumps to the value; with false only the target changes, and stepFill
        // moves towards it.
        bar->SetNewFill(c.from, true);
        bar->SetNewFill(c.to, false);
        // One step of 0.02 s: 0.3 to 0 moves by 0.3 * 1 * 0.02 = 0.006, to 0.294. From 0.489 at
        // speed 100 the step would be 0.022 against a gap of 0.011, so it stops on the target.
        bar->stepFill(0.02f);
        EXPECT_NEAR(bar->currentFill(), c.after, 1e-6f) << c.from << " -> " << c.to;
    }
    // Targets are held within 0 and 1, whether the bar jumps or eases.
    bar->SetNewFill(1.5f, true);
    EXPECT_EQ(bar->desiredFill, 1.0f);
    bar->SetNewFill(-0.5f, false);
    EXPECT_EQ(bar->desiredFill, 0.0f);
}

}  // namespace
