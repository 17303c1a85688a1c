/*
 * Runs the armory screen and carries the equipped items into the plane, the swarm and the gun.
 * start copies the equipped numbers from the save, sets up the cards and pushes the abilities;
 * EquipItem repeats that push for one category. A level-up goes through UpgradeCurrentArmoryItem,
 * is paid by coins or a video and stored at once, and only then animated from
 * startUpgradeAnimation over ReduceCash to finishUpgradeAnimation. While that runs, upgradeBusy
 * blocks closing the screen and a second level-up from the panel. CheckCloseIndi keeps the upgrade
 * dot in step with coins and cards.
 */
#include "game/armory/ArmoryUI.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryItemPanel.h"
#include "game/armory/LootManager.h"
#include "game/base/metamanager.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/services/ads/AD.h"

namespace {
// A saved index can point past a catalogue that has since shrunk.
template <class List>
bool isItem(const List& items, int index, const char* category) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. In a list of
    // 5, index 4 passes and index 5 is logged and refused.
    if (index >= 0 && static_cast<size_t>(index) < items.size()) return true;
    spdlog::error("The equipped {} {} is not in the catalogue; its abilities are not applied", category, index);
    return false;
}

int levelNo() { return IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0; }
}  // namespace

ArmoryUI::ArmoryUI() {
    ENG_OP(operations(), GetPlaneAbilities);
    ENG_OP(operations(), GetGunAbilities);
    ENG_OP(operations(), GetRocketAbilities);
    ENG_OP(operations(), OpenArmory);
    ENG_OP(operations(), LoadOutButton);
    ENG_OP(operations(), CloseArmory);
    ENG_OP(operations(), OpenSkins);
    ENG_OP(operations(), CloseSkins);
    ENG_OP(operations(), StartGame);
    ENG_OP(operations(), CloseArmoryItemPanel);
    ENG_OP(operations(), EquipItem);
    ENG_OP(operations(), UpgradeCurrentArmoryItem);
    ENG_OP(operations(), ReduceCash);
    ENG_OP(operations(), CheckShopItems);
    ENG_OP(operations(), CheckCloseIndi);
    ENG_OP(operations(), ShowCategory);
}

// Prepares the loot bar of the win screen: text and slider show the saved stars, while addVal goes
// only into the target that LoadWinlootFiller animates to. With 1 of 3 stars saved and addVal 2,
// the bar reads "1/3" and the target becomes 3. A negative addVal counts as 0, and the save itself
// is not written here.
void ArmoryUI::SetWinLootBoxSlider(int addVal, bool) {
    if (!armorySave) return;
    currentLootWinValue = armorySave->loot.currentStars;
    NextLootWinValue = armorySave->loot.NextStarsCount;
    if (winLootText) winLootText->setText(std::to_string(currentLootWinValue) + "/" + std::to_string(NextLootWinValue));
    if (winLootSlider) {
        // A maximum of at least 1 keeps the slider's range from being empty when the save holds 0.
        winLootSlider->setMaxValue(static_cast<float>(std::max(1, NextLootWinValue)));
        winLootSlider->setValue(static_cast<float>(currentLootWinValue));
    }
    currentLootWinValue += std::max(0, addVal);
}

// Expects SetWinLootBoxSlider to have run, which sets the start of the slider and the target used
// here.
void ArmoryUI::LoadWinlootFiller() {
    if (!winLootSlider) return;
    // The time follows the target, not the distance: 1 takes 0.3 s, 2 takes 0.5 s, and other
    // values, 0 included, take 0.7 s.
    const double seconds = currentLootWinValue == 1 ? 0.3 : currentLootWinValue == 2 ? 0.5 : 0.7;
    // The tween can outlive this screen, so its callbacks hold a Ref and test it instead of
    // capturing this.
    eng::Ref<ArmoryUI> self = this;
    eng::tween::sliderValue(*winLootSlider, static_cast<float>(currentLootWinValue), seconds,
                            {.ease = eng::Ease::Linear,
                             .onUpdate =
                                 [self] {
                                     if (!self || !self->winLootSlider || !self->winLootText) return;
                                     // The cast drops the fraction, so the count steps up only
                                     // when a whole star is reached: 1.9 still reads 1.
                                     self->winLootText->setText(std::to_string(static_cast<int>(self->winLootSlider->value())) +
                                                                "/" + std::to_string(self->NextLootWinValue));
                                 },
                             .onComplete =
                                 [self] {
                                     ArmoryUI* ui = self.get();
                                     // Only a full box goes on from here. The target is then cut
                                     // to what the box needs, so 4 of 3 ends as 3.
                                     if (!ui || ui->currentLootWinValue < ui->NextLootWinValue) return;
                                     if (ui->winlootBoxImg) ui->winlootBoxImg->setSprite(ui->completeLootSprite);
                                     ui->currentLootWinValue = ui->NextLootWinValue;
                                     if (ui->winChestObj)
                                         eng::tween::punchScale(ui->winChestObj->transform(), eng::Vec3(0.15f), 0.7, 2, 0.1f,
                                                                {.loops = -1});
                                 }});
}

