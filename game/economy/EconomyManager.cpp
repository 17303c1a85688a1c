#include "game/economy/EconomyManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/metamanager.h"
#include "game/economy/CoinAmount.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"

namespace {

// Half the int range, 1073741823, so that two such counts still add up without overflowing an int.
constexpr long long kMaxCount = std::numeric_limits<int>::max() / 2;

int clampCount(long long v) { return static_cast<int>(std::clamp(v, 0LL, kMaxCount)); }
int clampReward(long long v) { return static_cast<int>(std::clamp(v, 0LL, static_cast<long long>(EconomyManager::kMostReward))); }

// Restarts the pool entry at the cursor at `position` (re-enabling replays its effect) and
// advances the cursor, wrapping after the last entry.
void playPooled(std::vector<eng::Ref<eng::SceneObject>>& pool, int& cursor, eng::Vec3 position) {
    if (pool.empty()) return;
    // Also catches a cursor that is out of range for this pool. With three entries it runs 0, 1,
    // 2, 0, and a null entry shows no effect but still uses its turn.
    if (cursor < 0 || static_cast<size_t>(cursor) >= pool.size()) cursor = 0;
    if (eng::SceneObject* fx = pool[static_cast<size_t>(cursor)].get()) {
        fx->setActive(false);
        // Moved while inactive, so the effect restarts at the new place.
        fx->transform().setPosition(position);
        fx->setActive(true);
    }
    cursor = static_cast<size_t>(cursor) + 1 >= pool.size() ? 0 : cursor + 1;
}

// Every label of a reward shared by the live missiles: the share when it is 2 or more, else 1.
void labelShares(std::vector<eng::Ref<eng::TextLabel>>& labels, int share) {
    const std::string text = "+" + std::to_string(share >= 2 ? share : 1);
    for (auto& label : labels)
        if (label) label->setText(text);
}

// The multiplied amount, truncated; a multiplier that is negative or not a number pays nothing.
std::optional<float> multiplied(int amount, float multiplier, const char* operation) {
    if (!std::isfinite(multiplier) || multiplier < 0) {
        spdlog::warn("{}: multiplier {} refused", operation, multiplier);
        return std::nullopt;
    }
    // Capped so that the callers can cast it to int. The fraction is still there and is dropped by
    // their cast: 75 times 1.5 returns 112.5 and pays 112.
    return std::min(static_cast<float>(amount) * multiplier, static_cast<float>(kMaxCount));
}

}  // namespace

EconomyManager::EconomyManager() {
    auto& ops = operations();
    ENG_OP(ops, SetEconomy);
    // By name (scenarios, the end zone's events) the reward is that of a missile or attack run.
    ops.set("SetReward", std::function<void(float)>([this](float power) { SetReward(power, false); }));
    ENG_OP(ops, AddNormalReward);
    ENG_OP(ops, SaveBrick);
    ops.set("AddReward", std::function<void(float)>([this](float m) { AddReward(m); }));
    ops.set("AddBrickReward", std::function<void(float)>([this](float m) { AddBrickReward(m); }));
    ENG_OP(ops, MoveNextLevel);
    ENG_OP(ops, AddBricks);
    ENG_OP(ops, RewardBrick);
    ENG_OP(ops, CheckBaseActive);
    ENG_OP(ops, UnlockLevelButton);
}

void EconomyManager::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        brickNoPref = PrefKeys::brickNoPref.read(*prefs);
        boostNoPref = PrefKeys::boostNoPref.read(*prefs);
        baseUnlockedcheckPref = PrefKeys::baseUnlockedcheckPref.read(*prefs);
    }
    // The display starts equal to the stored balance, so only bricks granted later have to be
    // caught up.
    shownBricks = brickNoPref;
}

void EconomyManager::start() {
    // This comes first because SetReward reads maxReward. A missile or attack run gets no reward
    // here; it needs a later SetReward with the power reached.
    SetEconomy();
    showBricks();
    if (gM && !gM->isRocketGame && !gM->isAttackGame) SetReward(gM->WinPowerNo, true);
    CheckBaseActive();
}

void EconomyManager::showBricks() {
    if (brickUINoText) brickUINoText->setText(" " + std::to_string(shownBricks));
}

void EconomyManager::storeBricks(int count) {
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::brickNoPref.write(*prefs, count);
}

void EconomyManager::report(int amount, int balance, const char* source, const char* currency) {
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->MoneyTransaction(false, amount, balance, source, currency, "NO SHOP");
}

int EconomyManager::liveMissiles() const { return rC ? static_cast<int>(rC->activeRocketList.size()) : 0; }

void EconomyManager::SetEconomy() {
    if (ListCountPrice.empty()) {
        // Content refuses an empty table; a scene built without one pays nothing.
        minReward = maxReward = 0;
        return;
    }
    const long long L = static_cast<long long>(ListCountPrice.size());
    const long long n = std::max(0, UI ? UI->levelNoPref : 0);
    // Past the table's second-to-last entry: the last entry plus 150 a level, halved.
    const long long R = n < L - 1 ? ListCountPrice[static_cast<size_t>(n)] : (ListCountPrice.back() + 150 * (n - (L - 1))) / 2;
    maxReward = clampReward(R);
    minReward = maxReward / 2;
}

