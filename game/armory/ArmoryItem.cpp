/*
 * Keeps one armory card in step with the save and carries its taps to the screen. LoadValues
 * copies level, cards and price from the ArmoryDataSaver into fields and texts, and CheckCardVal
 * derives the visible button from those copies. UpgardeLevel hands an allowed press to the
 * ArmoryUI for a video or a payment, while UpgradeItem and SaveCardsData write to the save and
 * then refresh the card. Because the fields are copies, LoadValues has to run before CheckCardVal
 * whenever the stored values change.
 */
#include "game/armory/ArmoryItem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItemPanel.h"
#include "game/armory/ArmoryUI.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"

namespace {
// title and picture return references, so their fallback must be an object that outlives the call.
const std::string kNone;

// The pointer leads into the catalogue's own vector and is null for an index outside it, which
// callers test before use.
template <class List>
const auto* itemAt(const List& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

int missionNo() { return IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0; }
}  // namespace

ArmoryItem::ArmoryItem() {
    ENG_OP(operations(), OpenArmoryIventory);
    ENG_OP(operations(), ItemOpenedEvent);
    ENG_OP(operations(), UpgardeLevel);
}

// The saver keeps ownership through its shared pointer; the raw pointer is meant for use within
// one call. It is null without a saver or without a catalogue.
const ArmoryDataStorage* ArmoryItem::catalogue() const { return armorySave ? armorySave->armoryData.get() : nullptr; }

const std::string& ArmoryItem::title() const {
    const ArmoryDataStorage* d = catalogue();
    if (!d) return kNone;
    // The choice follows Variation rather than categoryNo, so the title is right even before
    // LoadValues has run.
    switch (Variation) {
        case Bomb: return itemAt(d->rockets, itemIndex) ? itemAt(d->rockets, itemIndex)->title : kNone;
        case Plane: return itemAt(d->planes, itemIndex) ? itemAt(d->planes, itemIndex)->title : kNone;
        case Gun: return itemAt(d->guns, itemIndex) ? itemAt(d->guns, itemIndex)->title : kNone;
    }
    return kNone;
}

const std::string& ArmoryItem::picture() const {
    const ArmoryDataStorage* d = catalogue();
    if (!d) return kNone;
    switch (Variation) {
        case Bomb: return itemAt(d->rockets, itemIndex) ? itemAt(d->rockets, itemIndex)->Img : kNone;
        case Plane: return itemAt(d->planes, itemIndex) ? itemAt(d->planes, itemIndex)->Img : kNone;
        case Gun: return itemAt(d->guns, itemIndex) ? itemAt(d->guns, itemIndex)->Img : kNone;
    }
    return kNone;
}

// Unlike title and picture this goes by categoryNo, which stays 0, the Bomb category, until
// LoadValues copies Variation into it.
int ArmoryItem::unlockNo() const {
    const ArmoryDataStorage* d = catalogue();
    return d ? d->unlockBaseNo(categoryNo, itemIndex) : ArmoryDataStorage::kAllUnlocked;
}

void ArmoryItem::LoadValues() {
    // Set first because the save lookups below, and unlockNo for the lock text, go by this number.
    categoryNo = Variation;
    ArmoryDataSaver* save = armorySave.get();
    if (!save) return;
    currentLevel = save->GetArmoryItemLevel(categoryNo, itemIndex);
    // Levels are stored from 0 and shown from 1, so a stored 4 reads as 5.
    if (levelNoText) levelNoText->setText(std::to_string(currentLevel + 1));
    if (ItemName) ItemName->setText(title());
    if (ItemImg) ItemImg->setSprite(picture());
    currentCard = save->GetItemCurrentCards(categoryNo, itemIndex);
    // The need and the price below are asked for at the level just read, so the level has to be
    // loaded before them.
    totalCard = save->GetItemTotalCards(currentLevel);
    if (cardText) {
        cardText->setText(std::to_string(currentCard) + "/" + std::to_string(totalCard));
        cardText->autoSize = currentCard >= 100;
    }
    // A card table entry of 0 would divide by nothing: the bar reads full.
    if (cardFiller)
        cardFiller->setFillAmount(totalCard > 0 ? static_cast<float>(currentCard) / static_cast<float>(totalCard) : 1.0f);
    currentPrice = save->GetItemsCashData(categoryNo, itemIndex, currentLevel);
    if (cashText) cashText->setText(std::to_string(currentPrice));
    if (lockText) lockText->setText("基地达到" + std::to_string(unlockNo()) + "级");
    SetUpgradedAbilities();
}

// Both lists must use the same order, since entry i of UpgradedAbilities is the next value of
// entry i of abilities.
void ArmoryItem::SetUpgradedAbilities() {
    const ArmoryDataStorage* d = catalogue();
    ArmoryDataSaver* save = armorySave.get();
    if (!d || !save) return;
    switch (Variation) {
        case Bomb: {
            const auto a = save->GetRocketAbilities(itemIndex);
            abilities = {a.power, a.startCount};
            UpgradedAbilities = d->rocketPreview(a.power, a.startCount);
            break;
        }
        case Plane: {
            const auto a = save->GetPlaneAbilities(itemIndex);
            // Durability is cut to a whole number only for display; the preview steps from the
            // exact value. At 5 percent, 19.9 becomes 20.895 and shows 20, whereas stepping from
            // 19 would show 19.
            abilities = {a.Hp, a.maxCapacity, std::trunc(a.durablity)};
            UpgradedAbilities = d->planePreview(a.Hp, a.maxCapacity, a.durablity);
            break;
        }
        case Gun: {
            const auto a = save->GetGunAbilities(itemIndex);
            abilities = {a.Dps, a.Range};
            // The preview needs the gun's own record to turn damage into DPS. With an index
            // outside the list the preview is empty although abilities still holds two entries.
            const auto* gun = itemAt(d->guns, itemIndex);
            UpgradedAbilities = gun ? d->gunPreview(*gun, a.Damage, a.Range) : std::vector<float>{};
            break;
        }
    }
}

void ArmoryItem::EnableItem() {
    for (auto& o : lockObj)
        if (o) o->setActive(false);
    if (LevelNoObj) LevelNoObj->setActive(true);
    // Follows the present selection, so a card that was selected before being enabled keeps its
    // selected border.
    if (itemBorderImg) itemBorderImg->setSprite(isSelectd ? selectedSprite : unlockedSprite);
    // Must be set before CheckCardVal, which hides both buttons on an inactive card.
    isItemActive = true;
    categoryName_ = categoryName(categoryNo);
    CheckCardVal();
}

// Exactly one of the two buttons shows on an active card: with 12 of 10 cards the coin button,
// with 8 of 10 the cards button. It reads the loaded fields and the current cash and writes
// nothing to the save.
void ArmoryItem::CheckCardVal() {
    if (!isItemActive) {
        canUpgrade = isRv = false;
        if (cashButton) cashButton->setActive(false);
        if (cardsButton) cardsButton->setActive(false);
        return;
    }
    // At the level cap there is nothing to level up to.
    const bool atCap = currentLevel >= ArmoryDataSaver::kMaxItemLevel;
    // At the cap this is false however many cards are held, so the cards button stays visible.
    canUpgrade = !atCap && currentCard >= totalCard;
    if (cardsButton) cardsButton->setActive(!canUpgrade);
    if (cashButton) cashButton->setActive(canUpgrade);
    // Cash equal to the price is enough; at a price of 500, holding 499 asks for a video. Without
    // a screen to ask, the card does not offer one.
    isRv = canUpgrade && armoryUI && armoryUI->playerCash() < currentPrice;
    if (RvObj) RvObj->setActive(isRv);
}

// With save false only the look and the flag change, which lets a stored selection be shown
// without writing it again. Other cards are not deselected here.
void ArmoryItem::SelectItem(bool save) {
    if (SelectedObj) SelectedObj->setActive(true);
    if (itemBorderImg) itemBorderImg->setSprite(selectedSprite);
    isSelectd = true;
    if (!save || !armorySave) return;
    switch (Variation) {
        case Bomb: armorySave->SetCurrentRocket(itemIndex); break;
        case Plane: armorySave->SetCurrentPlane(itemIndex); break;
        case Gun: armorySave->SetCurrentGun(itemIndex); break;
    }
}

void ArmoryItem::DeselectItem() {
    if (SelectedObj) SelectedObj->setActive(false);
    if (itemBorderImg) itemBorderImg->setSprite(unlockedSprite);
    isSelectd = false;
}

void ArmoryItem::OpenArmoryIventory() {
    ArmoryUI* screen = armoryUI.get();
    ArmoryItemPanel* panel = screen ? screen->armoryItem.get() : nullptr;
    const ArmoryDataStorage* d = catalogue();
    if (!screen || !panel || !d) return;
    // Tested before ItemOpenedEvent, so a tap dropped during an upgrade is not reported as an
    // opened page.
    if (screen->upgradeBusy()) return;
    ItemOpenedEvent();
    // The panel is filled before it is made active, so it appears with this item's values already
    // in place.
    panel->Fill(*this, *d);
    if (screen->armoryPanel) screen->armoryPanel->setActive(false);
    if (screen->armoryInfoPanel) screen->armoryInfoPanel->setActive(true);
    screen->CurrentArmoryItem = this;
    screen->isInfoPanelOpen = true;
}

void ArmoryItem::ItemOpenedEvent() {
    if (pluginScript* pS = pluginScript::Instance.get()) pS->itemPageOpened(title(), categoryName(categoryNo), missionNo());
}

void ArmoryItem::UpgardeLevel() {
    ArmoryUI* screen = armoryUI.get();
    if (!screen || screen->upgradeBusy() || !isItemActive) return;
    // The button the player saw decides: a coin press re-checks the coins and charges nothing
    // when they fall short (the card then shows the video mark).
    const bool shownVideo = isRv;
    // Refreshes canUpgrade and overwrites isRv with the present cash, which is why the shown state
    // was copied first. A card that showed the video mark still goes to the video even if the
    // coins have become sufficient.
    CheckCardVal();
    if (!canUpgrade) return;
    if (shownVideo) {
        screen->videoUpgrade(*this, false);
        return;
    }
    // The animation starts only if the payment succeeded.
    if (screen->payUpgrade(*this)) screen->startUpgradeAnimation(*this, false);
}

void ArmoryItem::UpgradeItem() {
    ArmoryDataSaver* save = armorySave.get();
    if (!save) return;
    // totalCard still holds the need of the level being left; LoadValues below replaces it with
    // the need of the new one.
    const int spent = totalCard;
    save->SetArmoryItemLevel(categoryNo, itemIndex, currentLevel + 1);
    // Read back instead of counted up, so the card and its price follow the level the save
    // reports.
    currentLevel = save->GetArmoryItemLevel(categoryNo, itemIndex);
    currentPrice = save->GetItemsCashData(categoryNo, itemIndex, currentLevel);
    // Surplus cards carry over: 12 held with 10 spent leaves 2. The floor of 0 covers a call made
    // with fewer cards than the need.
    currentCard = std::max(0, currentCard - spent);
    save->SetItemCards(categoryNo, itemIndex, currentCard);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->CardTransaction(title(), categoryName(categoryNo), missionNo(), spent, true, currentCard,
                            std::string(categoryName(categoryNo)) + "Upgrade");
    // Reloading comes first, because the button must be judged by the new level's card need and
    // price.
    LoadValues();
    CheckCardVal();
    if (armoryUI) {
        switch (Variation) {
            case Bomb: armoryUI->GetRocketAbilities(); break;
            case Plane: armoryUI->GetPlaneAbilities(); break;
            case Gun: armoryUI->GetGunAbilities(); break;
        }
        armoryUI->recheckCards();
    }
    spdlog::info("LevelUpgrade {} {} to level {}", categoryName(categoryNo), itemIndex, currentLevel + 1);
}

// The total replaces the stored count and granted goes only into the report: a total of 12 with 5
// granted stores 12, not 17.
void ArmoryItem::SaveCardsData(int total, int granted) {
    ArmoryDataSaver* save = armorySave.get();
    if (!save) return;
    currentCard = std::clamp(total, 0, PrefKeys::kMostCount);
    save->SetItemCards(categoryNo, itemIndex, currentCard);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->CardTransaction(title(), categoryName(categoryNo), missionNo(), granted, false, currentCard, "LevelEnd Rewards");
    LoadValues();
    // On a locked card this keeps both buttons hidden, though its card count has been updated.
    CheckCardVal();
}

// ordered_json keeps insertion order, so the keys come out in the order of these lines.
// categoryName stays empty until EnableItem has run.
bool ArmoryItem::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, categoryNo);
    ENG_STATE(out, itemIndex);
    ENG_STATE(out, isItemActive);
    out["categoryName"] = categoryName_;
    ENG_STATE(out, currentLevel);
    ENG_STATE(out, currentCard);
    ENG_STATE(out, totalCard);
    ENG_STATE(out, currentPrice);
    ENG_STATE(out, canUpgrade);
    ENG_STATE(out, isRv);
    ENG_STATE(out, isSelectd);
    ENG_STATE(out, isAnimating);
    return true;
}
