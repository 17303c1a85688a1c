// The armory screen of the run level as the game builds it: card states, level-ups paid with coins
// or a video, the locked item's panel, the menu's buttons and dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/KilledWriter.h"
#include "common/TempDir.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/present/LogCapture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Files.h"
#include "engine/store/StoreObserver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryItemPanel.h"
#include "game/armory/ArmoryUI.h"
#include "game/base/metamanager.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/admanager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "scenes/RunLevelScene.h"
#include "tests/game/armory/ScreenWorld.h"

using armory_test::ScreenWorld;
using armory_test::StepReporter;

// Level 2 takes 30 cards and 300 coins, and the cases sit on both edges. The cards are weighed
// first: at 29 of 30, even 100000 coins leave canUpgrade and isRv false. With 30 cards, 299 coins
// give the video mark, while exactly 300 are enough to pay.
TEST(ArmoryScreen, ACardShowsWhatItsLevelUpTakes) {
    struct Case {
        int cards, cash;
        bool canUpgrade, isRv;
    } const cases[] = {
        {30, 299, true, true},       // enough cards, coins short: the video mark
        {29, 100000, false, false},  // a card short: progress, whatever the coins
        {30, 300, true, false},      // enough of both: coins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards, " + std::to_string(c.cash) + " coins");
        ScreenWorld w;
        w.start(c.cash, c.cards);
        ArmoryItem* m = w.missile();
        w.screen->OpenArmory(true);
        EXPECT_EQ(m->totalCard, 30);
        EXPECT_EQ(m->currentPrice, 300);
        EXPECT_EQ(m->canUpgrade, c.canUpgrade);
        EXPECT_EQ(m->isRv, c.isRv);
        EXPECT_EQ(w.shown(m->cashButton), c.canUpgrade);
        EXPECT_EQ(w.shown(m->cardsButton), !c.canUpgrade);
        EXPECT_EQ(w.shown(m->RvObj), c.isRv);
    }
}

// With 299 coins against a price of 300, the press can only ask for the video; the level rises
// once its result is in. The 30 cards are used up, the requirement moves from 30 to 40, and the
// 299 coins stay.
TEST(ArmoryScreen, AVideoLevelUpTakesNoCoinsAndStartsTheNextRequirementAtZero) {
    ScreenWorld w;
    w.start(299, 30);
    w.videos(desktop::AdOutcome::Success);
    w.screen->OpenArmory(true);
    w.missile()->UpgardeLevel();
    EXPECT_TRUE(w.screen->isVideoPending);
    EXPECT_EQ(w.missile()->currentLevel, 2);  // nothing before the video has played
    w.engine.runFor(3);
    EXPECT_EQ(w.missile()->currentLevel, 3);
    EXPECT_EQ(w.missile()->currentCard, 0);
    EXPECT_EQ(w.missile()->totalCard, 40);
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 299);
    // The whole record is compared, so a renamed, reordered or added field fails here just as a
    // wrong level does.
    EXPECT_EQ(w.file("RocketSave"), R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":1,"upgrades":[3,0,0,0,0,0]})");
    EXPECT_NE(w.file("CardSave").find(R"("currentRocketCards":[0,)"), std::string::npos);
}

// Of 400 coins the missile takes 300 and leaves exactly the 100 that the plane needs beside its 10
// cards. The plane's press would therefore succeed but for upgradeBusy, which one card's level-up
// sets for the others too.
TEST(ArmoryScreen, ACoinLevelUpIsStoredAtThePressAndASecondPressStartsNothing) {
    ScreenWorld w;
    w.start(400, 30, 10);
    w.screen->OpenArmory(true);
    w.missile()->UpgardeLevel();
    // Stored before a single frame of the animation.
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 100);
    EXPECT_EQ(w.file("RocketSave"), R"({"currentRocketNo":0,"totalUnlocked":1,"nextBaseLevel":1,"upgrades":[3,0,0,0,0,0]})");
    EXPECT_NE(w.file("CardSave").find(R"("currentRocketCards":[0,)"), std::string::npos);
    EXPECT_TRUE(w.screen->upgradeBusy());

    // The plane could pay its 100 too, but not while the missile's level-up shows.
    ASSERT_TRUE(w.plane(0)->canUpgrade);
    w.plane(0)->UpgardeLevel();
    w.missile()->UpgardeLevel();
    EXPECT_EQ(w.plane(0)->currentLevel, 0);
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 100);

    w.engine.runFor(2);
    EXPECT_FALSE(w.screen->upgradeBusy());
    w.plane(0)->UpgardeLevel();
    EXPECT_EQ(w.plane(0)->currentLevel, 1);
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 0);
}

