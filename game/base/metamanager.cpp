#include "game/base/metamanager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"

metamanager::metamanager() {
    auto& ops = operations();
    ops.add("CheckBaseAttack", this, &metamanager::CheckBaseAttack);
    ops.add("EnableSecoundCurrecny", this, &metamanager::EnableSecoundCurrecny);
    ops.add("SaveShield", this, &metamanager::SaveShield);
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
    isbaseEnabled = levelNoPref + 1 >= metaData.BaseUnlockLevel;
}

bool metamanager::isAttackRun() const {
    const IngameUI* ui = UI.get();
    return ui && ui->gM && ui->gM->isAttackGame;
}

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

void metamanager::SaveShield() {
    if (shieldNoPref > 2) return;
    ++shieldNoPref;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::shieldNoPref.write(*prefs, shieldNoPref);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->MoneyTransaction(false, 1, shieldNoPref, "ShieldAttackLevel", "shield", "NO SHOP");
}

bool metamanager::writeState(nlohmann::ordered_json& out) const {
    out["isbaseEnabled"] = isbaseEnabled;
    out["shieldNoPref"] = shieldNoPref;
    out["attackedBaseNoPref"] = attackedBaseNoPref;
    out["isBaseDangerpref"] = isBaseDangerpref;
    return true;
}