// Needs the save and the card lists in place. Each category's cards are loaded before its
// abilities are pushed, and the indicators come last because opening the armory below can change
// them.
void ArmoryUI::start() {
    ArmoryDataSaver* save = armorySave.get();
    if (!save) {
        spdlog::error("ArmoryUI has no armory save; the equipped items are not applied");
        return;
    }
    if (!UI) UI = IngameUI::Instance;
    currentRocketNo = save->rocket.currentRocketNo;
    unlockedRockets = save->rocket.totalUnlocked;
    currentPlaneNo = save->plane.currentPlaneNo;
    unlockedPlanes = save->plane.totalUnlocked;
    currentGunNo = save->gun.currentGunNo;
    unlockedGuns = save->gun.totalUnlocked;

    // Without an IngameUI the level counts as 0, which hides all the buttons that depend on it.
    const int level = UI ? UI->levelNoPref : 0;
    if (armoryButton) armoryButton->setActive(level >= 2);
    if (skinButton) skinButton->setActive(level >= 2);
    if (menuItemPanel) menuItemPanel->setActive(level >= 2 && level != 2);
    if (rewardButton) rewardButton->setActive(level >= 3);
    refreshHeaders();

    // Planes first: the plane's capacity limits the swarm's start count.
    const auto load = [this](int category, int unlocked, int equipped) {
        // Cards with an index below the unlocked count are open: with 2 unlocked, items 0 and 1
        // are enabled and offered to the loot manager, and item 2 stays locked.
        for (ArmoryItem* card : cards(category)) {
            // Both links are set before the calls on the card that follow, so they are in place
            // from LoadValues on.
            card->armoryUI = this;
            card->armorySave = armorySave;
            card->LoadValues();
            if (card->itemIndex < unlocked) {
                card->EnableItem();
                if (lootM) lootM->AddLootItems(card);
            }
            if (card->itemIndex == equipped) card->SelectItem(false);
            else card->DeselectItem();
            card->CheckCardVal();  // a locked card shows neither button
        }
    };
    load(ArmoryItem::Plane, unlockedPlanes, currentPlaneNo);
    GetPlaneAbilities();
    load(ArmoryItem::Bomb, unlockedRockets, currentRocketNo);
    GetRocketAbilities();
    load(ArmoryItem::Gun, unlockedGuns, currentGunNo);
    GetGunAbilities();

    if (lootBoxSlider) {
        lootBoxSlider->setMaxValue(static_cast<float>(std::max(1, save->loot.NextStarsCount)));
        lootBoxSlider->setValue(static_cast<float>(save->loot.currentStars));
    }
    if (lootBoxText)
        lootBoxText->setText(std::to_string(save->loot.currentStars) + "/" + std::to_string(save->loot.NextStarsCount));

    // The static flag is taken down as it is used, so the armory opens by itself for one start and
    // not for the next. False keeps HangarButtonOpened from being reported, as nobody pressed the
    // button.
    if (IngameUI::showAds) {
        IngameUI::showAds = false;
        OpenArmory(false);
        if (level == 3) {
            isHangarOpen = true;
            if (menuPanel) menuPanel->setActive(false);
        }
    }
    // Read after the possible OpenArmory above, which clears the flag; read earlier, it would
    // light the dot for an item the player is already looking at.
    const bool newItem = save->indicator.isNewItem;
    if (newItemIndicator) newItemIndicator->setActive(newItem);
    // The two dots exclude each other, and the new-item dot wins.
    if (upgradeIndicator) upgradeIndicator->setActive(!newItem && save->indicator.isItemUpgrade);
    refreshMenuItems();
    CheckCloseIndi();
}

