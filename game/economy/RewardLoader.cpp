/*
 * Moves the skin unlock bar after a win and runs the offer that a full bar brings.
 * CheckRewardDone() predicts from the stored values whether this win completes the bar; start()
 * then picks the card, advances the state in memory and animates the bar. StoreProgress() writes
 * that state, and GrantReward() or NoThanks() settles the offer, with isClaimed keeping it from
 * being settled twice. The prediction and AddValue() test the same sum and the same level rule, so
 * a change to one belongs in both.
 */
#include "game/economy/RewardLoader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/store/Prefs.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/RewardShower.h"
#include "game/economy/Shown.h"
#include "game/economy/admanager.h"
#include "game/economy/shopItems.h"
#include "game/economy/shopObj.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/services/ads/AdNames.h"

RewardLoader::RewardLoader() {
    auto& ops = operations();
    ENG_OP(ops, CheckRewardDone);
    ENG_OP(ops, RVBuyItems);
    ENG_OP(ops, GrantReward);
    ENG_OP(ops, NoThanks);
}

IngameUI* RewardLoader::ui() const { return UI ? UI.get() : IngameUI::Instance.get(); }

shopmanager* RewardLoader::shop() const { return sM ? sM.get() : shopmanager::Instance.get(); }

void RewardLoader::onCreate() { loadKeys(); }

// Replaces the fields with what is stored, so a call between advance() and StoreProgress() would
// drop the progress of this win.
void RewardLoader::loadKeys() {
    const eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    rewardLoadFillerPref = PrefKeys::rewardLoadFillerPref.readFloat(*prefs);
    rewradFirstLoad = PrefKeys::rewradFirstLoad.read(*prefs);
    isPlaneReward = PrefKeys::isPlaneReward.read(*prefs);
    rewardUnlockedNo = PrefKeys::rewardUnlockedNo.read(*prefs);
    planeupgradedPref = PrefKeys::planeupgradedPref.read(*prefs);
    epicRewardSkinNoPref = PrefKeys::epicRewardSkinNoPref.read(*prefs);
    commonRewardSkinNoPref = PrefKeys::commonRewardSkinNoPref.read(*prefs);
}

float RewardLoader::step() const {
    // After the first bar four wins make a skin, except the fourth bar's five and the third's own step.
    if (rewradFirstLoad != 1) return loadVal;
    if (rewardUnlockedNo == 4) return 0.2f;
    if (rewardUnlockedNo == 3) return loadVal;
    return 0.25f;
}

bool RewardLoader::missileRun() const {
    const gamemanager* gM = gamemanager::Instance.get();
    return !gM || (!gM->isBaseLevel && !gM->isAttackGame);
}

void RewardLoader::CheckRewardDone() {
    loadKeys();
    const IngameUI* u = ui();
    const bool wonBefore = u && u->isLevelWin;
    // levelNoPref is one less than the level's number: a stored 4 is level 5, where a full bar
    // makes no offer yet.
    const int level = u ? u->levelNoPref + 1 : 1;
    if (!wonBefore && missileRun() && rewardLoadFillerPref + step() >= 1 && isPlaneReward != kNothingLeft)
        isRewardDone = level % 5 != 0;
}

void RewardLoader::start() {
    loadKeys();
    const IngameUI* u = ui();
    if ((u && u->isLevelWin) || !missileRun()) {
        removeBar();
        return;
    }
    AddValue();
    // AssignReward() may have found both pools empty only now, so the bar AddValue() just showed
    // is taken away again.
    if (isPlaneReward == kNothingLeft) removeBar();
}

void RewardLoader::removeBar() {
    canDisplay = false;
    economy::setShown(bar, false);
}

void RewardLoader::showPercent(float value) {
    if (percentText) percentText->setText(std::to_string(static_cast<int>(value * 100)) + "% 解锁进度");
}