TEST(ArmoryScreen, TheCoinsFinishingTheirFlightCountThePriceDown) {
    ScreenWorld w;
    w.start(400, 30);
    eng::LogCapture::install().clear();
    w.screen->OpenArmory(true);
    w.missile()->UpgardeLevel();
    const auto counted = [] {
        const auto lines = eng::LogCapture::installed()->lines();
        return std::count(lines.begin(), lines.end(), "Reducing Cash");
    };
    // The coins live 0.4 s: born in the first frame after the press, gone 24 frames later.
    w.engine.run(24);
    EXPECT_EQ(counted(), 0);
    // At 60 frames a second 0.4 s is 24 frames: coins born in frame 1 are gone in frame 25. The
    // run of 24 stops one frame short, and this one brings the line.
    w.engine.run(1);
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(w.screen->MoneyFillParticle->finishedCount(), 1);
    w.engine.runFor(2);
    EXPECT_FALSE(w.screen->upgradeBusy());
    EXPECT_EQ(counted(), 1);
}

// A coin level-up killed at each step of its writes: the restarted game finds the coins, the level
// and the cards of before the press, or all three of after it.
TEST(ArmoryScreen, AKilledCoinLevelUpLeavesTheCoinsTheLevelAndTheCardsAgreeing) {
    constexpr int kDone = 1 << 20;
    int before = 0, after = 0;
    // Each round lets the writer get one report further before the kill. When kill passes the
    // number of write steps, the last report is kDone, a value far above the steps counted up from
    // 1, and the loop ends after checking that completed run as well.
    for (int kill = 1; kill < 100; ++kill) {
        testing_support::TempDir data;
        const int last = testing_support::killAfterReports(kill, [&](const testing_support::ReportStep& report) {
            ScreenWorld w(data.path());
            w.start(400, 30);
            w.screen->OpenArmory(true);
            // Installed after the seeding and the opening, so that step 1 is the level-up's own
            // first write step. The observer is a pointer to this local, so it must be taken out
            // again before steps goes out of scope.
            StepReporter steps(report);
            eng::setStoreObserver(&steps);
            w.missile()->UpgardeLevel();
            eng::setStoreObserver(nullptr);
            report(kDone);
        });
        ScreenWorld restarted(data.path());
        // This must be load and not start, which would write 400 coins and 30 cards over whatever
        // the killed run left on disk.
        restarted.load();
        const int cash = restarted.prefs.getInt("cashPref", -1);
        const int level = restarted.missile()->currentLevel;
        const int cards = restarted.missile()->currentCard;
        SCOPED_TRACE("killed after step " + std::to_string(last));
        // The coins decide the side and the rest must follow: 400 goes with level 2 and 30 cards,
        // anything else must be 100 with level 3 and none. A mix such as 100 coins at level 2
        // fails.
        if (cash == 400) {
            ++before;
            EXPECT_EQ(level, 2);
            EXPECT_EQ(cards, 30);
        } else {
            ++after;
            EXPECT_EQ(cash, 100);
            EXPECT_EQ(level, 3);
            EXPECT_EQ(cards, 0);
        }
        if (last == kDone) break;
    }
    // Kills that all fell on one side would satisfy the checks above without ever crossing the
    // switch, so both outcomes have to occur.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

// isRv was worked out at 300 coins and is out of date by the time of the press, so the level-up
// has to read the coins again. At 300 - 1 = 299 it is one short: nothing is taken and the card is
// redrawn with the video mark.
TEST(ArmoryScreen, CoinsSpentSinceTheCardLookedChargeNothingAndShowTheVideoMark) {
    ScreenWorld w;
    w.start(300, 30);
    w.screen->OpenArmory(true);
    ASSERT_FALSE(w.missile()->isRv);
    w.screen->UI->ReduceCash(1);  // spent elsewhere after the card was drawn
    w.missile()->UpgardeLevel();
    EXPECT_EQ(w.missile()->currentLevel, 2);
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 299);
    EXPECT_TRUE(w.missile()->isRv);
    EXPECT_TRUE(w.shown(w.missile()->RvObj));
    EXPECT_FALSE(w.screen->upgradeBusy());
}