void EconomyManager::SetReward(float currentpower, bool isbase) {
    if (isbase) {
        CurrentReward = maxReward;
        if (rewardWinUIText) rewardWinUIText->setText(" " + std::to_string(CurrentReward));
        if (metaM && metaM->isbaseEnabled) SetBricks(true);
        if (metaM) metaM->CheckBaseAttack();
        return;
    }
    const float W = gM ? gM->WinPowerNo : 0;
    const float P = gM ? gM->passPowerNo : 0;
    float p = currentpower;
    if (!std::isfinite(p)) {
        spdlog::warn("SetReward: power {} read as the pass threshold", p);
        p = P;
    }
    int R;
    if (p >= W) R = maxReward;
    else if (p <= P) R = minReward;
    else
        R = static_cast<int>(std::clamp((p - P) / (W - P) * static_cast<float>(maxReward - minReward) + minReward,
                                        static_cast<float>(minReward), static_cast<float>(maxReward)));
    CurrentReward = R;
    labelShares(moneyrewardText, R / std::max(liveMissiles(), 1));

    // A damaged base, or one in danger without shields, earns no boost.
    const bool baseSound = metaM && metaM->attackedBaseNoPref == 0 && (metaM->isBaseDangerpref == 0 || metaM->shieldNoPref != 0);
    if (boostNoPref != 0 && baseSound)
        CurrentReward = clampReward(CurrentReward + static_cast<long long>(boostNoPref) * CurrentReward / 100);

    if (!(gM && gM->isAttackGame) && rewardWinUIText) rewardWinUIText->setText(" " + std::to_string(CurrentReward));
    if (isBaseEnabled) SetBricks(false);
    if (metaM) metaM->CheckBaseAttack();
}

void EconomyManager::SetBricks(bool isBase) {
    // For a reward of 300 the fifth is 60, and a balance of 540 that holds a pending 40 becomes
    // 540 - 40 + 60 = 560.
    const int b = CurrentReward / 5;
    CurrentBrickReward = b;
    // Computed again for the same level, the new reward replaces the one not yet stored.
    brickNoPref = clampCount(static_cast<long long>(brickNoPref) - pendingBricks_ + b);
    pendingBricks_ = b;
    if (BoostNoText) BoostNoText->setText(std::to_string(boostNoPref) + " %");
    if (brickNoText) brickNoText->setText(" " + std::to_string(b));
    if (!isBase) {
        // With no live missile the share is 0, which labelShares shows as +1.
        const int c = liveMissiles();
        labelShares(brickvalText, c > 0 ? b / c : 0);
    }
}

void EconomyManager::AddNormalReward() {
    if (coinsPlain_ || coinsMultiplied_) {
        spdlog::warn("AddNormalReward: this level's coins were already paid");
        return;
    }
    coinsPlain_ = true;
    if (!UI) return;
    plainCoins_ = CurrentReward;
    UI->AddCash(static_cast<float>(CurrentReward));
    report(CurrentReward, UI->cashPref, "levelEnd rewards", "cash");
}

void EconomyManager::SaveBrick() {
    if (!(metaM && metaM->isbaseEnabled)) return;
    storeBricks(brickNoPref);
    // Reported once, and not at all after a multiplied reward, which reported its own gain.
    if (bricksPlain_ || bricksMultiplied_) return;
    bricksPlain_ = true;
    plainBricks_ = pendingBricks_;
    pendingBricks_ = 0;
    report(CurrentBrickReward, brickNoPref, "levelEnd rewards", "bricks");
}

void EconomyManager::DropLevelBricks() {
    brickNoPref = std::max(0, brickNoPref - pendingBricks_);
    pendingBricks_ = 0;
}

// A claim pays and moves the level on in one transaction (IngameUI::StoreResult); the two seconds
// before the next level only show it. A claim after the other meter's claim, which stored the
// result with this reward paid plainly, raises the plain amount to the multiplied one.
float EconomyManager::AddReward(float Val) {
    if (coinsMultiplied_) {
        spdlog::warn("AddReward: this level's coins were already paid");
        return 0;
    }
    const std::optional<float> amount = multiplied(CurrentReward, Val, "AddReward");
    if (!amount || !UI) return 0;
    coinsMultiplied_ = true;
    const int M = static_cast<int>(*amount);
    int gain = M, total = UI->cashPref;
    auto credit = [&] {
        const int replaced = coinsPlain_ ? std::min(plainCoins_, UI->cashPref) : 0;
        gain = std::max(M - replaced, 0);
        total = economy::addCapped(UI->cashPref, gain);
        UI->SavePrefs(PrefKeys::cashPref.name, total);
    };
    if (!UI->StoreResult(true, credit)) credit();
    callLater("MoveNextLevel", 2);
    report(gain, total, "DynamicRewardedBar", "cash");
    return *amount;
}

