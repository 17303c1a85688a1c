#include "game/combat/Boss.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "game/run/IngameUI.h"

Boss::Boss() {
    operations().add("StartFight", this, &Boss::StartFight);
    operations().add("PlayBossFIghtButton", this, &Boss::PlayBossFIghtButton);
    operations().add("StopBossFight", this, &Boss::StopBossFight);
}

void Boss::StartFight() { isIntro = true; }

void Boss::PlayBossFIghtButton() {
    if (isStopped) return;
    isFight = true;
}

void Boss::StopBossFight() {
    if (isFight || isStopped) return;
    isStopped = true;
    IngameUI* ui = UI ? UI.get() : IngameUI::Instance.get();
    if (ui) ui->Win(1);
}

bool Boss::writeState(nlohmann::ordered_json& out) const {
    out["isIntro"] = isIntro;
    out["isFight"] = isFight;
    out["isStopped"] = isStopped;
    return true;
}