TEST(ArmoryScreen, WhileTheVideoIsPendingNoLevelUpStartsAndAFailureFreesTheButtons) {
    ScreenWorld w;
    w.start(50, 30);
    w.videos(desktop::AdOutcome::Failure);
    w.openPanel(w.missile());
    w.screen->UpgradeCurrentArmoryItem();
    ASSERT_TRUE(w.screen->isVideoPending);
    w.screen->UpgradeCurrentArmoryItem();
    w.missile()->UpgardeLevel();
    w.engine.runFor(3);
    EXPECT_FALSE(w.screen->isVideoPending);
    EXPECT_EQ(w.missile()->currentLevel, 2);
    EXPECT_EQ(w.prefs.getInt("cashPref", -1), 50);
    nlohmann::ordered_json ads;
    admanager::Instance->writeState(ads);
    // Three presses, two on the panel and one on the card, make one request; both ways in respect
    // the same pending flag.
    EXPECT_EQ(ads["requests"], 1);
    // Free again: the next press asks once more.
    w.screen->UpgradeCurrentArmoryItem();
    EXPECT_TRUE(w.screen->isVideoPending);
}

// The lock outranks the card count: with no cards an unlocked item would show cardsButton, but
// here that is hidden too. The 100000 coins rule out the price as the reason.
TEST(ArmoryScreen, ALockedPlaneShowsTheBaseLevelItNeedsAndNoButtons) {
    ScreenWorld w;
    w.start(100000, 0);
    ArmoryItem* locked = w.plane(1);
    EXPECT_FALSE(locked->isItemActive);
    EXPECT_FALSE(w.shown(locked->cashButton));
    EXPECT_FALSE(w.shown(locked->cardsButton));
    w.screen->OpenArmory(true);
    w.screen->ShowCategory(ArmoryItem::Plane);
    locked->OpenArmoryIventory();
    ArmoryItemPanel* p = w.screen->armoryItem.get();
    ASSERT_TRUE(w.shown("armoryInfoPanel"));
    EXPECT_TRUE(w.shown("BaseLockedObjText"));
    EXPECT_EQ(p->BaseLockedObjText->text(), "基地达到2级");
    for (const char* button : {"EquipButton", "Equipped", "LevelUpButton", "CardsButton"})
        EXPECT_FALSE(w.shown(button)) << button;
    // Equipping from a locked panel must change nothing in memory or on disk. The file check also
    // holds if PlaneSave was never written, because file then returns a placeholder text.
    w.screen->EquipItem();
    EXPECT_EQ(w.screen->currentPlaneNo, 0);
    EXPECT_EQ(w.file("PlaneSave").find(R"("currentPlaneNo":1)"), std::string::npos);
}

TEST(ArmoryScreen, EquippingAnUnlockedPlaneShowsItsModelAtOnce) {
    ScreenWorld w;
    // This has to come before start, which loads the scene but leaves PlaneSave alone. A
    // totalUnlocked of 2 opens planes 0 and 1.
    w.write("PlaneSave", R"({"currentPlaneNo":0,"totalUnlocked":2,"nextBaseLevel":1,"upgrades":[0,0,0,0,0,0]})");
    w.start(0, 0);
    planeCntrlr* flying = w.engine.findComponent<planeCntrlr>(true);
    ASSERT_NE(flying, nullptr);
    ASSERT_TRUE(flying->planeParent);
    eng::Transform& models = flying->planeParent->transform();
    ASSERT_GE(models.childCount(), 2);
    EXPECT_TRUE(models.child(0)->object().activeSelf());
    w.openPanel(w.plane(1));
    w.screen->EquipItem();
    EXPECT_EQ(w.screen->currentPlaneNo, 1);
    EXPECT_EQ(shopmanager::Instance->selectedPlaneNo, 1);
    // No frame runs between EquipItem and these checks, so the models must be switched inside the
    // call and not in a later update.
    EXPECT_FALSE(models.child(0)->object().activeSelf());
    EXPECT_TRUE(models.child(1)->object().activeSelf());
}

