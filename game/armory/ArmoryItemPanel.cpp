/*
 * Draws one armory item on the detail panel. Fill writes what depends on the item and the
 * catalogue, namely picture, texts and ability rows, and ends by calling RefreshButtons, which
 * chooses between the locked look and the equip and level-up controls. ArmoryUI calls
 * RefreshButtons alone when only the item's state has changed. Scene references are tested before
 * use, so a panel that lacks some of its parts draws the rest.
 */
#include "game/armory/ArmoryItemPanel.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataStorage.h"
#include "game/armory/ArmoryItem.h"

namespace {
// The default float formatting: whole values without a point.
std::string abilityText(float v) {
    // Stream output keeps at most six significant digits: 30.0 gives "30" and 12.5 gives "12.5",
    // where std::to_string would give "30.000000".
    std::ostringstream s;
    s << v;
    return s.str();
}

const std::string& itemDescription(const ArmoryItem& item, const ArmoryDataStorage& d) {
    static const std::string none;
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the function a dangling reference. The static empty string serves an index outside the list.
    const auto at = [&](const auto& items) -> const std::string& {
        const size_t i = static_cast<size_t>(item.itemIndex);
        return item.itemIndex >= 0 && i < items.size() ? items[i].description : none;
    };
    switch (item.Variation) {
        case ArmoryItem::Bomb: return at(d.rockets);
        case ArmoryItem::Plane: return at(d.planes);
        case ArmoryItem::Gun: return at(d.guns);
    }
    return none;
}
}  // namespace

void ArmoryItemPanel::Fill(const ArmoryItem& item, const ArmoryDataStorage& d) {
    if (itemImg) itemImg->setSprite(item.picture());
    if (TitleText) TitleText->setText(item.title());
    if (descriptionText) descriptionText->setText(itemDescription(item, d));
    if (LevelText) LevelText->setText("等级 " + std::to_string(item.currentLevel + 1));
    // The previous item may have used more rows, so all are hidden before the needed ones come
    // back.
    for (auto& row : abilities)
        if (row.AbilityObj) row.AbilityObj->setActive(false);
    int rows = 0;
    // Both stay null for a Variation without a case, but rows is then 0 and the loop below never
    // follows them.
    const std::vector<std::string>* icons = nullptr;
    const std::vector<std::string>* labels = nullptr;
    switch (item.Variation) {
        case ArmoryItem::Bomb: rows = d.RocketabilityNo, icons = &d.RocketAbilitiesSprites, labels = &d.rocketUpgradeName; break;
        case ArmoryItem::Plane: rows = d.PlaneabilityNo, icons = &d.PlaneAbilitiesSprites, labels = &d.planeUpgradeName; break;
        case ArmoryItem::Gun: rows = d.GunabilityNo, icons = &d.GunAbilitiesSprites, labels = &d.gunUpgradeName; break;
    }
    AddedAbility = 0;
    // Bounded by the rows the panel has: with 5 abilities and 4 rows, 4 are filled and
    // AddedAbility ends at 4.
    for (int i = 0; i < rows && static_cast<size_t>(i) < abilities.size(); ++i) {
        const size_t k = static_cast<size_t>(i);
        AbilityRow& row = abilities[k];
        if (row.AbilityObj) row.AbilityObj->setActive(true);
        if (row.AbilityImg && k < icons->size()) row.AbilityImg->setSprite((*icons)[k]);
        row.Name = k < labels->size() ? (*labels)[k] : std::string();
        if (row.TitleText) row.TitleText->setText(row.Name);
        if (row.currentLeveltext) row.currentLeveltext->setText(k < item.abilities.size() ? abilityText(item.abilities[k]) : "");
        if (row.NextLeveltext)
            row.NextLeveltext->setText(k < item.UpgradedAbilities.size() ? "→ " + abilityText(item.UpgradedAbilities[k]) : "");
        ++AddedAbility;
    }
    // Skins belong to planes that are unlocked.
    if (skinButton) skinButton->setActive(item.Variation == ArmoryItem::Plane && item.isItemActive);
    RefreshButtons(item);
}

void ArmoryItemPanel::RefreshButtons(const ArmoryItem& item) {
    if (LevelText) LevelText->setText("等级 " + std::to_string(item.currentLevel + 1));
    // A locked item returns early, so isRV and the card texts keep their former values.
    if (!item.isItemActive) {
        for (auto* o : {&Equipped, &EquipButton, &LevelUpButton, &CardsButton})
            if (*o) (*o)->setActive(false);
        if (BaseLockedObjText) {
            BaseLockedObjText->setText("基地达到" + std::to_string(item.unlockNo()) + "级");
            BaseLockedObjText->object().setActive(true);
        }
        if (lockObj) lockObj->setActive(true);
        if (itemImg) itemImg->color = {1, 1, 1, 0.5f};
        return;
    }
    if (BaseLockedObjText) BaseLockedObjText->object().setActive(false);
    if (lockObj) lockObj->setActive(false);
    // The panel is reused, so the half transparency of a locked item has to be undone.
    if (itemImg) itemImg->color = {1, 1, 1, 1};
    if (Equipped) Equipped->setActive(item.isSelectd);
    if (EquipButton) EquipButton->setActive(!item.isSelectd);
    const std::string cards = std::to_string(item.currentCard) + "/" + std::to_string(item.totalCard);
    if (LevelUpButton) LevelUpButton->setActive(item.canUpgrade);
    if (CardsButton) CardsButton->setActive(!item.canUpgrade);
    // ArmoryUI::UpgradeCurrentArmoryItem reads this copy, so a press follows the offer last drawn
    // here.
    isRV = item.isRv;
    if (item.canUpgrade) {
        if (LevelUpCardsText) LevelUpCardsText->setText(cards);
        if (costText) costText->setText(std::to_string(item.currentPrice));
        if (rvObj) rvObj->setActive(item.isRv);
    } else {
        if (ProgressCardsText) ProgressCardsText->setText(cards);
        // 3 of 10 cards fill 0.3; a total of 0 shows a full bar and avoids the division.
        if (CardFiller)
            CardFiller->setFillAmount(
                item.totalCard > 0 ? static_cast<float>(item.currentCard) / static_cast<float>(item.totalCard) : 1.0f);
    }
}

bool ArmoryItemPanel::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, AddedAbility);
    ENG_STATE(out, isRV);
    out["title"] = TitleText ? TitleText->text() : "";
    out["BaseLockedObjText"] = BaseLockedObjText && BaseLockedObjText->object().activeSelf() ? BaseLockedObjText->text() : "";
    return true;
}
