#include "game/run/newrocketContrlr.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "game/combat/planeCntrlr.h"

newrocketContrlr::newrocketContrlr() {
    operations().add("SetPower", this, &newrocketContrlr::SetPower);
    operations().add("ChangeRocket", this, &newrocketContrlr::ChangeRocket);
}

void newrocketContrlr::GetAbilities(float rocketPower, float startCount, float accuracy, float criticalHit) {
    rocketStartCount = startCount;
    rocketStartPower = static_cast<int>(rocketPower);
    rocketAccuracy = accuracy * 100.0f;
    rocketCriticalHit = criticalHit;
    const float missing = startCount - static_cast<float>(spawnCount);
    if (missing > 0) AddRocket(missing, transform().position(), false, true);
    else if (missing < 0) RemoveRocket(-missing, transform().position());
    SetStartRockeLevel(rocketStartPower);
}

void newrocketContrlr::AddRocket(float Count, eng::Vec3 /*Pos*/, bool isMenu, bool isStart) {
    if (Count > 0) {
        const int n = static_cast<int>(std::ceil(Count));
        for (int i = 0; i < n; ++i) {
            // The plane's capacity only limits the carry formation.
            const bool hasRoom = StartDropRocket || isAttackLevel || !pC || spawnCount < pC->maxCapacity;
            if (!hasRoom) {
                SetMaxCapacity(true);
                continue;
            }
            ++spawnCount;
            if (!isMenu && !isStart) ++currentRocketCountNo;
        }
    }
    SetPower();
}

void newrocketContrlr::RemoveRocket(float Count, eng::Vec3 /*Pos*/) {
    if (Count > 0) {
        const int n = static_cast<int>(std::ceil(Count));
        for (int i = 0; i < n; ++i) {
            // The attack level never loses its last missile.
            if (isAttackLevel ? spawnCount <= 1 : spawnCount <= 0) break;
            --spawnCount;
            --currentRocketCountNo;
        }
    }
    SetPower();
}

void newrocketContrlr::SetStartRockeLevel(int startVal) {
    currentLevel = startVal;
    SetPower();
}

void newrocketContrlr::SetPower() {
    powerLevel = currentLevel * spawnCount;
    currentPowerNo = currentLevelNo * currentRocketCountNo;
}

void newrocketContrlr::SetMaxCapacity(bool on) { reachedMaxCapacity = on; }

void newrocketContrlr::ChangeRocket(int rocketNo) { selectedRocketNo = rocketNo; }

bool newrocketContrlr::writeState(nlohmann::ordered_json& out) const {
    out["spawnCount"] = spawnCount;
    out["currentLevel"] = currentLevel;
    out["currentLevelNo"] = currentLevelNo;
    out["currentRocketCountNo"] = currentRocketCountNo;
    out["powerLevel"] = powerLevel;
    out["currentPowerNo"] = currentPowerNo;
    out["currentRocketVariation"] = currentRocketVariation;
    out["StartDropRocket"] = StartDropRocket;
    out["isDead"] = isDead;
    out["selectedRocketNo"] = selectedRocketNo;
    out["rocketStartPower"] = rocketStartPower;
    out["rocketStartCount"] = rocketStartCount;
    out["rocketAccuracy"] = rocketAccuracy;
    out["rocketCriticalHit"] = rocketCriticalHit;
    out["reachedMaxCapacity"] = reachedMaxCapacity;
    return true;
}

void newrocketContrlr::StartRocket() { stopMovement = false; }

void newrocketContrlr::Dead() {
    isDead = true;
    stopMovement = true;
}
