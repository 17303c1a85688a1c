// The skin shop of the run level as the game builds it: what a card shows, buying with coins or a
// video, what an owned skin puts on the plane, and the pools the rewards draw from.
#include <gtest/gtest.h>

#include <string>

#include "ShopWorld.h"
#include "common/KilledWriter.h"
#include "common/StoreSteps.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/admanager.h"
#include "game/economy/shopObj.h"
#include "game/services/util/MyTipManager.h"

namespace {

using shop_test::ShopWorld;

// The save is compared as text, so the order of the keys and the spacing count as well as the
// values. Nine common flags, of which skin 0 is owned from the start, and six epic ones.
const char* kNoSkinBought =
    R"({"rareSkinsUnlock":[1,0,0,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":0})";
// A purchase changes two things in the save: the skin's flag and the selected skin.
const char* kSkinOneBought =
    R"({"rareSkinsUnlock":[1,1,0,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":1})";

TEST(Shop, ACardShowsALockAPriceInCoinsAVideoOrThatItIsOwned) {
    // The looks exclude each other and are decided in this order: owned, then locked by level,
    // then coins if they cover the price, else the video.
    enum class Look { Locked, Coins, Video, Owned };
    struct Case {
        int levelNo, cash;
        bool owned;
        Look look;
    } const cases[] = {
        {3, 10000, false, Look::Locked},  // level 4 of a card from level 5
        {4, 4000, false, Look::Coins},    // level 5: the coins just suffice
        {4, 3999, false, Look::Video},    // a coin short
        {3, 10000, true, Look::Owned},    // owned before its level comes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.levelNo) + ", " + std::to_string(c.cash) + " coins");
        ShopWorld w;
        // The save has to be on disk before start, which loads the level and with it the owned
        // skins.
        if (c.owned)
            w.write(
                "SkinSave",
                R"({"rareSkinsUnlock":[1,0,1,0,0,0,0,0,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":0})");
        w.start(c.cash, c.levelNo);
        shopItems* card = w.card(false, 2);
        // The card counts levels from 1 and levelNo from 0, so 5 here opens at level index 4. It
        // is set before OpenShop, which draws the card from it.
        card->UnlocklevelNo = 5;
        w.shop->OpenShop(false);
        EXPECT_EQ(w.shown(card->lockObj), c.look == Look::Locked);
        EXPECT_EQ(w.shown(card->UnLockedItemObj), c.look == Look::Coins || c.look == Look::Video);
        EXPECT_EQ(w.shown(card->CashButton), c.look == Look::Coins);
        EXPECT_EQ(w.shown(card->RvButton), c.look == Look::Video);
        EXPECT_EQ(card->isRv, c.look == Look::Video);
        EXPECT_EQ(card->isUnlocked, c.look == Look::Owned);
        // Locked and owned cards share LockedItemObj and its text; lockObj tells them apart, as it
        // shows on a locked card only.
        const std::string reach = c.look == Look::Locked ? "达到关卡5" : c.look == Look::Owned ? "已拥有" : "";
        if (!reach.empty()) EXPECT_EQ(card->reachLevelText->text(), reach);
        EXPECT_EQ(w.shown(card->LockedItemObj), !reach.empty());
        if (c.look == Look::Coins) EXPECT_EQ(card->ItemPriceText->text(), "4000");
    }
}

TEST(Shop, APriceAbove99999ShowsInTheSmallerFont) {
    ShopWorld w;
    w.start(0, 29);
    shopItems* card = w.card(true, 5);
    // The larger price comes first on the same card, so the second round also proves that the font
    // size goes back up to 56.
    for (const auto& [money, size] : {std::pair{100000, 45.0f}, std::pair{99999, 56.0f}}) {
        card->Money = money;
        card->SetPriceValue(false);
        EXPECT_EQ(card->ItemPriceText->text(), std::to_string(money));
        EXPECT_EQ(card->ItemPriceText->fontSize, size) << money;
    }
}