// Gives the live cards of one category in list order. Empty references are skipped, so a position
// in the result need not equal itemIndex, and callers compare itemIndex instead. An unknown
// category gives an empty list.
std::vector<ArmoryItem*> ArmoryUI::cards(int category) const {
    const std::vector<eng::Ref<ArmoryItem>>* list = category == ArmoryItem::Bomb    ? &rocketItems
                                                    : category == ArmoryItem::Plane ? &planeItems
                                                    : category == ArmoryItem::Gun   ? &gunItems
                                                                                    : nullptr;
    std::vector<ArmoryItem*> out;
    if (!list) return out;
    for (const auto& r : *list)
        if (ArmoryItem* c = r.get()) out.push_back(c);
    return out;
}

std::vector<ArmoryItem*> ArmoryUI::allCards() const {
    std::vector<ArmoryItem*> out;
    for (int c : {ArmoryItem::Bomb, ArmoryItem::Plane, ArmoryItem::Gun})
        for (ArmoryItem* card : cards(c)) out.push_back(card);
    return out;
}

// Brings the open cards up to date after something they depend on has changed, such as the coins.
// The item panel draws from its card, so it is refreshed after the cards and only while it is
// open.
void ArmoryUI::recheckCards() {
    for (ArmoryItem* card : allCards())
        if (card->isItemActive) card->CheckCardVal();
    if (isInfoPanelOpen && CurrentArmoryItem && armoryItem) armoryItem->RefreshButtons(*CurrentArmoryItem);
}

void ArmoryUI::refreshHeaders() {
    const ArmoryDataStorage* d = catalogue();
    if (!d) return;
    if (rocketUnlockedtext)
        rocketUnlockedtext->setText("导弹 " + std::to_string(unlockedRockets) + "/" + std::to_string(d->totalRockets));
    if (planeUnlockedtext)
        planeUnlockedtext->setText("飞机 " + std::to_string(unlockedPlanes) + "/" + std::to_string(d->totalPlanes));
    if (gunUnlockedtext) gunUnlockedtext->setText("枪械 " + std::to_string(unlockedGuns) + "/" + std::to_string(d->totalGuns));
}

void ArmoryUI::refreshMenuItems() {
    // Indexed by category number, so the order here has to match the values of Bomb, Plane and Gun
    // in ArmoryItem, as must the order of menuItems.
    const int equipped[] = {currentRocketNo, currentPlaneNo, currentGunNo};
    for (int c = 0; c < ArmoryItem::kCategoryCount; ++c) {
        for (ArmoryItem* card : cards(c)) {
            // If no card carries the equipped number, the menu slot keeps its former picture and
            // title.
            if (card->itemIndex != equipped[c]) continue;
            MenuItem& slot = menuItems[static_cast<size_t>(c)];
            if (slot.itemImg) slot.itemImg->setSprite(card->picture());
            if (slot.itemtext) slot.itemtext->setText(card->title());
        }
    }
}

// Asks the linked IngameUI first, then the global one, and reads the stored value only when
// neither exists. With no store either, the player counts as having 0 coins.
int ArmoryUI::playerCash() const {
    if (UI) return UI->cashPref;
    if (IngameUI* ui = IngameUI::Instance.get()) return ui->cashPref;
    eng::Prefs* prefs = engine().prefs();
    return prefs ? PrefKeys::cashPref.read(*prefs) : 0;
}

// True from the start of a level-up until finishUpgradeAnimation has cleaned up, and while a video
// is awaited. Both this screen's flag and the cards' own flags are needed, because a level-up
// started from a card sets only the card's.
bool ArmoryUI::upgradeBusy() const {
    if (isAnimating || isVideoPending) return true;
    for (ArmoryItem* card : allCards())
        if (card->isAnimating) return true;
    return false;
}

