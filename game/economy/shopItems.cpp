/*
 * Runs one skin card of the shop, which is owned, locked behind a level, or for sale for coins or
 * a video. SetShop settles ownership and puts unowned cards into the shop's pools, and
 * SetPriceValue picks the look and the kind of offer. A press selects or previews the skin through
 * OnBtnPress, while BuyItem leads to Unlock, directly for coins or by way of RewardSkin after a
 * video. The card shares the current selection, the pools and the saved data with its shopmanager.
 */
#include "game/economy/shopItems.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/combat/AudioManager.h"
#include "game/economy/RvImpressCaller.h"
#include "game/economy/Shown.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopObj.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/services/ads/AD.h"
#include "game/services/ads/AdNames.h"
#include "game/services/util/MyTipManager.h"

shopItems::shopItems() {
    auto& ops = operations();
    ENG_OP(ops, SetShop);
    ENG_OP(ops, StarTFunction);
    ENG_OP(ops, OnButtonPress);
    ENG_OP(ops, BuyItem);
    ENG_OP(ops, RewardSkin);
    ENG_OP(ops, Unlock);
    ENG_OP(ops, SetReward);
}

// The card's own UI comes first, then the global instance. With neither, the level counts as 0,
// and cash does the same for coins.
int shopItems::levelNo() const {
    const IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    return ui ? ui->levelNoPref : 0;
}

int shopItems::cash() const {
    const IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    return ui ? ui->cashPref : 0;
}

// Ownership wins over the level, so an owned skin is not locked even when the player's level is
// too low for it.
bool shopItems::isLocked() const { return !isUnlocked && !buyableAt(levelNo()); }

void shopItems::SetShop() {
    const ArmoryDataSaver* save = sM && sM->armoryData ? sM->armoryData.get() : nullptr;
    // Either the saved data or a flag already set on the card makes it owned, and the flag is then
    // set for both cases.
    if ((save && save->CheckSkinUnlock(isEpic, sI)) || isUnlocked) {
        isUnlocked = true;
        ActiveItem();
        if (itemImg) itemImg->color = {1, 1, 1, 1};
    } else if (shopmanager* shop = sM.get()) {
        // An epic card joins the daily and the reward pool, a common one only the reward pool.
        // Unlock takes the card out again through RemoveFromPools.
        if (isEpic) {
            shop->epicSkinsShopDaily.emplace_back(this);
            shop->epicSkinsShopReward.emplace_back(this);
        } else {
            shop->commonSkinsShopReward.emplace_back(this);
        }
    }
    // Passing true keeps this first pricing from counting as a video impression.
    SetPriceValue(true);
}

void shopItems::ActiveItem() {
    if (BorderImg) BorderImg->setSprite(OwnedSprite);
    economy::setShown(lockObj, false);
    economy::setShown(UnLockedItemObj, false);
    // LockedItemObj is on for owned and locked cards alike; lockObj and the text tell the two
    // apart.
    economy::setShown(LockedItemObj, true);
    if (reachLevelText) {
        reachLevelText->setText("已拥有");
        reachLevelText->color = ownedTextColor;
    }
}

void shopItems::showLocked() {
    if (BorderImg) BorderImg->setSprite(UnlockedSprite);
    if (BorderImg) BorderImg->color = lockedColor;
    economy::setShown(UnLockedItemObj, false);
    economy::setShown(LockedItemObj, true);
    economy::setShown(lockObj, true);
    if (reachLevelText) {
        reachLevelText->setText("达到关卡" + std::to_string(UnlocklevelNo));
        reachLevelText->color = lockedColor;
    }
    if (ItemNameText) ItemNameText->color = lockedColor;
}

void shopItems::showBuyable() {
    if (ItemNameText) ItemNameText->color = UnlockedColor;
    if (BorderImg) {
        BorderImg->setSprite(UnlockedSprite);
        BorderImg->color = {1, 1, 1, 1};
    }
    economy::setShown(LockedItemObj, false);
    economy::setShown(lockObj, false);
    economy::setShown(UnLockedItemObj, true);
}

