#include "game/combat/planegunmanager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

eng::Ref<planegunmanager> planegunmanager::Instance;

planegunmanager::planegunmanager() { operations().add("AddFireRange", this, &planegunmanager::AddFireRange); }

void planegunmanager::onCreate() { eng::claimInstance(Instance, this); }

void planegunmanager::GetAbilities(float fireRate, float fireRange, float damage, float criticalHit, float Accuracy) {
    bulletCriticalHit = criticalHit;
    DefaultFireRate = 1.0f / fireRate;
    DefaultFireRange = fireRange;
    bulletAccuracy = Accuracy * 100.0f;
    bulletDamage = static_cast<int>(damage);
    this->fireRate = 1.0f / fireRate;
    this->fireRange = fireRange;
    // Gates collected before a re-equip still count on top of the new gun.
    AddFireRange(0);
    this->fireRate = std::max(MaxFireRate, DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel));
}

void planegunmanager::AddFireRange(int val) {
    fireRangeLevel += val;
    fireRange = DefaultFireRange + AddRangeVal * static_cast<float>(fireRangeLevel);
    if (fireRange > MaxFireRange) fireRange = MaxFireRange;
    if (eng::SceneObject* blocker = RangeBlockerObj.get()) {
        eng::Vec3 p = blocker->transform().localPosition();
        p.x = fireRange;
        blocker->transform().setLocalPosition(p);
    }
}

bool planegunmanager::writeState(nlohmann::ordered_json& out) const {
    out["gunNo"] = gunNo;
    out["DefaultFireRate"] = DefaultFireRate;
    out["DefaultFireRange"] = DefaultFireRange;
    out["fireRate"] = fireRate;
    out["fireRange"] = fireRange;
    out["fireRateLevel"] = fireRateLevel;
    out["fireRangeLevel"] = fireRangeLevel;
    out["bulletAccuracy"] = bulletAccuracy;
    out["bulletDamage"] = bulletDamage;
    out["bulletCriticalHit"] = bulletCriticalHit;
    return true;
}