void ArmoryUI::ShowCategory(int category) {
    // A number out of range changes nothing, so shownCategory stays valid for the next OpenArmory.
    if (category < 0 || category >= ArmoryItem::kCategoryCount) return;
    shownCategory = category;
    for (size_t i = 0; i < categoryPages.size(); ++i)
        if (categoryPages[i]) categoryPages[i]->setActive(static_cast<int>(i) == category);
}

// ---- Open and close --------------------------------------------------------------------------

void ArmoryUI::OpenArmory(bool CallEvent) {
    // Coins and cards may have changed since the screen was last open, so the cards are judged
    // again before they are seen.
    recheckCards();
    if (menuPanel) menuPanel->setActive(false);
    if (armoryPanel) armoryPanel->setActive(true);
    if (armoryInfoPanel) armoryInfoPanel->setActive(false);
    isInfoPanelOpen = false;
    if (gM) gM->DisableAll();
    // Opening the armory counts as having seen the new item. The cleared flag is saved at once, so
    // the dot does not return at the next start.
    if (armorySave && armorySave->indicator.isNewItem) {
        armorySave->indicator.isNewItem = false;
        armorySave->SaveIndicatorData();
        if (newItemIndicator) newItemIndicator->setActive(false);
    }
    pluginScript* pS = pluginScript::Instance.get();
    if (pS) pS->HideBanner();
    if (pS && CallEvent) pS->HangarButtonOpened(levelNo());
    // Returns to the category shown last.
    ShowCategory(shownCategory);
}

void ArmoryUI::LoadOutButton() {
    // Passes false because this way in has its own report, loadOutTapped, and would otherwise be
    // counted as a hangar button press too.
    OpenArmory(false);
    if (pluginScript* pS = pluginScript::Instance.get()) pS->loadOutTapped(levelNo());
}

void ArmoryUI::CloseArmory() {
    // A level-up on show finishes on this screen first.
    if (upgradeBusy()) return;
    // Opened from the loot box, the menu was never shown; closing shows it all the same, else the
    // level could not be started.
    isHangarOpen = false;
    if (menuPanel) menuPanel->setActive(true);
    if (armoryPanel) armoryPanel->setActive(false);
    if (armoryInfoPanel) armoryInfoPanel->setActive(false);
    isInfoPanelOpen = false;
    if (gM) gM->EnableAll();
    CheckCloseIndi();
    if (pluginScript* pS = pluginScript::Instance.get()) pS->ShowBanner();
    // Normally the method ends here; the rest runs only for a landing that was held back, and the
    // flag is cleared first so that it is tried once.
    if (!metamanager::hangerForceLand) return;
    // The landing the level flow held back while the armory was open (IngameUI::LoadNewLevel).
    metamanager::hangerForceLand = false;
    IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    metamanager* meta = ui ? ui->metaM.get() : nullptr;
    if (!meta) return;
    if (ui->loadingPanel) ui->loadingPanel->setActive(true);
    // The loading panel goes up before the landing is asked for. If ForceLandBase returns false,
    // it is taken down again so that it does not stay over the menu.
    if (!meta->ForceLandBase() && ui->loadingPanel) ui->loadingPanel->setActive(false);
}

// isMenu names the screen the player came from. CloseSkins needs the same value, or it would show
// the other panel and leave the hidden one hidden.
void ArmoryUI::OpenSkins(bool isMenu) {
    if (isMenu && menuPanel) menuPanel->setActive(false);
    if (!isMenu && armoryPanel) armoryPanel->setActive(false);
    if (gM) gM->DisableControllers();
    if (pluginScript* pS = pluginScript::Instance.get()) pS->HideBanner();
    if (skinPanel) skinPanel->setActive(true);
}

void ArmoryUI::CloseSkins(bool isMenu) {
    if (isMenu && menuPanel) menuPanel->setActive(true);
    if (!isMenu && armoryPanel) armoryPanel->setActive(true);
    if (skinPanel) skinPanel->setActive(false);
}

void ArmoryUI::StartGame() {
    if (menuPanel) menuPanel->setActive(false);
}

void ArmoryUI::CloseArmoryItemPanel() {
    // The level-up still draws on this panel, so it stays open until the animation or the video is
    // done.
    if (upgradeBusy()) return;
    if (armoryInfoPanel) armoryInfoPanel->setActive(false);
    if (armoryPanel) armoryPanel->setActive(true);
    isInfoPanelOpen = false;
}

