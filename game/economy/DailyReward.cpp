/*
 * Runs one day's slot in the daily reward row: what it offers, how it looks and how it is claimed.
 * SetUp finds the day and the saved skin, SetReward chooses between coins and a skin, and SetState
 * draws the slot as claimed, open or locked. Both ways to claim, GrantReward and a watched video
 * through RvGrandReward, end in claim, which pays, records the day and refreshes the timer's
 * display. The slots share the shop's dayNoPref, the count of claimed days, and the timer's
 * isDailyLockTimerPref, which is 1 while the next day is open.
 */
#include "game/economy/DailyReward.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/economy/CoinAmount.h"
#include "game/economy/DailyTimer.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/Shown.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopItems.h"
#include "game/economy/shopObj.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/services/ads/AD.h"
#include "game/services/ads/AdNames.h"

DailyReward::DailyReward() {
    auto& ops = operations();
    ENG_OP(ops, GrantReward);
    ENG_OP(ops, RvGrandReward);
}

// The key is built from the object's name, so renaming a slot cuts it off from its saved skin.
std::string DailyReward::prefKey() const { return PrefKeys::savedDailyShopPref.of(object().name()); }

void DailyReward::SetUp() {
    // The day comes from the order among siblings, first child being day 1, so moving a slot in
    // the row changes its day.
    dayNo = object().transform().siblingIndex() + 1;
    if (const eng::Prefs* prefs = engine().prefs()) savedDailyShopPref = prefs->getInt(prefKey(), -1);
    if (savedDailyShopPref < -1 || savedDailyShopPref >= static_cast<int>(skins.size())) {
        spdlog::warn("{} holds {}, no epic skin; read as none", prefKey(), savedDailyShopPref);
        savedDailyShopPref = -1;
    }
    SetReward();
    // With dayNoPref at 2, days 1 and 2 are claimed and the slot of day 3 registers itself with
    // the shop.
    if (sM && dayNo == sM->dayNoPref + 1) sM->dR = this;
}

void DailyReward::SetReward() {
    if (ItemText) ItemText->setText(std::to_string(money));
    // The text reads "Day N"; the skin text further down reads "New skin!".
    if (_dayText) _dayText->setText("第" + std::to_string(dayNo) + "天");
    // Cleared first because claim pays a skin whenever sI is set; a slot that draws none below
    // must pay coins.
    sI = nullptr;
    const bool claimed = sM && dayNo - 1 < sM->dayNoPref;
    // A claimed slot shows what it paid; an open skin slot draws its skin while the pool has one.
    const bool showsSkin = claimed ? savedDailyShopPref >= 0 : isSpecial && sM && !sM->epicSkinsShopDaily.empty();
    if (showsSkin) {
        if (!claimed && sM) {
            // Each call on an open skin slot draws again and advances dailyRewardNo, so repeated
            // calls are not neutral.
            sI = sM->AssignDailySkin();
            ++sM->dailyRewardNo;
        }
        // A claimed slot has its skin in savedDailyShopPref, while an open one normally holds -1
        // there and uses the drawn skin's index. If neither gives an index within skins, the
        // picture stays as it was.
        const int picture = savedDailyShopPref >= 0 ? savedDailyShopPref : (sI ? sI->sI : -1);
        if (ItemText) ItemText->setText("新皮肤！");
        if (specialImage && picture >= 0 && static_cast<size_t>(picture) < skins.size())
            specialImage->setSprite(skins[static_cast<size_t>(picture)]);
        economy::setShown(specialObj, true);
        economy::setShown(moneyObj, false);
    } else {
        economy::setShown(specialObj, false);
        economy::setShown(moneyObj, true);
    }
}

void DailyReward::showUnavailable(bool on) {
    for (auto& o : _activeOnUnavailable) economy::setShown(o, on);
}

void DailyReward::Completed() {
    isClaimable = false;
    showUnavailable(false);
    if (Borderimg) Borderimg->setSprite(CompletedSprite);
    if (dayAnim) {
        dayAnim->setBool("on", false);
        // Puts the slot back to normal size, whatever scale it had when the animation was switched
        // off.
        dayAnim->object().transform().setLocalScale(eng::Vec3(1));
    }
    economy::setShown(AdsIcon, false);
    economy::setShown(tickObj, true);
}

