#pragma once
// The player's plane. So far it holds health, capacity and damage per hit, set from the
// equipped plane's abilities.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class newrocketContrlr;
class gamemanager;
class planegunmanager;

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

    bool hasImmunity = false;
    bool stopPlane = false;
    float speed = -10;  // along its own forward axis; negative travels backwards
    eng::Ref<eng::SceneObject> planeParent, epicExtras;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<gamemanager> gM;

    planeCntrlr();
    void GetAbilities(float Hp, float Capacity, float durability);
    void MovePlane(bool isStartRocket);
    void FadeVol();
    void ReduceHealth();
    void ResetHealth();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;
};