// ---- Equip -----------------------------------------------------------------------------------

void ArmoryUI::EquipItem() {
    // Works on CurrentArmoryItem. With no item, a locked one or no save, everything stays as it
    // is.
    ArmoryItem* item = CurrentArmoryItem.get();
    if (!item || !item->isItemActive || !armorySave) return;
    // One card per category is selected: the old one is released before the new one is taken, and
    // the other categories are not touched.
    for (ArmoryItem* card : cards(item->categoryNo))
        if (card != item && card->isSelectd) card->DeselectItem();
    item->SelectItem(true);
    switch (item->Variation) {
        case ArmoryItem::Plane:
            // The number is set before GetPlaneAbilities runs, because that method looks up the
            // abilities by it. The other two cases keep the same order.
            currentPlaneNo = item->itemIndex;
            // The plane on screen changes at once, not at the next scene load.
            if (shopmanager* shop = shopmanager::Instance.get()) shop->UnlockJet(currentPlaneNo);
            GetPlaneAbilities();
            break;
        case ArmoryItem::Gun:
            currentGunNo = item->itemIndex;
            // With no planeGunM in the scene, a ShooterCntrl gets the new guns instead.
            // GetGunAbilities then returns without pushing anything, since it needs planeGunM.
            if (planeGunM) planeGunM->ChangeGun(currentGunNo);
            else if (ShooterCntrl* turret = engine().findComponent<ShooterCntrl>(true)) turret->SetGuns(true);
            GetGunAbilities();
            break;
        case ArmoryItem::Bomb:
            currentRocketNo = item->itemIndex;
            // The missile is changed before its abilities are pushed, so the numbers arrive for
            // the new one.
            if (rC) {
                rC->ChangeRocket(currentRocketNo);
                rC->SetROcketVariants();
            }
            GetRocketAbilities();
            break;
    }
    refreshMenuItems();
    if (armoryItem) armoryItem->RefreshButtons(*item);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->ItemEquipped(item->title(), ArmoryItem::categoryName(item->categoryNo), levelNo());
}

// ---- Level-up --------------------------------------------------------------------------------

void ArmoryUI::UpgradeCurrentArmoryItem() {
    ArmoryItem* item = CurrentArmoryItem.get();
    if (!item || upgradeBusy() || !item->isItemActive) return;
    // The way of paying is noted before CheckCardVal judges the card again, so the press follows
    // the offer that was drawn on the button and not one worked out a moment later.
    const bool shownVideo = armoryItem ? armoryItem->isRV : item->isRv;
    item->CheckCardVal();
    // The button was out of date, for instance because the coins went elsewhere. The panel is
    // redrawn and nothing is charged.
    if (!item->canUpgrade) {
        if (armoryItem) armoryItem->RefreshButtons(*item);
        return;
    }
    if (shownVideo) {
        videoUpgrade(*item, true);
        return;
    }
    // The animation only shows a level-up that is already stored, so it starts only after the
    // payment went through.
    if (payUpgrade(*item)) startUpgradeAnimation(*item, true);
}

// Charges the coins and raises the level. False means that neither happened.
bool ArmoryUI::payUpgrade(ArmoryItem& item) {
    IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    eng::Prefs* prefs = engine().prefs();
    // Copied before UpgradeItem runs, so the report below names the amount that was charged even
    // if the card's price moves on.
    const int price = item.currentPrice;
    // The coins are read again at the press: what was spent since the card last looked is not there.
    if (!ui || playerCash() < price) {
        // Reached with 480 coins and a price of 500; exactly 500 is enough. The card and the open
        // panel are refreshed to show what the player can afford now.
        item.CheckCardVal();
        if (armoryItem && isInfoPanelOpen) armoryItem->RefreshButtons(item);
        return false;
    }
    // The coins, the level (category file) and the cards (card file) land together: a kill can
    // neither take the coins without the level nor give the level for nothing.
    const auto pay = [&] {
        ui->ReduceCash(static_cast<float>(price));
        item.UpgradeItem();
    };
    // Without a store the same two steps run in the same order, just not as one unit.
    if (prefs) prefs->transaction(pay);
    else pay();
    AD::OpenPlaque(AdNames::extra_fail);
    if (pluginScript* pS = pluginScript::Instance.get()) {
        const std::string category = ArmoryItem::categoryName(item.categoryNo);
        // Sent after the payment, so currentLevel is already the new one; the + 1 matches the
        // level number the panel shows.
        pS->UpgradePurchased(item.title(), levelNo(), item.currentLevel + 1, false, false, category);
        pS->MoneyTransaction(true, price, ui->cashPref, category + "Upgrade", "cash", "NO SHOP");
    }
    return true;
}

