/*
 * Brings a building down once and removes it after a delay. EnablePieces swaps the intact model
 * for the pieces, passes the blast point to the soldiers and queues Hide, while isDone blocks both
 * a second collapse and further bullet hits.
 */
#include "game/combat/AIBuilding.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "game/combat/AIManager.h"
#include "game/combat/enemyscript.h"

AIBuilding::AIBuilding() { ENG_OP(operations(), Hide); }

void AIBuilding::EnablePieces(eng::Vec3 bPos) {
    if (isDone) return;  // two barrels, one collapse
    isDone = true;
    if (PiecesParent) {
        PiecesParent->setActive(true);
        for (eng::Transform* piece : PiecesParent->transform().children()) {
            piece->object().setActive(true);
            // Pieces drop their tag, so tag checks no longer take them for what they were.
            piece->object().setTag("Untagged");
        }
    }
    if (DeactiveObjects) DeactiveObjects->setActive(false);
    for (auto& soldier : enemies)
        if (soldier) soldier->BlastKill(bPos);
    callLater("Hide", 4);
}

void AIBuilding::Hide() { object().setActive(false); }

void AIBuilding::onTriggerEnter(eng::SceneObject& other) {
    if (isDone || !other.compareTag("bullet")) return;
    if (AIManager* ai = AIManager::Instance.get()) ai->PlayHit(other.transform().position(), 1);
}

bool AIBuilding::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isDone);
    return true;
}