TEST(Shop, ACoinPurchasePaysOnceStoresTheSkinEquipsItAndRefreshesBothTabs) {
    ShopWorld w;
    w.start(5000);
    w.shop->OpenShop(false);
    shopItems* one = w.card(false, 1);
    shopItems* two = w.card(false, 2);
    ASSERT_FALSE(two->isRv);  // 4,000 of 5,000
    // Nine common skins less skin 0, which is owned from the start. The pool holds what a reward
    // may still offer.
    ASSERT_EQ(w.shop->commonSkinsShopReward.size(), 8u);
    one->BuyItem();
    one->BuyItem();  // the second press of the same purchase
    // 5,000 less one price of 2,000; a second charge would leave 1,000.
    EXPECT_EQ(w.cash(), 3000);
    EXPECT_EQ(w.file("SkinSave"), kSkinOneBought);
    EXPECT_TRUE(one->isUnlocked);
    EXPECT_EQ(w.shop->SKinSelectedNo, 1);
    EXPECT_FALSE(w.shop->isEpicSkins);
    EXPECT_EQ(w.shop->pC->jetSkin[0]->material().getTexture(eng::Material::kMainTexture), "planeSkin1");
    EXPECT_EQ(w.shop->commonSkinsShopReward.size(), 7u);
    // A common purchase takes nothing from the epic pool.
    EXPECT_EQ(w.shop->epicSkinsShopReward.size(), 6u);
    // 3,000 left: the next card, and the epic tab's first, now offer the video.
    EXPECT_TRUE(two->isRv);
    EXPECT_TRUE(w.shown(two->RvButton));
    EXPECT_TRUE(w.card(true, 0)->isRv);
    EXPECT_EQ(w.shop->sO->shownSkin, "planeSkin1");
}

TEST(Shop, CoinsSpentSinceTheCardLookedChargeNothingAndTheCardOffersTheVideo) {
    ShopWorld w;
    w.start(2000);
    w.shop->OpenShop(false);
    shopItems* one = w.card(false, 1);
    ASSERT_FALSE(one->isRv);
    // The card still believes it can be paid in coins: isRv was settled at 2,000, and now 1,999
    // are left. BuyItem has to check the coins again when pressed rather than rely on what the
    // card shows.
    w.shop->pC->UI->ReduceCash(1);  // spent elsewhere after the card was drawn
    one->BuyItem();
    EXPECT_EQ(w.cash(), 1999);
    EXPECT_FALSE(one->isUnlocked);
    EXPECT_TRUE(one->isRv);
    EXPECT_TRUE(w.shown(one->RvButton));
    // The save exists even though nothing was bought, in its starting form.
    EXPECT_EQ(w.file("SkinSave"), kNoSkinBought);
}

TEST(Shop, AVideoPurchaseGrantsOnlyWhenTheVideoPlayed) {
    struct Case {
        desktop::AdOutcome outcome;
        bool owned;
    } const cases[] = {{desktop::AdOutcome::Success, true}, {desktop::AdOutcome::Failure, false}};
    for (const Case& c : cases) {
        ShopWorld w;
        w.videos("skin_mfzs", c.outcome);
        // 100 coins are below the price of 2,000, so the card offers the video and BuyItem asks
        // for one instead of charging.
        w.start(100);
        w.shop->OpenShop(false);
        shopItems* one = w.card(false, 1);
        ASSERT_TRUE(one->isRv);
        one->BuyItem();
        EXPECT_TRUE(one->isVideoPending);
        EXPECT_FALSE(one->isUnlocked);  // nothing before the video has played
        one->BuyItem();                 // a press while it plays
        // The video ends on engine time; until the engine runs, the purchase stays pending.
        w.engine.runFor(3);
        EXPECT_FALSE(one->isVideoPending);
        EXPECT_EQ(one->isUnlocked, c.owned);
        EXPECT_EQ(w.cash(), 100);
        EXPECT_EQ(w.file("SkinSave"), c.owned ? kSkinOneBought : kNoSkinBought);
        nlohmann::ordered_json ads;
        admanager::Instance->writeState(ads);
        // Two presses, one request: isVideoPending swallows the second.
        EXPECT_EQ(ads["requests"], 1);
    }
}