// Offers the level-up for a watched video. It does not test upgradeBusy itself, so the caller has
// to do that first.
void ArmoryUI::videoUpgrade(ArmoryItem& item, bool fromPanel) {
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    // Set before the ad is asked for. If a callback ran at once and the flag were set afterwards,
    // nothing would clear it and the screen could not be closed.
    isVideoPending = true;
    eng::Ref<ArmoryUI> self = this;
    eng::Ref<ArmoryItem> card = &item;
    // Handed over as the second callback, it only releases the screen: no level, no animation.
    const auto notPlayed = [self] {
        if (self) self->isVideoPending = false;
    };
    ads->OnRewardButtonClicked(
        "upgrade_dj_mfzs",
        [self, card, fromPanel](bool success) {
            ArmoryUI* screen = self.get();
            if (!screen) return;
            // Released before the checks, so that a failed video or a vanished card does not leave
            // the screen blocked.
            screen->isVideoPending = false;
            ArmoryItem* item = card.get();
            if (!success || !item || !item->isItemActive) return;
            // The state can have changed while the video ran, so the card is judged again and a
            // card that no longer qualifies gets no level.
            item->CheckCardVal();
            if (!item->canUpgrade) return;
            // The video paid for it: the level and the cards land together, no coins taken.
            const std::string category = ArmoryItem::categoryName(item->categoryNo);
            if (eng::Prefs* prefs = screen->engine().prefs()) prefs->transaction([&] { item->UpgradeItem(); });
            else item->UpgradeItem();
            if (pluginScript* pS = pluginScript::Instance.get())
                pS->UpgradePurchased(item->title(), levelNo(), item->currentLevel + 1, true, false, category);
            screen->startUpgradeAnimation(*item, fromPanel);
        },
        notPlayed);
}

void ArmoryUI::startUpgradeAnimation(ArmoryItem& item, bool fromPanel) {
    CurrentArmoryItem = &item;
    item.isAnimating = true;
    // Set only for a level-up from the panel; ReduceCash reads it later to choose which filler to
    // run.
    if (fromPanel) isAnimating = true;
    // ReduceCash takes no arguments, so it finds its card here.
    animatingItem_ = &item;
    // Flips on each call, so the line is logged for every second level-up.
    canVibrate = !canVibrate;
    if (canVibrate) spdlog::info("Vibrate");
    // The coins' flight to the price: its finish event counts the price down (ReduceCash).
    if (eng::ParticleSystem* coins = MoneyFillParticle.get(); coins && coins->object().activeInHierarchy()) {
        coins->stop(true);
        coins->play();
        // From here the effect's finish event has to call ReduceCash; until it does, upgradeBusy
        // stays true.
        return;
    }
    // With no coin effect on show there is no event to wait for, so the next step is called
    // directly.
    ReduceCash();
}

// Runs the fill of the level-up. Despite the name it takes no coins: payUpgrade has already done
// that, and a video costs none.
void ArmoryUI::ReduceCash() {
    ArmoryItem* item = animatingItem_.get();
    // A finish event with no level-up under way is ignored.
    if (!item || !item->isAnimating) return;
    spdlog::info("Reducing Cash");
    eng::Ref<ArmoryUI> self = this;
    eng::Ref<ArmoryItem> card = item;
    const bool fromPanel = isAnimating;
    eng::Image* fill = fromPanel && armoryItem ? armoryItem->levelUpFiller.get() : item->borderFill.get();
    if (fill) {
        fill->object().setActive(true);
        fill->setFillAmount(0);
        // The fill lasts as long as the timer below, 0.5 s, so the bar is full when
        // finishUpgradeAnimation starts. The two times have to be changed together.
        eng::tween::fill(*fill, 1, 0.5, {.ease = eng::Ease::Linear});
    }
    // The stored level-up is shown by the level text's punch; its end frees the screen.
    engine().scheduler().addTimer(0.5, 1, false, [self, card, fromPanel] {
        if (self) self->finishUpgradeAnimation(card, fromPanel);
    });
}

