/*
 * Shows one catalogue item in a pop-up and reports the unlock to pluginScript. OpenItemUnlockPanel
 * picks the list by category, fills the texts and picture, and opens the panel only if the item
 * was found; CloseItemUnlockPanel hides it again. armoryData has to be set beforehand, as without
 * it the call returns silently.
 */
#include "game/armory/ArmoryItemUnlock.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataStorage.h"
#include "game/armory/ArmoryItem.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"

ArmoryItemUnlock::ArmoryItemUnlock() { operations().add("CloseItemUnlockPanel", this, &ArmoryItemUnlock::CloseItemUnlockPanel); }

void ArmoryItemUnlock::OpenItemUnlockPanel(int categories, int itemIndex) {
    const ArmoryDataStorage* d = armoryData.get();
    if (!d) return;
    // Generic because each category has its own list; the result tells whether the index was
    // valid, and index 3 in a list of 3 is not.
    const auto show = [&](const auto& items) {
        if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= items.size()) {
            spdlog::error("OpenItemUnlockPanel: there is no item {} in category {}", itemIndex, categories);
            return false;
        }
        const auto& item = items[static_cast<size_t>(itemIndex)];
        if (itemTitle) itemTitle->setText(item.title);
        if (itemDescription) itemDescription->setText(item.description);
        if (itemImgitemImg) itemImgitemImg->setSprite(item.Img);
        if (pluginScript* pS = pluginScript::Instance.get())
            pS->UnlockedItem(item.title, ArmoryItem::categoryName(categories),
                             IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0);
        return true;
    };
    bool shown = false;
    switch (categories) {
        case ArmoryItem::Bomb: shown = show(d->rockets); break;
        case ArmoryItem::Plane: shown = show(d->planes); break;
        case ArmoryItem::Gun: shown = show(d->guns); break;
        default: spdlog::error("OpenItemUnlockPanel: there is no category {}", categories);
    }
    // Opened last, so a bad category or index does not bring up the texts of an earlier item.
    if (shown && itemUnlockPanel) itemUnlockPanel->setActive(true);
}

void ArmoryItemUnlock::CloseItemUnlockPanel() {
    if (itemUnlockPanel) itemUnlockPanel->setActive(false);
}
