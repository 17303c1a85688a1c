#include "game/armory/LootManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"

LootManager::LootManager() {
    ENG_OP(operations(), SetLoot);
    ENG_OP(operations(), ContinueButton);
}

void LootManager::SetLoot() {
    ++opened_;
    spdlog::info("SetLoot");
    if (lootPanel) lootPanel->setActive(true);
}

void LootManager::ContinueButton() {
    if (continued_) return;
    continued_ = true;
    IngameUI* ui = IngameUI::Instance.get();
    if (!ui) return;
    // The box is taken: a later start offers no box again.
    if (eng::Prefs* prefs = engine().prefs(); prefs && PrefKeys::lootBoxOwedPref.read(*prefs) != 0)
        PrefKeys::lootBoxOwedPref.write(*prefs, 0);
    ui->skipAds = true;
    ui->LoadAds(true);
    if (pluginScript* pS = pluginScript::Instance.get()) pS->lootBoxContinueTapped(ui->levelNoPref);
    if (lootPanel) lootPanel->setActive(false);
}

bool LootManager::writeState(nlohmann::ordered_json& out) const {
    out["opened"] = opened_;
    return true;
}