void shopItems::SetPriceValue(bool isStart) {
    // An owned card leaves before any price or offer is touched.
    if (isUnlocked) {
        if (ItemNameText) ItemNameText->color = UnlockedColor;
        return;
    }
    // Never a lock and a price on one card: a locked card shows only the level it waits for.
    if (!buyableAt(levelNo())) {
        showLocked();
        return;
    }
    showBuyable();
    if (ItemPriceText) {
        ItemPriceText->setText(std::to_string(Money));
        ItemPriceText->fontSize = Money > kLongPrice ? kLongPriceFontSize : 56;
    }
    const bool wasRv = isRv;
    // Coins equal to the price are enough: at a price of 500, 500 coins offer the cash button and
    // 499 the video. BuyItem follows the flag stored here.
    isRv = cash() < Money;
    economy::setShown(CashButton, !isRv);
    economy::setShown(RvButton, isRv);
    economy::setShown(rvGeted, isRv);
    if (cashButton) cashButton->color = {1, 1, 1, 1};
    // Reports only the change from coins to video, so repeated refreshes of a card already
    // offering a video do not report it again.
    if (isRv && !wasRv && !isStart && rVI) rVI->CallImpression(rvLoction);
}

void shopItems::StarTFunction() {
    const ArmoryDataSaver* save = sM && sM->armoryData ? sM->armoryData.get() : nullptr;
    if (isUnlocked) {
        // Restores the saved selection through the normal press path, with false so that no
        // interstitial opens.
        if (save && save->CheckCurrentSkinSelected(isEpic, sI)) OnBtnPress(false);
        else DeSelected();
    } else if (!buyableAt(levelNo())) {
        showLocked();
    } else {
        economy::setShown(UnLockedItemObj, true);
    }
    if (isEpic && sM) economy::setShown(Indicator, sM->skinShopindiPref == sI);
}

void shopItems::OnButtonPress() { OnBtnPress(true); }

// Unowned cards can be pressed too: the skin is put on the stage in its locked look and the card
// becomes the current selection, but SetItem is skipped, so it is not saved as the chosen skin.
void shopItems::OnBtnPress(bool showPlaque) {
    shopmanager* shop = sM.get();
    shopObj* stage = sO.get();
    if (isUnlocked) {
        SetItem();
        economy::setShown(UnLockedItemObj, false);
        if (stage) stage->UnlockMethod();
        // Pressing the epic card the indicator points at uses the hint up; -1 replaces its index
        // before the indicator is switched off.
        if (shop && isEpic && shop->skinShopindiPref == sI) {
            shop->SetIndiPref(-1);
            shop->TurnOffIndicator();
            economy::setShown(Indicator, false);
        }
        if (showPlaque) AD::OpenPlaque(AdNames::game_out);
    } else if (stage) {
        stage->LockMethod();
    }
    if (shop) {
        // The previous card is cleared before the pointer moves on, as afterwards it could no
        // longer be reached from here.
        if (shopItems* before = shop->currentSkinSelectedObj.get(); before && before != this) before->DeSelected();
        shop->currentSkinSelectedObj = this;
    }
    Selected();
    if (stage) stage->ChangeJetSkin(selectedNo, sI);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("tap");
}

void shopItems::Selected() {
    if (!SelectedObj.empty()) economy::setShown(SelectedObj[0], true);
    // The second part appears for owned skins only, so a preview shows just the first.
    if (SelectedObj.size() > 1) economy::setShown(SelectedObj[1], isUnlocked);
    if (SlecetedImg) SlecetedImg->color = isUnlocked ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 0.4f};
}

void shopItems::DeSelected() {
    for (auto& part : SelectedObj) economy::setShown(part, false);
}

void shopItems::SetItem() {
    // Without a shop manager nothing happens at all, not even the change of look.
    if (!sM) return;
    if (ArmoryDataSaver* save = sM->armoryData.get()) save->SetCurrentSkinSlected(isEpic, sI, true);
    sM->UnlockJetSkin(isEpic, sI);
    if (sO) sO->ChangeJetSkin(selectedNo, sI);
    Selected();
    ActiveItem();
}

