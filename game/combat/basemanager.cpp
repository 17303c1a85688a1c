#include "game/combat/basemanager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/combat/Boss.h"
#include "game/run/scrollBg.h"

basemanager::basemanager() { operations().add("MoveBg", this, &basemanager::MoveBg); }

Boss* basemanager::SetBoss() {
    if (bossList.empty()) return nullptr;
    size_t i = static_cast<size_t>(currentLevelNo);
    if (currentLevelNo < 0 || i >= bossList.size()) {
        spdlog::error("boss {} is not in the boss list ({} bosses); using boss 0", currentLevelNo, bossList.size());
        i = 0;
    }
    Boss* b = bossList[i].get();
    if (b) b->object().setActive(true);
    return b;
}

eng::Animator* basemanager::SetRotParent() {
    if (rotAnim.empty()) return nullptr;
    size_t i = static_cast<size_t>(animNo);
    if (animNo < 0 || i >= rotAnim.size()) {
        spdlog::error("circling animation {} does not exist ({}); using 0", animNo, rotAnim.size());
        i = 0;
    }
    return rotAnim[i].get();
}

void basemanager::MoveBg() {
    if (BgMove) BgMove->speed = -15;
}

bool basemanager::writeState(nlohmann::ordered_json& out) const {
    out["baseLevelNo"] = baseLevelNo;
    out["currentLevelNo"] = currentLevelNo;
    return true;
}
