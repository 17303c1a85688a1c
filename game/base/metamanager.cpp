/*
 * Decides from stored counters which base displays a level shows and whether the level's end leads
 * to the base scene. The counters are read once on creation, and the checks then work on these
 * copies. The landing check relies on the indicator check, which compares the bricks held with the
 * price of the next building or of the repair. The landing itself reports whether the scene could
 * be opened, so the level flow can go on without it.
 */
#include "game/base/metamanager.h"

#include <cstdlib>
#include <functional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/base/MetaDataSaver.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"

metamanager::metamanager() {
    auto& ops = operations();
    ENG_OP(ops, CheckBaseAttack);
    ENG_OP(ops, EnableSecoundCurrecny);
    ENG_OP(ops, SaveShield);
    ENG_OP(ops, ChechBaseUnlockedEnd);
    // Wrapped by hand because an operation returns nothing, while ForceLandBase returns a bool.
    ops.set("ForceLandBase", std::function<void()>([this] { ForceLandBase(); }));
}

void metamanager::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        shieldNoPref = PrefKeys::shieldNoPref.read(*prefs, shieldNoPref);
        levelNoPref = PrefKeys::levelNoPref.read(*prefs, levelNoPref);
        attackedBaseNoPref = PrefKeys::attackedBaseNoPref.read(*prefs);
        RepairBrickNoPref = PrefKeys::RepairBrickNoPref.read(*prefs);
        isBaseDangerpref = PrefKeys::isBaseDangerpref.read(*prefs);
        prevBaseHealthpref = PrefKeys::prevBaseHealthpref.read(*prefs);
        PlayerBaseHealthPref = PrefKeys::PlayerBaseHealthPref.read(*prefs);
        BaseAttackLeftNoPref = PrefKeys::BaseAttackLeftNoPref.read(*prefs);
    }
    // levelNoPref counts from 0: with an unlock level of 5, the base is enabled from index 4 on.
    isbaseEnabled = levelNoPref + 1 >= metaData.BaseUnlockLevel;
}

bool metamanager::isAttackRun() const {
    const IngameUI* ui = UI.get();
    return ui && ui->gM && ui->gM->isAttackGame;
}

// Danger counts only when the shields can't cover the pending attacks: 2 shields against 3 attacks
// show the damage, 3 against 3 don't. A base already attacked shows it regardless of shields.
void metamanager::CheckBaseAttack() {
    if (attackedBaseNoPref != 0 || (isBaseDangerpref != 0 && shieldNoPref < BaseAttackLeftNoPref)) BaseAttacked();
}

void metamanager::BaseAttacked() {
    if (isAttackRun()) return;
    for (auto* o : {&BaseBoostObj, &brickTextObj, &brickUIObj})
        if (*o) (*o)->setActive(true);
    if (boostText) boostText->object().setActive(false);
    if (DamagedBoostText) DamagedBoostText->setActive(true);
}

void metamanager::EnableSecoundCurrecny() {
    if (!isAttackRun() && BaseBoostObj) BaseBoostObj->setActive(true);
    if (brickTextObj) brickTextObj->setActive(true);
    if (brickUIObj) brickUIObj->setActive(true);
}

// The result speaks only for a forced landing: the indicator can light up and the call still
// return false. An intact base needs the gap between the two health values, so 85 and 130 ask for
// 45 bricks; a damaged one needs its repair price.
bool metamanager::CheckbaseIndicator(bool ForceLand) {
    if (isBaseDangerpref == 1) return false;
    int need = std::abs(prevBaseHealthpref - PlayerBaseHealthPref);
    if (attackedBaseNoPref != 0) {
        need = RepairBrickNoPref;
        if (need == 0) return false;
    }
    const EconomyManager* eM = UI ? UI->eM.get() : nullptr;
    if (!eM || eM->brickNoPref < need) return false;
    if (baseIndicator) baseIndicator->setActive(true);
    // At the unlock level itself the indicator is enough, and no landing is forced.
    if (!ForceLand || levelNoPref + 1 == metaData.BaseUnlockLevel) return false;
    // Without a base scene to land in there is no landing to keep a note of.
    if (!engine().scenes().has(SceneIndex::kHomeBase.index)) return false;
    return revengeData && revengeData->CheckForceBase();
}

bool metamanager::CheckForceLandBase() {
    if (levelNoPref + 1 <= metaData.BaseUnlockLevel) return false;
    // Danger is tested first because CheckbaseIndicator answers false for a base in danger.
    return isBaseDangerpref == 1 || CheckbaseIndicator(true);
}

bool metamanager::ForceLandBase() {
    if (!engine().scenes().has(SceneIndex::kHomeBase.index)) {
        static bool logged = false;
        if (!logged)
            spdlog::warn("ForceLandBase: the base scene {} is not built; the level flow goes on", SceneIndex::kHomeBase.index);
        logged = true;
        return false;
    }
    if (pluginScript* pS = pluginScript::Instance.get()) pS->enterBase(levelNoPref, shieldNoPref, 1, 1);
    engine().scenes().loadAsync(SceneIndex::kHomeBase.index);
    return true;
}

// With an unlock level of 5 this holds at index 3, the fourth level.
void metamanager::ChechBaseUnlockedEnd() {
    if (levelNoPref + 2 == metaData.BaseUnlockLevel) hangerForceLand = true;
}

void metamanager::SaveShield() {
    // Three shields are the most: 2 becomes 3, while at 3 neither the store nor the transaction
    // report is touched.
    if (shieldNoPref > 2) return;
    ++shieldNoPref;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::shieldNoPref.write(*prefs, shieldNoPref);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->MoneyTransaction(false, 1, shieldNoPref, "ShieldAttackLevel", "shield", "NO SHOP");
}

bool metamanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isbaseEnabled);
    ENG_STATE(out, shieldNoPref);
    ENG_STATE(out, attackedBaseNoPref);
    ENG_STATE(out, isBaseDangerpref);
    ENG_STATE(out, hangerForceLand);
    return true;
}