TEST(Shop, WithNoVideoReadyTheVideoOfferSaysTheCoinsAreShort) {
    ShopWorld w;
    w.videos("skin_mfzs", desktop::AdOutcome::NotReady);
    w.start(100);
    w.shop->OpenShop(false);
    shopItems* one = w.card(false, 1);
    one->BuyItem();
    // With no video to wait for, the purchase must not stay pending, or the card would ignore
    // later presses.
    EXPECT_FALSE(one->isVideoPending);
    EXPECT_FALSE(one->isUnlocked);
    const MyTipManager* tips = w.engine.findComponent<MyTipManager>(true);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->tipText->text(), "金币不足");
}

// A coin purchase killed at each step of its writes: the restarted game has the coins and no
// skin, or the skin and the coins less its price, never one without the other.
TEST(Shop, AKilledCoinPurchaseLeavesTheCoinsAndTheSkinAgreeing) {
    // Reported once the purchase has returned. The value lies far above the step numbers, so it
    // can't be mistaken for one of them.
    constexpr int kDone = 1 << 20;
    int before = 0, after = 0;
    // Each round allows one more report than the last, on a data folder of its own. The bound only
    // stops the loop if kDone is not reached.
    for (int kill = 1; kill < 100; ++kill) {
        testing_support::TempDir data;
        const int last = testing_support::killAfterReports(kill, [&](const testing_support::ReportStep& report) {
            ShopWorld w(data.path());
            w.start(5000);
            w.shop->OpenShop(false);
            testing_support::StoreStepReporter steps(report);
            // Observed only from here, so the writes of loading and of opening the shop are not
            // counted as steps. The observer is a local object and is unset before it goes out of
            // scope.
            eng::setStoreObserver(&steps);
            w.card(false, 1)->BuyItem();
            eng::setStoreObserver(nullptr);
            report(kDone);
        });
        ShopWorld restarted(data.path());
        // load, not start: start would write 5,000 coins over the result being checked.
        restarted.load();
        SCOPED_TRACE("killed after step " + std::to_string(last));
        const bool owned = restarted.card(false, 1)->isUnlocked;
        // The coins tell which side of the purchase the kill fell on, and the skin must agree. Any
        // amount other than 5,000 has to be exactly 3,000.
        if (restarted.cash() == 5000) {
            ++before;
            EXPECT_FALSE(owned);
        } else {
            ++after;
            EXPECT_EQ(restarted.cash(), 3000);
            EXPECT_TRUE(owned);
            EXPECT_EQ(restarted.shop->SKinSelectedNo, 1);
        }
        // The round that reached kDone ran the whole purchase; it is checked like the others, then
        // the loop ends.
        if (last == kDone) break;
    }
    // Both outcomes must have occurred. If the kills had all fallen on one side, the checks above
    // would have covered only half of the promise.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

TEST(Shop, EpicSkinFourFliesWithoutTheNormalBladeAndEveryOtherSkinWithIt) {
    ShopWorld w;
    w.start(0);
    eng::SceneObject* blade = w.shop->normalBlade.get();
    ASSERT_NE(blade, nullptr);
    // Children are laid out by skin, then by plane: child(4)->child(0) is the part of epic skin 4
    // on plane 0.
    eng::Transform& extras = w.shop->epicExtraObj->transform();
    struct Case {
        bool epic;
        int skin;
        bool blade;
    } const cases[] = {{true, 4, false}, {true, 0, true}, {true, 5, true}, {false, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.epic ? "epic " : "common ") + std::to_string(c.skin));
        // Puts the skin on directly, with no card or price involved. The first case hides the
        // blade, so the second also shows that it comes back.
        w.shop->UnlockJetSkin(c.epic, c.skin);
        EXPECT_EQ(blade->activeSelf(), c.blade);
        // Only the worn epic skin's part for the equipped plane (0) shows.
        for (int s = 0; s < extras.childCount(); ++s)
            for (int p = 0; p < extras.child(s)->childCount(); ++p)
                EXPECT_EQ(extras.child(s)->child(p)->object().activeSelf(), c.epic && s == c.skin && p == 0) << s << "/" << p;
    }
}