void ArmoryUI::finishUpgradeAnimation(eng::Ref<ArmoryItem> card, bool fromPanel) {
    ArmoryItem* item = card.get();
    // Captures this as a plain pointer, so a delayed call has to check that the screen still
    // exists, as the punch's callback does.
    const auto done = [this, card, fromPanel] {
        ArmoryItem* c = card.get();
        if (c) c->isAnimating = false;
        if (fromPanel) isAnimating = false;
        if (armoryItem && armoryItem->levelUpFiller) armoryItem->levelUpFiller->object().setActive(false);
        if (c && c->borderFill) c->borderFill->object().setActive(false);
        animatingItem_ = {};
        // Runs once per save: the first finished level-up sets the mark and stores it. If it was
        // started from the card, the card's OpenArmoryIventory is called as well.
        if (armorySave && armorySave->card.firstTimeUnlocked == 0) {
            armorySave->card.firstTimeUnlocked = 1;
            armorySave->SaveCardData();
            if (c && !fromPanel) c->OpenArmoryIventory();
        }
        // The payment changed the coins and the level, so the other cards and the upgrade dot are
        // judged again, after the flags are down.
        recheckCards();
        CheckCloseIndi();
    };
    // The card can vanish during the timer; the screen must be released all the same.
    if (!item) {
        done();
        return;
    }
    // Redrawn before the punch, so the text that jumps already shows the new level.
    if (fromPanel && armoryItem && CurrentArmoryItem && isInfoPanelOpen) armoryItem->RefreshButtons(*item);
    eng::Ref<ArmoryUI> self = this;
    eng::Transform* punched = item->levelNoText ? &item->levelNoText->object().transform() : nullptr;
    // The panel's level text takes precedence over the card's when the level-up came from the
    // panel.
    if (fromPanel && armoryItem && armoryItem->LevelText) punched = &armoryItem->LevelText->object().transform();
    if (!punched) {
        done();
        return;
    }
    eng::tween::punchScale(*punched, {0.3f, 0.3f, 0.3f}, 0.6, 7, 1, {.onComplete = [self, done] {
        if (self) done();
    }});
}

void ArmoryUI::CheckShopItems() {
    // The skin shop's entries refresh themselves once the shop screen is built.
}

// Lights the upgrade dot when at least one open card can be upgraded with the coins at hand, and
// stores the result. The cards' canUpgrade is used as last set, so callers that changed something
// run recheckCards first.
void ArmoryUI::CheckCloseIndi() {
    ArmoryDataSaver* save = armorySave.get();
    // Without the cards (a scene with no armory screen) there is nothing to judge the dot by.
    if (!save || allCards().empty()) return;
    const int cash = playerCash();
    bool affordable = false;
    for (ArmoryItem* card : allCards()) {
        // A price equal to the coins counts as affordable: 500 coins cover a price of 500.
        if (!card->isItemActive || !card->canUpgrade || cash < card->currentPrice) continue;
        affordable = true;
        break;
    }
    const bool newItem = save->indicator.isNewItem;
    if (affordable) {
        // Saved only when the value changes, so repeated calls cause no repeated writes.
        if (!save->indicator.isItemUpgrade) {
            save->indicator.isItemUpgrade = true;
            save->SaveIndicatorData();
        }
        // While a new item is waiting, the upgrade dot stays hidden though its flag is stored.
        if (upgradeIndicator) upgradeIndicator->setActive(!newItem);
        return;
    }
    if (save->indicator.isItemUpgrade) {
        if (upgradeIndicator) upgradeIndicator->setActive(false);
        save->indicator.isItemUpgrade = false;
        save->SaveIndicatorData();
    }
}