// The brick claim stores the level's coins too, plainly: the claim is the level's way on.
float EconomyManager::AddBrickReward(float Val) {
    if (bricksMultiplied_) {
        spdlog::warn("AddBrickReward: this level's bricks were already paid");
        return 0;
    }
    const int a = CurrentReward / 5;
    const std::optional<float> amount = multiplied(a, Val, "AddBrickReward");
    if (!amount) return 0;
    bricksMultiplied_ = true;
    CurrentBrickReward = a;
    const int M = static_cast<int>(*amount);
    int gain = M;
    auto credit = [&] {
        const int replaced = bricksPlain_ ? plainBricks_ : pendingBricks_;
        const int base = std::max(0, brickNoPref - replaced);
        gain = bricksPlain_ ? std::max(M - replaced, 0) : M;
        brickNoPref = economy::addCapped(base, bricksPlain_ ? std::max(M, replaced) : M);
        pendingBricks_ = 0;
        storeBricks(brickNoPref);
    };
    const bool stored = UI && UI->StoreResult(true, [&] {
        credit();
        AddNormalReward();
    });
    if (!stored) credit();
    callLater("MoveNextLevel", 2);
    report(gain, brickNoPref, "DynamicBrickRewardedBar", "bricks");
    return *amount;
}

void EconomyManager::MoveNextLevel() {
    if (UI) UI->SkipNextLevel();
}

void EconomyManager::AddBricks(int addNo) {
    // Arrivals stop at the balance: with 100 shown and 130 owned, two arrivals of 20 show 120 and
    // then 130. If more is shown than owned, the larger number stays.
    if (addNo < 0) return;
    // The bricks were credited when granted; the burst's arrivals only catch the display up.
    shownBricks = std::min(economy::addCapped(shownBricks, addNo), std::max(shownBricks, brickNoPref));
    showBricks();
}

void EconomyManager::RewardBrick() {
    // The flag makes this a single grant; it is set in memory at once and in the prefs below.
    if (baseUnlockedcheckPref != 0) return;
    baseUnlockedcheckPref = 1;
    // Without a metaM, a default-constructed MetaConfig supplies the size of the grant.
    const int start = metaM ? metaM->metaData.startbrickReward : MetaConfig{}.startbrickReward;
    brickNoPref = economy::addCapped(brickNoPref, start);
    shownBricks = economy::addCapped(shownBricks, start);
    // The mark and the bricks land together: a kill between them would lose the grant or give it twice.
    // This level's reward, if already computed, is stored when it is credited.
    if (eng::Prefs* prefs = engine().prefs()) {
        prefs->transaction([&] {
            PrefKeys::baseUnlockedcheckPref.write(*prefs, 1);
            // With 560 in memory, 60 of it pending, a grant of 50 makes 610 and stores 550.
            storeBricks(brickNoPref - pendingBricks_);
        });
    }
    showBricks();
}

void EconomyManager::AddObsMoney(int Val, eng::Vec3 position) {
    if (UI) UI->AddCash(static_cast<float>(Val));
    if (!moneyrewardObsText.empty()) {
        // Label and effect share this cursor, and the label is written before PlayObsMoneyParticle
        // advances it, so both use the same index. The range is checked here as well because the
        // label list may be shorter than the effect pool.
        if (moneyObsObjNo < 0 || static_cast<size_t>(moneyObsObjNo) >= moneyrewardObsText.size()) moneyObsObjNo = 0;
        if (eng::TextLabel* label = moneyrewardObsText[static_cast<size_t>(moneyObsObjNo)].get())
            label->setText("+" + std::to_string(Val));
    }
    PlayObsMoneyParticle(position);
}

void EconomyManager::PlayMoneyParticle(eng::Vec3 position) { playPooled(moneyObj, moneyObjNo, position); }
void EconomyManager::PlayObsMoneyParticle(eng::Vec3 position) { playPooled(moneyObsObj, moneyObsObjNo, position); }

void EconomyManager::PlayBrickParticle(eng::Vec3 position) {
    if (!isBaseEnabled) return;
    playPooled(brickPc, brickParticleNo, position);
}

void EconomyManager::CheckBaseActive() {
    isBaseEnabled = metaM && metaM->isbaseEnabled;
    // The flag can be true only when metaM is set, so no further null test is needed.
    if (isBaseEnabled) metaM->EnableSecoundCurrecny();
}

void EconomyManager::UnlockLevelButton() {
    if (levelButton) levelButton->interactable = true;
}

bool EconomyManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, CurrentReward);
    ENG_STATE(out, CurrentBrickReward);
    ENG_STATE(out, minReward);
    ENG_STATE(out, maxReward);
    ENG_STATE(out, brickNoPref);
    ENG_STATE(out, shownBricks);
    ENG_STATE(out, boostNoPref);
    ENG_STATE(out, isBaseEnabled);
    return true;
}
