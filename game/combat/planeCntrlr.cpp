#include "game/combat/planeCntrlr.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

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
    return true;
}