// Title of the equipped missile, found by itemIndex among the cards; empty when no card carries
// that number. The plane and gun versions work the same way.
std::string ArmoryUI::GetBombItemEvent() const {
    for (ArmoryItem* c : cards(ArmoryItem::Bomb))
        if (c->itemIndex == currentRocketNo) return c->title();
    return {};
}

std::string ArmoryUI::GetPlaneItemEvent() const {
    for (ArmoryItem* c : cards(ArmoryItem::Plane))
        if (c->itemIndex == currentPlaneNo) return c->title();
    return {};
}

std::string ArmoryUI::GetGunItemEvent() const {
    for (ArmoryItem* c : cards(ArmoryItem::Gun))
        if (c->itemIndex == currentGunNo) return c->title();
    return {};
}

// The catalogue set on this screen takes precedence over the one the save holds. The result is
// null when neither is there, which callers have to test.
const ArmoryDataStorage* ArmoryUI::catalogue() const {
    if (armoryData) return armoryData.get();
    return armorySave ? armorySave->armoryData.get() : nullptr;
}

void ArmoryUI::GetPlaneAbilities() {
    const ArmoryDataStorage* d = catalogue();
    // The index check comes last, so its error is logged only when there is a plane to receive the
    // abilities.
    if (!Pc || !armorySave || !d || !isItem(d->planes, currentPlaneNo, "plane")) return;
    const auto a = armorySave->GetPlaneAbilities(currentPlaneNo);
    // The fraction of the third value is cut, not rounded: 12.7 becomes 12.
    Pc->GetAbilities(a.Hp, a.maxCapacity, std::trunc(a.durablity));
    // The swarm hangs its missiles on this plane's wing anchors.
    if (rC) rC->planeNo = currentPlaneNo;
}

void ArmoryUI::GetRocketAbilities() {
    const ArmoryDataStorage* d = catalogue();
    if (!rC || !armorySave || !d || !isItem(d->rockets, currentRocketNo, "missile")) return;
    const auto a = armorySave->GetRocketAbilities(currentRocketNo);
    // isItem has already checked the index. Power and start count come from the save, while
    // accuracy and critical hit are the catalogue's values and do not change with the level.
    const auto& item = d->rockets[static_cast<size_t>(currentRocketNo)].abilities;
    rC->GetAbilities(a.power, a.startCount, item.accuracy, static_cast<float>(item.criticalHit));
}

void ArmoryUI::GetGunAbilities() {
    const ArmoryDataStorage* d = catalogue();
    if (!planeGunM || !armorySave || !d || !isItem(d->guns, currentGunNo, "gun")) return;
    const auto& gun = d->guns[static_cast<size_t>(currentGunNo)].abilities;
    const int level = armorySave->GetArmoryItemLevel(ArmoryItem::Gun, currentGunNo);
    // Damage is worked out here from the catalogue value, the shared damageUpgrade and the item's
    // saved level. Only the range is taken from the save's GetGunAbilities; fire rate, critical
    // hit and accuracy stay at their catalogue values.
    const float damage = ArmoryDataStorage::percentUpgradedVal(static_cast<float>(gun.damage), d->damageUpgrade, level);
    const auto a = armorySave->GetGunAbilities(currentGunNo);
    planeGunM->GetAbilities(gun.fireRate, a.Range, damage, static_cast<float>(gun.criticalHit), gun.accuracy);
}

bool ArmoryUI::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, currentRocketNo);
    ENG_STATE(out, unlockedRockets);
    ENG_STATE(out, currentPlaneNo);
    ENG_STATE(out, unlockedPlanes);
    ENG_STATE(out, currentGunNo);
    ENG_STATE(out, unlockedGuns);
    ENG_STATE(out, currentLootWinValue);
    ENG_STATE(out, NextLootWinValue);
    ENG_STATE(out, isInfoPanelOpen);
    ENG_STATE(out, isHangarOpen);
    ENG_STATE(out, isAnimating);
    ENG_STATE(out, isVideoPending);
    // Worked out at the time of writing, since it also covers the cards' own flags, which
    // isAnimating and isVideoPending above do not show.
    out["upgradeBusy"] = upgradeBusy();
    out["armoryOpen"] = armoryPanel && armoryPanel->activeSelf();
    return true;
}
