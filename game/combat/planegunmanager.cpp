#include "game/combat/planegunmanager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/present/Recorder.h"

eng::Ref<planegunmanager> planegunmanager::Instance;

planegunmanager::planegunmanager() {
    auto& ops = operations();
    ops.add("AddFireRange", this, &planegunmanager::AddFireRange);
    ops.add("AddFireRate", this, &planegunmanager::AddFireRate);
    ops.add("ReduceFireRate", this, &planegunmanager::ReduceFireRate);
    ops.add("ReduceFireRange", this, &planegunmanager::ReduceFireRange);
    ops.add("StartShooting", this, &planegunmanager::StartShooting);
    ops.add("StopShooting", this, &planegunmanager::StopShooting);
}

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

void planegunmanager::AddFireRate(int val) {
    fireRateLevel += val;
    fireRate = DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel);
    if (fireRate < MaxFireRate) fireRate = MaxFireRate;
}

void planegunmanager::ReduceFireRate(int val) {
    fireRateLevel -= val;
    fireRate = DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel);
    if (fireRate > DefaultFireRate) {
        fireRate = DefaultFireRate;
        fireRateLevel = 0;
    }
}

void planegunmanager::ReduceFireRange(int val) {
    fireRangeLevel -= val;
    fireRange = DefaultFireRange + AddRangeVal * static_cast<float>(fireRangeLevel);
    if (fireRange < DefaultFireRange) {
        fireRange = DefaultFireRange;
        fireRangeLevel = 0;
    }
    AddFireRange(0);  // places the range blocker
}

void planegunmanager::StartShooting() { canShoot = true; }

void planegunmanager::StopShooting() { canShoot = false; }

void planegunmanager::PlayBulletHit(eng::Vec3 position) {
    eng::record(engine(), "particles.play", "bulletHit", {{"x", position.x}, {"y", position.y}, {"z", position.z}});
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
    out["canShoot"] = canShoot;
    return true;
}
