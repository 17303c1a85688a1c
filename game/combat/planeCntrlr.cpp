#include "game/combat/planeCntrlr.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/planegunmanager.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"

planeCntrlr::planeCntrlr() {
    operations().add("ReduceHealth", this, &planeCntrlr::ReduceHealth);
    operations().add("ResetHealth", this, &planeCntrlr::ResetHealth);
    operations().add("FadeVol", this, &planeCntrlr::FadeVol);
}

void planeCntrlr::update() {
    if (!stopPlane) transform().translate(eng::math::kForward * speed * static_cast<float>(time().deltaTime));
}

void planeCntrlr::MovePlane(bool isStartRocket) {
    if (!gM || !gM->isRocketGame) return;
    stopPlane = true;
    if (!isStartRocket) {
        if (auto* gun = planegunmanager::Instance.get()) gun->StartShooting();
        return;
    }
    // The plane flies off: the swarm starts in the fall.
    eng::tween::moveAxis(transform(), eng::Axis::Z, 15, 2.0, eng::Space::World, {.delay = 0.1});
}

void planeCntrlr::FadeVol() {
    speed = 0;
    transform().setPosition({0, 0, 0});
}

void planeCntrlr::ReduceHealth() {
    if (hasImmunity) return;
    planeHealth -= durablityDamage;
    if (planeHealth <= 0) {
        planeHealth = 0;
        object().setActive(false);
        if (auto* gun = planegunmanager::Instance.get()) gun->canShoot = false;
        if (rC) rC->Dead();
    }
}

void planeCntrlr::ResetHealth() {
    planeHealth = defaultPlaneHealth;
    hasImmunity = true;
}

void planeCntrlr::GetAbilities(float Hp, float Capacity, float durability) {
    planeHealth = Hp;
    maxCapacity = static_cast<int>(Capacity);
    spdlog::info("Durability :{}", durability);
    // Durability is an inverse of the damage per hit; none means there is no damage to derive.
    durablityDamage = durability > 0 ? std::trunc(1.0f / (durability / 1000.0f) * 10.0f) : 0.0f;
    if (!isPlaneRunner) return;
    defaultPlaneHealth = planeHealth;
    halfHealth = 0.5f * planeHealth;
    LowHealth = 0.25f * planeHealth;
}

bool planeCntrlr::writeState(nlohmann::ordered_json& out) const {
    out["planeHealth"] = planeHealth;
    out["defaultPlaneHealth"] = defaultPlaneHealth;
    out["maxCapacity"] = maxCapacity;
    out["durablityDamage"] = durablityDamage;
    out["halfHealth"] = halfHealth;
    out["LowHealth"] = LowHealth;
    out["hasImmunity"] = hasImmunity;
    return true;
}