void RewardLoader::AddValue() {
    canDisplay = true;
    economy::setShown(bar, true);
    if (Filler) Filler->setFillAmount(rewardLoadFillerPref);
    fill = std::min(rewardLoadFillerPref + step(), 1.0f);
    // The card is picked before advance() moves the turn and the index on, so the offer is the
    // card this bar was filling for.
    AssignReward();
    if (isPlaneReward == kNothingLeft) return;
    const IngameUI* u = ui();
    const int level = u ? u->levelNoPref + 1 : 1;
    // A full bar on every fifth level waits, unstored, for the next first-time win.
    if (fill >= 1 && level % 5 == 0) return;
    // The state moves now and the animation only shows it, so StoreProgress() need not wait for
    // the tween.
    advance();
    // The offer comes at once, over the win panel, so no tap meant for the panel goes past it.
    if (completes) showOffer();
    eng::Ref<RewardLoader> self = this;
    const auto done = [self] {
        if (self) self->CompleteMethod();
    };
    // A delay of 0.2 plus 0.3 of movement equals the plain timer's 0.5, so CompleteMethod() is due
    // at the same moment without a Filler.
    if (Filler) eng::tween::fill(*Filler, fill, 0.3, {.delay = 0.2, .onComplete = done});
    else engine().scheduler().addTimer(0.5, 1, false, done);
}

void RewardLoader::advance() {
    isProgressOwed = true;
    completes = fill >= 1;
    if (!completes) {
        rewardLoadFillerPref = fill;
        return;
    }
    rewradFirstLoad = 1;
    // From 0 the turn goes to 1, 2, 3 and back to 0: the step from 1 to 2 changes from epic to
    // common, the one from 3 to 0 back again.
    if (isPlaneReward < 2) {
        ++isPlaneReward;
        rewardName = "史诗皮肤";
        ++epicRewardSkinNoPref;
    } else {
        isPlaneReward = isPlaneReward == 2 ? 3 : 0;
        rewardName = "普通皮肤";
        ++commonRewardSkinNoPref;
    }
    ++rewardUnlockedNo;
    // The next bar starts empty, while fill stays at 1 for the animation and the percent text.
    rewardLoadFillerPref = 0;
}

void RewardLoader::StoreProgress() {
    if (!isProgressOwed) return;
    isProgressOwed = false;
    eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    PrefKeys::rewardLoadFillerPref.writeFloat(*prefs, rewardLoadFillerPref);
    // An unfinished bar stores only its fill. A turn that AssignReward() switched stays in memory
    // and is worked out again after the next load.
    if (!completes) return;
    PrefKeys::rewradFirstLoad.write(*prefs, rewradFirstLoad);
    PrefKeys::isPlaneReward.write(*prefs, isPlaneReward);
    PrefKeys::epicRewardSkinNoPref.write(*prefs, epicRewardSkinNoPref);
    PrefKeys::commonRewardSkinNoPref.write(*prefs, commonRewardSkinNoPref);
    PrefKeys::rewardUnlockedNo.write(*prefs, rewardUnlockedNo);
}

void RewardLoader::AssignReward() {
    shopmanager* s = shop();
    if (!s) return;
    shopItems* card = nullptr;
    // When the pool whose turn it is has no card, the other is tried and the turn moves to that
    // family's first value, 0 or 2.
    if (isPlaneReward > 1) {
        card = s->SetCommonSkinReward(commonRewardSkinNoPref);
        isEpic = false;
        if (!card) {
            card = s->SetEpicSkinReward(epicRewardSkinNoPref);
            isEpic = card != nullptr;
            isPlaneReward = 0;
        }
    } else {
        card = s->SetEpicSkinReward(epicRewardSkinNoPref);
        isEpic = card != nullptr;
        if (!card) {
            card = s->SetCommonSkinReward(commonRewardSkinNoPref);
            isPlaneReward = 2;
        }
    }
    currentReward = card;
    if (!card) {
        isPlaneReward = kNothingLeft;
        // Written at once because AddValue() then returns before advance(), leaving nothing owed
        // for StoreProgress() to write.
        if (eng::Prefs* prefs = engine().prefs()) PrefKeys::isPlaneReward.write(*prefs, isPlaneReward);
        return;
    }
    if (UnlockRewardText) UnlockRewardText->setText(card->skinName);
}

void RewardLoader::showOffer() {
    // Without a shop the bar still advances, but there is no card to offer.
    if (!currentReward) return;
    if (newItemText) newItemText->setText(isEpic ? "史诗皮肤" : "普通皮肤");
    const shopmanager* s = shop();
    currentReward->SetReward(s ? s->selectedPlaneNo : 0);
    economy::setShown(UnlockPanel, true);
}

