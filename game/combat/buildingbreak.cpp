/*
 * Breaks a building in two stages: fragments replace the intact model, then, given at least one
 * star, they are released to physics and the soldiers are ragdolled by a blast centred on the
 * building. The star count is read from the HUD at the moment of the call, so starVal must be set
 * before BreakAll runs.
 */
#include "game/combat/buildingbreak.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/enemyscript.h"
#include "game/run/IngameUI.h"

buildingbreak::buildingbreak() {
    ENG_OP(operations(), EnablePieces);
    ENG_OP(operations(), Break);
}

void buildingbreak::onCreate() {
    // A threshold of 1, the default, becomes 0, so such a building shows its pieces even with no
    // stars. Thresholds of 2 and up stay as set.
    if (destroyNo == 1) destroyNo = 0;
}

void buildingbreak::showPieces() {
    if (DeactiveObj) DeactiveObj->setActive(false);
    for (auto& group : pieces) {
        if (!group) continue;
        group->setActive(true);
        for (eng::Transform* fragment : group->transform().children()) fragment->object().setActive(true);
    }
}

void buildingbreak::EnablePieces() { showPieces(); }

void buildingbreak::Break() {
    IngameUI* ui = IngameUI::Instance.get();
    const int stars = ui ? ui->starVal : 0;
    // Too few stars returns before isBroke is set, so a later call with more stars can still break
    // the building.
    if (isBroke || stars < destroyNo) return;
    isBroke = true;
    showPieces();
    if (stars == 0) return;
    for (auto& group : pieces) {
        if (!group) continue;
        for (eng::Transform* fragment : group->transform().children())
            if (auto* body = fragment->object().getComponent<eng::RigidBody>()) body->setKinematic(false);
    }
    const eng::Vec3 at = transform().position();
    for (auto& soldier : enemy) {
        if (!soldier) continue;
        soldier->IsKinematic(false, at);
        engine().destroy(soldier->object(), static_cast<double>(engine().logicRng().range(4, 7)));
    }
}

void buildingbreak::BreakAll(eng::Engine& engine) {
    for (buildingbreak* b : engine.findComponents<buildingbreak>()) b->Break();
}

bool buildingbreak::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isBroke);
    ENG_STATE(out, destroyNo);
    return true;
}