// The stored level number counts from zero: 2 is the third level and 3 the fourth. So 1 shows
// neither, 2 the button alone, and 3 both.
TEST(ArmoryScreen, TheMenuShowsTheArmoryFromTheThirdLevelAndTheStripFromTheFourth) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        ScreenWorld w;
        w.start(0, 0, 0, level);
        EXPECT_EQ(w.on("armoryButton"), level >= 2);
        EXPECT_EQ(w.on("menuItemPanel"), level >= 3);
    }
}

TEST(ArmoryScreen, TheNewItemDotComesBeforeTheUpgradeDot) {
    {
        ScreenWorld w;
        w.start(300, 30, 0, 4, R"({"isNewItem":true,"isItemUpgrade":false})");
        EXPECT_TRUE(w.shown("newItemIndicator"));
        EXPECT_FALSE(w.shown("upgradeIndicator"));
        w.screen->OpenArmory(true);  // looked at: the new-item mark is cleared
        w.screen->CloseArmory();
        EXPECT_FALSE(w.shown("newItemIndicator"));
        EXPECT_TRUE(w.shown("upgradeIndicator"));
        EXPECT_EQ(w.file("IndicatorSave"), R"({"isNewItem":false,"isItemUpgrade":true})");
    }
    {
        ScreenWorld w;  // nothing affordable: no dot, and the hint is taken back
        // With 299 coins the missile could still level up by video, but that does not earn the
        // dot; the coins must cover the price. Starting the scene is enough to rewrite the stored
        // hint.
        w.start(299, 30, 0, 4, R"({"isNewItem":false,"isItemUpgrade":true})");
        EXPECT_FALSE(w.shown("upgradeIndicator"));
        EXPECT_EQ(w.file("IndicatorSave"), R"({"isNewItem":false,"isItemUpgrade":false})");
    }
}

TEST(ArmoryScreen, ClosingTheArmoryCarriesOutTheHeldBackLanding) {
    ScreenWorld w;
    w.start(0, 0);
    w.screen->OpenArmory(true);
    // The flag is static and would outlive this scene, so CloseArmory has to clear it as well as
    // act on it.
    metamanager::hangerForceLand = true;
    w.screen->CloseArmory();
    EXPECT_FALSE(metamanager::hangerForceLand);
    EXPECT_TRUE(w.shown("menuPanel"));
    // Without a base scene to land in, the loading panel does not stay up.
    EXPECT_FALSE(w.shown("loadingPanel"));
}

// Needed 5, 3 stars in the crate, a level of two: the bar runs linearly from 3 to 5 in 0.7 s, then
// the crate turns full and pulses until the panel goes.
TEST(ArmoryScreen, TheWinBarFillsToTheCrateAndTheFullCratePulses) {
    ScreenWorld w;
    w.start(0, 0);
    ArmoryUI* ui = w.screen;
    ui->armorySave->loot.currentStars = 3;
    ui->armorySave->loot.NextStarsCount = 5;
    ui->SetWinLootBoxSlider(2, false);
    EXPECT_EQ(ui->winLootText->text(), "3/5");
    ui->LoadWinlootFiller();
    // Half of the 0.7 s gives half of the two stars: 3 + 2 * 0.5 = 4. The tolerance is about one
    // frame's travel, 2 / 0.7 / 60 = 0.048.
    w.engine.runFor(0.35);
    EXPECT_NEAR(ui->winLootSlider->value(), 4.0f, 0.05f);
    EXPECT_EQ(ui->winLootText->text(), "4/5");
    EXPECT_NE(ui->winlootBoxImg->sprite(), "crate_full");
    w.engine.runFor(0.36);
    EXPECT_EQ(ui->winLootSlider->value(), 5.0f);
    EXPECT_EQ(ui->winlootBoxImg->sprite(), "crate_full");
    std::vector<float> scales;
    // Two seconds are sampled frame by frame, because a single look could catch the pulse at
    // either end. The low bound shows that the crate returns to its normal size between swings.
    for (int i = 0; i < 120; ++i) {
        w.engine.step();
        scales.push_back(ui->winChestObj->transform().localScale().x);
    }
    const auto [least, most] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*most, 1.05f);  // out by up to 0.15, again and again
    EXPECT_LT(*least, 1.01f);
    w.engine.runFor(10);
    float later = 0;
    for (int i = 0; i < 42; ++i) {
        w.engine.step();
        later = std::max(later, ui->winChestObj->transform().localScale().x);
    }
    EXPECT_GT(later, 1.05f);
}