void RewardLoader::CompleteMethod() {
    canDisplay = false;
    // rewardLoadFillerPref cannot serve here: after a completed bar it is already 0.
    showPercent(completes ? 1.0f : fill);
}

void RewardLoader::update() {
    if (canDisplay && Filler) showPercent(Filler->fillAmount());
}

void RewardLoader::RVBuyItems() {
    if (isVideoPending || isClaimed || !currentReward) return;
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    // Set before the call, so that a callback arriving at once clears it for good.
    isVideoPending = true;
    eng::Ref<RewardLoader> self = this;
    ads->OnRewardButtonClicked(
        AdNames::skin_mfzs,
        [self](bool success) {
            if (RewardLoader* r = self.get()) r->GrantReward(success);
        },
        [self] {
            if (self) self->isVideoPending = false;
        });
}

void RewardLoader::GrantReward(bool isSuccess) {
    isVideoPending = false;
    shopItems* card = currentReward.get();
    // A failed video leaves isClaimed false, so the player can try again or decline.
    if (!isSuccess || isClaimed || !card) return;
    isClaimed = true;
    eng::Prefs* prefs = engine().prefs();
    // The claimed card leaves its pool, so the next card takes its place: the index steps back.
    const auto writes = [&] {
        // If advance() took the index from 0 to 1, the claim returns it to 0, while a declined
        // card leaves it at 1. The floor keeps it from going negative.
        if (isEpic) {
            epicRewardSkinNoPref = std::max(0, epicRewardSkinNoPref - 1);
            if (prefs) PrefKeys::epicRewardSkinNoPref.write(*prefs, epicRewardSkinNoPref);
        } else {
            commonRewardSkinNoPref = std::max(0, commonRewardSkinNoPref - 1);
            if (prefs) PrefKeys::commonRewardSkinNoPref.write(*prefs, commonRewardSkinNoPref);
        }
        card->RewardSkin(true);
    };
    // One transaction covers the index and the skin; without prefs the same steps still run.
    if (prefs) prefs->transaction(writes);
    else writes();
    if (RewardShower* shower = rS.get()) shower->RewardCollected(kCollectSeconds);
    if (IngameUI* u = ui()) u->skipAds = true;
    eng::Ref<RewardLoader> self = this;
    engine().scheduler().addTimer(kCollectSeconds, 1, false, [self] {
        RewardLoader* r = self.get();
        if (!r) return;
        if (shopmanager* s = r->shop(); s && s->sO) s->sO->CloseContainer();
        economy::setShown(r->UnlockPanel, false);
        if (IngameUI* u = r->ui(); u && r->isRewardDone) u->SuddenStarMove();
    });
}

void RewardLoader::NoThanks() {
    // A running video blocks the decline, so its reward cannot arrive for an offer already turned
    // down.
    if (isVideoPending || isClaimed) return;
    isClaimed = true;
    economy::setShown(UnlockPanel, false);
    if (shopmanager* s = shop(); s && s->sO) s->sO->CloseContainer();
    if (IngameUI* u = ui(); u && isRewardDone) u->SuddenStarMove();
    removeBar();
}

bool RewardLoader::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, rewardLoadFillerPref);
    ENG_STATE(out, rewradFirstLoad);
    ENG_STATE(out, isPlaneReward);
    ENG_STATE(out, rewardUnlockedNo);
    ENG_STATE(out, isRewardDone);
    ENG_STATE(out, isEpic);
    ENG_STATE(out, epicRewardSkinNoPref);
    ENG_STATE(out, commonRewardSkinNoPref);
    ENG_STATE(out, fill);
    ENG_STATE(out, isVideoPending);
    ENG_STATE(out, isClaimed);
    // While the tween runs, the shown fill trails the target in fill.
    out["fillShown"] = Filler ? Filler->fillAmount() : fill;
    out["offer"] = currentReward ? currentReward->skinName : "";
    out["offerShown"] = UnlockPanel && UnlockPanel->activeInHierarchy();
    out["barShown"] = bar && bar->activeInHierarchy();
    return true;
}