TEST(Shop, ASkinIndexOutsideTheTexturesWearsCommonSkinZero) {
    ShopWorld w;
    w.start(0);
    // Six epic and nine common textures make 6 and 9 the first indexes past the end. An epic index
    // out of range falls back to the common family too, not to epic skin 0.
    for (const auto& [epic, skin] : {std::pair{true, 6}, std::pair{false, 9}, std::pair{true, -1}}) {
        w.shop->UnlockJetSkin(epic, skin);
        EXPECT_FALSE(w.shop->isEpicSkins);
        EXPECT_EQ(w.shop->SKinSelectedNo, 0);
        EXPECT_EQ(w.shop->pC->jetSkin[0]->material().getTexture(eng::Material::kMainTexture), "planeSkin0");
    }
}

TEST(Shop, AnOldSaveWithFewerSkinsIsPaddedToTheShop) {
    ShopWorld w;
    // Four common and two epic flags, as against nine and six in the shop. The missing ones are
    // filled with 0, and the 7, which is neither 0 nor 1, reads as not owned.
    w.write("SkinSave", R"({"rareSkinsUnlock":[1,1,0,0],"epicSkinsUnlock":[0,7],"isEpicSkin":false,"selectedSkinNo":1})");
    w.start(0);
    const ArmoryDataSaver* save = w.shop->armoryData.get();
    EXPECT_EQ(save->skin.rareSkinsUnlock, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(save->skin.epicSkinsUnlock, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(w.card(false, 1)->isUnlocked);
    // Nine common skins less the two owned.
    EXPECT_EQ(w.shop->commonSkinsShopReward.size(), 7u);
}

TEST(Shop, BuyingTheLastCommonSkinEmptiesItsPoolAndTheBarOffersAnEpicSkinInstead) {
    ShopWorld w;
    w.write("SkinSave",
            R"({"rareSkinsUnlock":[1,1,1,1,1,1,1,1,0],"epicSkinsUnlock":[0,0,0,0,0,0],"isEpicSkin":false,"selectedSkinNo":0})");
    w.start(60000, 29);
    ASSERT_EQ(w.shop->commonSkinsShopReward.size(), 1u);
    w.card(false, 8)->BuyItem();
    // The last common card costs 48,000.
    EXPECT_EQ(w.cash(), 12000);
    EXPECT_TRUE(w.shop->commonSkinsShopReward.empty());
    RewardLoader* bar = w.shop->pC->UI->rL.get();
    bar->isPlaneReward = 2;  // the common turn
    // Turns 0 and 1 belong to the epic skins, 2 and 3 to the common ones. With no common skin
    // left, the turn goes from 2 to 0 and an epic card is picked.
    bar->AssignReward();
    ASSERT_NE(bar->currentReward, nullptr);
    EXPECT_TRUE(bar->currentReward->isEpic);
    EXPECT_TRUE(bar->isEpic);
    EXPECT_EQ(bar->isPlaneReward, 0);
}

TEST(Shop, TheBaseSkinVideoGoesOnToTheBaseOnlyWhenItPlayed) {
    struct Case {
        // Without a video the outcome plays no part: the level ends at once and no request is
        // made, even though the placement is set to fail.
        bool isRv;
        desktop::AdOutcome outcome;
        bool atOnce, afterVideo;
    } const cases[] = {{false, desktop::AdOutcome::Failure, true, true},
                       {true, desktop::AdOutcome::Success, false, true},
                       {true, desktop::AdOutcome::Failure, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isRv ? "video " : "no video ") +
                     (c.outcome == desktop::AdOutcome::Success ? "played" : "failed"));
        ShopWorld w;
        w.videos("skin_mfzs", c.outcome);
        w.start(0);
        const IngameUI* ui = w.shop->pC->UI.get();
        w.shop->RvBaseSkinReward(c.isRv);
        EXPECT_EQ(ui->isEnd(), c.atOnce);
        if (c.isRv) w.shop->RvBaseSkinReward(c.isRv);  // a second press while the video plays asks nothing more
        w.engine.runFor(3);
        // A failed video leaves the player where they were, so the level has not ended.
        EXPECT_EQ(ui->isEnd(), c.afterVideo);
        nlohmann::ordered_json ads;
        admanager::Instance->writeState(ads);
        EXPECT_EQ(ads["requests"], c.isRv ? 1 : 0);
    }
}

}  // namespace
