/*
 * Creates the armory save and the armory screen as two objects under the given parent and hands
 * them the scene's plane, swarm and gun.
 */
#include "game/armory/ArmoryLoadout.h"

#include "engine/core/Engine.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryUI.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"

ArmoryLoadout addArmoryLoadout(eng::Engine& engine, eng::SceneObject* parent, const ArmoryAssets& assets, planeCntrlr* plane,
                               newrocketContrlr* swarm, planegunmanager* gun) {
    ArmoryLoadout out;
    out.saver = engine.createObject("ArmoryDataSaver", parent)->addComponent<ArmoryDataSaver>(assets);
    out.saver->isPlaneRocketLevel = true;
    out.saver->planegM = gun;
    out.saver->rC = swarm;
    out.ui = engine.createObject("ArmoryUI", parent)->addComponent<ArmoryUI>();
    out.ui->Pc = plane;
    out.ui->rC = swarm;
    out.ui->planeGunM = gun;
    // ArmoryUI::start reads the equipped items through this pointer and applies none of them when
    // it is null.
    out.ui->armorySave = out.saver;
    return out;
}
