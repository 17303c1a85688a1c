/*
 * Builds track objects from named templates: obstacles, drones, gate add-ons and multipliers go
 * through spawn, which logs and returns null for an empty or unknown name, and the callers pass
 * that null on. The checkpoint is instead an existing object that is moved and shown. Obstacles
 * and drones share one running number for their names.
 */
#include "game/run/ObsManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/Collider.h"
#include "game/combat/planegunmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/bulletMultiplier.h"
#include "game/run/ringaddon.h"

eng::Ref<ObsManager> ObsManager::Instance;

ObsManager::ObsManager() {}

void ObsManager::onCreate() { eng::claimInstance(Instance, this); }

void ObsManager::start() {
    if (!planeGm) planeGm = planegunmanager::Instance;
}

eng::SceneObject* ObsManager::spawn(const std::string& templ, eng::SceneObject* parent) {
    eng::Engine& e = engine();
    if (templ.empty() || !e.templates().has(templ)) {
        spdlog::error("no template \"{}\" for a track object", templ);
        return nullptr;
    }
    return e.templates().instantiate(e, templ, parent);
}

eng::SceneObject* ObsManager::SmallObs(int obsNo, eng::SceneObject* parent, eng::Vec3 position) {
    // Kinds count from zero: with 4 templates, 0 to 3 pass, while -1 or 4 is logged and gives
    // null.
    if (obsNo < 0 || obsNo >= static_cast<int>(smallObs.size())) {
        spdlog::error("obstacle kind {} has no template ({} kinds)", obsNo, smallObs.size());
        return nullptr;
    }
    eng::SceneObject* o = spawn(smallObs[static_cast<size_t>(obsNo)], parent);
    if (!o) return nullptr;
    // A world position, unlike the drones' x, which is relative to their parent.
    o->transform().setPosition(position);
    // Only attack levels turn obstacles; a kind beyond the end of obsRot keeps the rotation it
    // spawned with, so that list may be shorter than smallObs.
    if (isAttackLevel && obsNo < static_cast<int>(obsRot.size()))
        o->transform().setLocalEulerAngles(obsRot[static_cast<size_t>(obsNo)]);
    o->setName("Obs" + std::to_string(spawnNo_++));
    return o;
}

eng::SceneObject* ObsManager::SpawnDrones(float x, bool isArmed, eng::SceneObject* parent) {
    eng::SceneObject* o = spawn(isArmed ? ArmedDrone : Normaldrone, parent);
    if (!o) return nullptr;
    o->transform().setLocalPosition({x, 0, 0});
    o->setName("Obs" + std::to_string(spawnNo_++));
    return o;
}

void ObsManager::SpawnCheckPoint(eng::Vec3 pos, eng::SceneObject* /*parent*/) {
    if (!CheckPoint) return;
    // Sits 50 units further along z than asked: a pos.z of 200 puts it at 250.
    CheckPoint->transform().setPosition(pos + eng::Vec3{0, 0, 50});
    CheckPoint->setActive(true);
}

ringaddon* ObsManager::SpawnRingAddOns(int kind, int health, eng::SceneObject* gate, eng::Collider* gateTrigger) {
    if (kind < 0 || kind >= static_cast<int>(ringAddOns.size())) {
        spdlog::error("add-on kind {} has no template ({} kinds)", kind, ringAddOns.size());
        return nullptr;
    }
    eng::SceneObject* o = spawn(ringAddOns[static_cast<size_t>(kind)], gate);
    ringaddon* addon = o ? o->getComponent<ringaddon>() : nullptr;
    if (!addon) return nullptr;
    addon->ringColl = gateTrigger;
    // The caller gives health in hundreds: 3 becomes 300.
    addon->SetHealth(health * 100);
    return addon;
}

bulletMultiplier* ObsManager::SpawnMultiplier(eng::SceneObject* parent, eng::Vec2 pos) {
    eng::SceneObject* o = spawn(BulletMuliplerObj, parent);
    bulletMultiplier* m = o ? o->getComponent<bulletMultiplier>() : nullptr;
    if (!m) return nullptr;
    // Looks the instance up again in case planeGm is still empty, as it is before start has run.
    m->planeGm = planeGm ? planeGm : planegunmanager::Instance;
    o->transform().setLocalPosition({pos.x, pos.y, 0});
    // The eleventh level is the first with a multiplier: show how it works.
    IngameUI* ui = IngameUI::Instance.get();
    if (ui && ui->levelNoPref == 10 && !multiTutorialPrefab.empty()) spawn(multiTutorialPrefab, o);
    return m;
}

bool ObsManager::writeState(nlohmann::ordered_json& out) const {
    out["spawnNo"] = spawnNo_;
    ENG_STATE(out, isAttackLevel);
    out["checkPointActive"] = CheckPoint && CheckPoint->activeSelf();
    return true;
}