void shopItems::BuyItem() {
    // Owned already (a second press of the same purchase) or a video on its way: nothing more.
    if (isUnlocked || isVideoPending || !buyableAt(levelNo())) return;
    IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    if (!isRv) {
        // The coins are read again at the press: what was spent since the card last looked is not there.
        if (!ui || ui->cashPref < Money) {
            // Prices the card again, which may turn it into a video offer if the coins no longer
            // suffice.
            SetPriceValue(false);
            return;
        }
        // The coins and the skin file land together: a kill can neither take the coins without the
        // skin nor give the skin for nothing.
        const auto pay = [&] {
            ui->ReduceCash(static_cast<float>(Money));
            Unlock();
        };
        // Without a preferences store the same steps run directly, with no transaction around
        // them.
        if (eng::Prefs* prefs = engine().prefs()) prefs->transaction(pay);
        else pay();
        // Counted only once the skin is really owned.
        if (isUnlocked) shopmanager::skinCoinsSpent += Money;
        // cashPref is read after the payment, so the balance is what remains. Money goes in as a
        // positive number and the reporter adds the minus sign.
        if (pluginScript* pS = pluginScript::Instance.get())
            pS->MoneyTransaction(true, Money, ui->cashPref, "shop", "cash", object().name() + rvLoction);
        return;
    }
    if (!AD::IsVideoReady(AdNames::skin_mfzs, &object(), true)) {
        MyTipManager::ShowTip("金币不足");
        return;
    }
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    // Set before the request, so that a callback arriving during the call can still clear it.
    // RewardSkin clears it after a played video, the second callback after one that was not
    // played.
    isVideoPending = true;
    // The card may be gone by the time the video ends, so the callbacks check a Ref instead of
    // keeping a bare pointer.
    eng::Ref<shopItems> self = this;
    ads->OnRewardButtonClicked(
        AdNames::skin_mfzs,
        [self](bool success) {
            if (shopItems* card = self.get()) card->RewardSkin(success);
        },
        [self] {
            if (self) self->isVideoPending = false;
        });
}

void shopItems::RewardSkin(bool isSucess) {
    // Cleared before the checks, so a failed video also leaves the card free for another try.
    isVideoPending = false;
    if (!isSucess || isUnlocked) return;
    if (eng::Prefs* prefs = engine().prefs()) prefs->transaction([&] { Unlock(); });
    else Unlock();
}

void shopItems::Unlock() {
    if (isUnlocked) return;
    // Has to come before SetItem, because Selected reads the flag to choose the owned look.
    isUnlocked = true;
    isRv = false;
    if (sM && sM->armoryData) sM->armoryData->SetSkinUnlock(isEpic, sI);
    SetItem();
    economy::setShown(UnLockedItemObj, false);
    economy::setShown(lockObj, false);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("unlock");
    if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateSuccess();
    if (shopObj* stage = sO.get()) {
        stage->PlaySmoke();
        stage->UnlockMethod();
    }
    if (itemImg) itemImg->color = {1, 1, 1, 1};
    if (shopmanager* shop = sM.get()) {
        shop->RemoveFromPools(*this);
        if (shopItems* before = shop->currentSkinSelectedObj.get(); before && before != this) before->DeSelected();
        shop->currentSkinSelectedObj = this;
        Selected();
        // Runs last, when this card is owned, out of the pools and selected, so the refresh works
        // on the final state.
        shop->UpdateShopPrice();
    }
}

// Only a preview: it puts the given plane on the stage, then this skin, in the locked look.
// Ownership and saved data stay as they are.
void shopItems::SetReward(int planeNo) {
    shopObj* stage = sO.get();
    if (!stage) return;
    stage->ChangeJet(planeNo, false);
    stage->ChangeJetSkin(selectedNo, sI);
    stage->LockMethod();
}

bool shopItems::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isEpic);
    ENG_STATE(out, sI);
    ENG_STATE(out, UnlocklevelNo);
    ENG_STATE(out, Money);
    ENG_STATE(out, isUnlocked);
    ENG_STATE(out, isRv);
    ENG_STATE(out, isVideoPending);
    // Worked out at the time of writing, since the lock follows the current level and is not
    // stored.
    out["isLocked"] = isLocked();
    return true;
}
