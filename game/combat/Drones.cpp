/*
 * Each frame an armed drone compares its distance to the plane until it first comes into range;
 * from then on startShoot stays set and the timer alone paces the shots. Hits arrive separately
 * through the trigger callback, which picks the damage and passes it to checkHealth for the bar,
 * the reward and the removal. The health bar is borrowed from the gun and hangs under the drone
 * last hit, so each way out of play goes through releaseBar.
 */
#include "game/combat/Drones.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/EconomyManager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/rocketmanager.h"

namespace {
constexpr float kWarningSeconds = 0.5f;
constexpr float kWarningMargin = 10;  // the warning shows this much before the firing distance
}  // namespace

// The registered name has to match the string that warn passes to cancelCalls and callLater.
Drones::Drones() { ENG_OP(operations(), HideDanger); }

void Drones::onCreate() {
    gamemanager* gm = gamemanager::Instance.get();
    if (gm && gm->pC) planeObj = &gm->pC->object();
    planegM = planegunmanager::Instance;
    IngameUI* ui = IngameUI::Instance.get();
    // The gun's rocket manager comes first; the HUD's rocket controller is the fallback. With
    // neither, hits still count but show no text.
    if (planegM && planegM->rM) rM = planegM->rM;
    else if (ui && ui->rC) rM = ui->rC->rocketM;
    if (ui) eM = ui->eM;
    if (canShoot) {
        if (gunObj) gunObj->setActive(true);
        timer = 0;
    }
    // The health held at this point becomes the bar's full mark; later changes to health do not
    // move it.
    defaultHealth = health;
}

// The spawner names the drone after creating it; the gun's one bar tells drones apart by name.
void Drones::start() { Objname = object().name(); }

eng::Vec3 Drones::at(const eng::Ref<eng::SceneObject>& point) const {
    return point ? point->transform().position() : transform().position();
}

void Drones::update() {
    if (!canShoot || isDead) return;
    if (!startShoot) {
        if (!planeObj) return;
        distance = glm::length(planeObj->transform().position() - transform().position());
        // With ShootDistance 10 the warning starts at 20 or nearer. The return leaves the range
        // check to the next frame. Once HideDanger clears showUI, a plane still short of firing
        // range is warned of again.
        if (!showUI && distance <= ShootDistance + kWarningMargin) {
            warn();
            return;
        }
        if (distance > ShootDistance) return;
        startShoot = true;
        // Zero makes the first shot leave in this same update, through the check below.
        timer = 0;
    }
    if (timer <= 0) {
        fire();
        timer = fireRate;
        return;
    }
    timer -= static_cast<float>(time().deltaTime);
    // With fireRate 1 the warning lights about half a second after a shot and goes out at about
    // the time of the next.
    if (timer <= kWarningSeconds && !showUI) warn();
}

void Drones::warn() {
    showUI = true;
    if (dangerUI) dangerUI->setActive(true);
    // Drops a hide still pending from an earlier warning, which would otherwise cut this one
    // short.
    cancelCalls("HideDanger");
    callLater("HideDanger", kWarningSeconds);
}

void Drones::HideDanger() {
    showUI = false;
    if (dangerUI) dangerUI->setActive(false);
}

// Bullets are used in rotation: three of them go 0, 1, 2, 0. An empty slot still uses up its turn,
// so that shot is skipped.
void Drones::fire() {
    if (Bullets.empty()) return;
    if (bulletNo < 0 || bulletNo >= static_cast<int>(Bullets.size())) bulletNo = 0;
    eng::SceneObject* b = Bullets[static_cast<size_t>(bulletNo)].get();
    bulletNo = (bulletNo + 1) % static_cast<int>(Bullets.size());
    if (!b) return;
    b->setActive(true);
    // Once fired it flies on by itself, whatever the drone does.
    b->transform().setParent(nullptr, true);
    b->transform().setPosition(at(BulletParent));
}

// The gun's damage is read at this drone's first damaging hit and kept, so a later change to
// bulletDamage does not reach a drone already hit. A bulletDamage of 2 gives 2 and 4.
void Drones::cacheDamage() {
    if (hasDamageVal) return;
    hasDamageVal = true;
    damage = planegM ? planegM->bulletDamage : 0;
    doubleDamage = 2 * damage;
}

void Drones::onTriggerEnter(eng::SceneObject& other) {
    if (isDead) return;
    if (other.compareTag("bullet")) hitBy(false);
    else if (other.compareTag("multibullet")) hitBy(true);
}

// Only forward-gun bullets roll for accuracy and critical hits, and only they show a damage
// number. A multi-bullet cannot miss and deals the double damage.
void Drones::hitBy(bool multiBullet) {
    planegunmanager* gun = planegM.get();
    if (!multiBullet && gun && !gun->CheckAccuracuy()) {
        if (rM) rM->DisplayInfo("未命中！", {1, 1, 1, 1}, at(infoPos), infoScale);
        return;
    }
    cacheDamage();
    if (multiBullet) {
        dmg = doubleDamage;
    } else if (gun && gun->CheckCritcalHit()) {
        dmg = doubleDamage;
        if (rM) rM->DisplayInfo("暴击!", {0, 1, 0, 1}, at(infoPos), infoScale);
    } else {
        dmg = damage;
    }
    const eng::Vec3 here = transform().position();
    const bool destroyed = checkHealth(static_cast<float>(dmg));
    if (gun) destroyed ? gun->PlayExplodeParticle(here) : gun->PlayHitParticle(here);
    if (!multiBullet && rM) rM->ShowDamageText(dmg, at(damagePos));
}

bool Drones::checkHealth(float val) {
    if (isDead) return false;
    health -= val;
    PlaneHealthShow* bar = planegM ? planegM->pHshow.get() : nullptr;
    if (bar) {
        // isFirst is false until the first hit, so its negation tells the bar to start afresh once
        // for each drone.
        bar->SetDroneFiller(health, defaultHealth, at(healthBarpos), !isFirst, &transform(), Objname);
        isFirst = true;
    }
    if (health > 0) return false;
    // Set before the reward and the hiding, so another trigger in the same frame can neither pay
    // twice nor explode again.
    isDead = true;
    // Must come before the drone is hidden, since the bar is its child. The later onDisable call
    // then finds another parent and returns.
    releaseBar();
    if (eM) eM->AddObsMoney(kDestroyCash, transform().position());
    object().setActive(false);
    return true;
}

void Drones::onDisable() { releaseBar(); }

void Drones::onDestroy() { releaseBar(); }

void Drones::releaseBar() {
    PlaneHealthShow* bar = planegM ? planegM->pHshow.get() : nullptr;
    // Another drone may have taken the bar since; only its present holder may detach and hide it.
    if (!bar || bar->transform().parent() != &transform()) return;
    // The bar is the gun's, one for every drone: it must outlive this one.
    bar->transform().setParent(nullptr, true);
    bar->DisableObj();
}

bool Drones::writeState(nlohmann::ordered_json& out) const {
    out["name"] = object().name();
    ENG_STATE(out, health);
    ENG_STATE(out, defaultHealth);
    ENG_STATE(out, canShoot);
    ENG_STATE(out, startShoot);
    ENG_STATE(out, bulletNo);
    ENG_STATE(out, isDead);
    return true;
}