// dayGeted is the number of days claimed. With 2, slots 1 and 2 are completed, slot 2 also
// prepares the video offer on slot 3, slot 3 is the next to claim, and later slots are locked. A
// claimed slot has to be handled before its NextDr, because an open slot hides the video icon that
// its predecessor may just have shown.
void DailyReward::SetState(int dayGeted) {
    const DailyTimer* timer = dT.get();
    if (dayNo - 1 < dayGeted) {
        Completed();
        // The slot after the last claimed one can be had early for a video, while one is ready.
        if (DailyReward* next = NextDr.get(); next && next->dayNo == dayGeted + 1) {
            const bool ready = AD::IsVideoReady(AdNames::sign_mfzs, &next->object(), true);
            economy::setShown(next->AdsIcon, ready);
            if (next->dayAnim) next->dayAnim->setBool("on", ready);
            next->showUnavailable(!ready);
        }
        return;
    }
    economy::setShown(tickObj, false);
    if (Borderimg) Borderimg->setSprite(openSprite);
    isClaimable = false;
    if (dayNo != dayGeted + 1) {
        showUnavailable(true);
        economy::setShown(AdsIcon, false);
        return;
    }
    // While the timer is still locked and some day has been claimed, neither branch runs, so the
    // video offer set by the previous slot stays visible.
    if (timer && timer->isDailyLockTimerPref == 1) {
        isClaimable = true;
        showUnavailable(false);
        if (dayAnim) dayAnim->setBool("on", true);
        economy::setShown(AdsIcon, false);
    } else if (dayGeted == 0) {
        // No slot claimed yet and none claimable: there is nothing to watch early for.
        economy::setShown(AdsIcon, false);
    }
    // Reached only by the slot right after the last claimed day, since the others have returned
    // above.
    if (sM) sM->dR = this;
}

void DailyReward::GrantReward(bool isSuccess) {
    if (isSuccess) claim(false);
}

void DailyReward::RvGrandReward() {
    // Refuses a second video while one is running, a slot that can be claimed without one, and a
    // slot that is not next in line.
    if (isVideoPending || isClaimable || !sM || dayNo != sM->dayNoPref + 1) return;
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    isVideoPending = true;
    // The callbacks may come after the slot is gone, so they hold a Ref and check it instead of
    // capturing this. Either one clears isVideoPending, so an unsuccessful video can be tried
    // again.
    eng::Ref<DailyReward> self = this;
    ads->OnRewardButtonClicked(
        AdNames::sign_mfzs,
        [self](bool success) {
            DailyReward* slot = self.get();
            if (!slot) return;
            slot->isVideoPending = false;
            if (success) slot->claim(true);
        },
        [self] {
            if (self) self->isVideoPending = false;
        });
}

void DailyReward::claim(bool early) {
    shopmanager* shop = sM.get();
    DailyTimer* timer = dT.get();
    // Checked again here because the day may have been claimed while the video played.
    if (!shop || !timer || dayNo != shop->dayNoPref + 1) return;  // claimed already, or not today's
    // Only the normal claim needs an open timer; the early one has been paid for with a video.
    if (!early && (!isClaimable || timer->isDailyLockTimerPref != 1)) return;
    IngameUI* ui = IngameUI::Instance.get();
    eng::Prefs* prefs = engine().prefs();
    shopItems* skin = sI.get();
    int paid = 0;
    // What the slot pays and the slot's claimed marks land together.
    const auto writes = [&] {
        if (skin) {
            if (shopObj* stage = shop->sO.get()) stage->setObj(shop->selectedPlaneNo, true);
            skin->Unlock();
            savedDailyShopPref = skin->sI;
            if (prefs) prefs->setInt(prefKey(), savedDailyShopPref);
        } else if (ui) {
            paid = money;
            // Credited now; the coins flying to the counter only catch the display up.
            ui->SavePrefs(PrefKeys::cashPref.name, economy::addCapped(ui->cashPref, money));
        }
        shop->DayComplete();
        timer->SavePref(0);
    };
    if (prefs) prefs->transaction(writes);
    else writes();
    // The skin has been handed out, so the slot lets go of it; the local skin still selects the
    // display below.
    sI = nullptr;
    if (skin) {
        shop->OpenDailyUnlockPanel(savedDailyShopPref);
        if (AudioManager* audio = AudioManager::instance.get()) audio->Play("dailyskin");
    } else if (ui) {
        if (pluginScript* pS = pluginScript::Instance.get())
            pS->MoneyTransaction(false, paid, ui->cashPref, "DailyRewards", "cash", "NO SHOP");
        // The coins fly from the slot's own place, or from the origin when it has no
        // RectTransform.
        eng::Vec2 at{0, 0};
        if (const auto* rect = object().getComponent<eng::RectTransform>()) at = rect->anchoredPosition;
        shop->SetBurstCoins(paid);
        shop->PlayCashPart(at, static_cast<float>(paid), true);
        if (AudioManager* audio = AudioManager::instance.get()) audio->Play("cash");
    }
    economy::setShown(timer->CliamButton, false);
    economy::setShown(timer->BackButton, true);
    timer->UpdateDays();
    if (timer->Time) timer->Time->object().setActive(true);
}

bool DailyReward::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, dayNo);
    ENG_STATE(out, isSpecial);
    ENG_STATE(out, money);
    ENG_STATE(out, savedDailyShopPref);
    ENG_STATE(out, isClaimable);
    out["paysSkin"] = paysSkin();
    // Taken from the icon's own active flag, so it reports the video offer as SetState last left
    // it on screen.
    out["early"] = AdsIcon && AdsIcon->activeSelf();
    return true;
}
