#include "game/base/PlayerBase.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/base/Base.h"
#include "game/base/MetaDataSaver.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/levelprogress.h"

PlayerBase::PlayerBase() {
    ENG_OP(operations(), LoadLevel);
    ENG_OP(operations(), SetBaseName);
}

void PlayerBase::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        PlayerBasePartNoPref = PrefKeys::PlayerBasePartNoPref.read(*prefs);
        PlayerBaseHealthPref = PrefKeys::PlayerBaseHealthPref.read(*prefs);
        brickNoPref = PrefKeys::brickNoPref.read(*prefs);
        prevBaseHealthpref = PrefKeys::prevBaseHealthpref.read(*prefs, prevBaseHealthpref);
        playerBaseNoPref = PrefKeys::playerBaseNoPref.read(*prefs, playerBaseNoPref);
        baseLevelNopref = PrefKeys::baseLevelNopref.read(*prefs, baseLevelNopref);
        brickValPref = PrefKeys::brickValPref.read(*prefs, brickValPref);
    }
    baseBrickVal = brickValPref;
    totalBaseHealth = prevBaseHealthpref;
    Base* base = cLBase.get();
    if (!base) return;
    const int bases = static_cast<int>(base->BuidingsVar.size());
    const int nearest = std::clamp(playerBaseNoPref, 0, std::max(bases - 1, 0));
    if (nearest != playerBaseNoPref) {
        spdlog::error("PlayerBase: playerBaseNoPref {} is past the {} bases; base {} is shown", playerBaseNoPref, bases, nearest);
        playerBaseNoPref = nearest;
    }
    base->SetEnvironment(playerBaseNoPref, false, 0);
    brickPartNo = PlayerBasePartNoPref;
    brickBasehealth = PlayerBaseHealthPref;
    currentPart = base->SetBrickCurrentBuilding(brickPartNo, true);
}

void PlayerBase::start() { SetBaseName(); }

void PlayerBase::SetBaseName() {
    if (eng::Text* t = BaseLevelText.get()) t->setText("等级 " + std::to_string(baseLevelNopref + 1));
    if (eng::Text* t = BaseNameText.get())
        if (const Base* base = cLBase.get()) t->setText(base->currentBaseName);
}

void PlayerBase::CheckRevengeObj() {
    const MetaDataSaver* save = revengeData.get();
    if (eng::SceneObject* o = revengeObj.get()) o->setActive(save && save->GetEnemyCount() > 0);
}

void PlayerBase::DisableRevengeObject() {
    if (eng::SceneObject* o = revengeObj.get()) o->setActive(false);
}

void PlayerBase::LoadLevel() {
    if (leaving_) return;
    leaving_ = true;
    if (eng::SceneObject* p = LoadingPanel.get()) p->setActive(true);
    const Base* base = cLBase.get();
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->exitBase(base ? base->levelNo() : 0, base ? base->shieldNoPref : 0, base && base->attackedBaseNoPref != 0 ? 1 : 0);
    engine().scenes().loadAsync(levelprogress::NextLevelScene(levelprogress::ReadCounter(engine().prefs())));
}

bool PlayerBase::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, PlayerBasePartNoPref);
    ENG_STATE(out, PlayerBaseHealthPref);
    ENG_STATE(out, totalBaseHealth);
    ENG_STATE(out, baseBrickVal);
    ENG_STATE(out, brickValPref);
    ENG_STATE(out, playerBaseNoPref);
    out["BaseNameText"] = BaseNameText ? BaseNameText->text() : std::string{};
    return true;
}
