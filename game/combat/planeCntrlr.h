#pragma once
// The player's plane. So far it holds health, capacity and damage per hit, set from the
// equipped plane's abilities.
#include "engine/core/Component.h"

class planeCntrlr : public eng::Component {
    ENG_COMPONENT(planeCntrlr)
public:
    bool isPlaneRunner = false;  // this scene shows the plane's health
    float defaultPlaneHealth = 0;
    float halfHealth = 0;
    float LowHealth = 0;
    float planeHealth = 5;  // until the armory sets it
    int maxCapacity = 0;
    float durablityDamage = 0;  // health lost per hit, a whole number

    void GetAbilities(float Hp, float Capacity, float durability);

    bool writeState(nlohmann::ordered_json& out) const override;
};
