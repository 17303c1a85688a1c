#pragma once
// The player's missile swarm. So far it holds the count, level and power values and takes the
// equipped missile's abilities from the armory.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class planeCntrlr;

class newrocketContrlr : public eng::Component {
    ENG_COMPONENT(newrocketContrlr)
public:
    newrocketContrlr();

    int spawnCount = 0;            // visible missiles
    int currentRocketCountNo = 0;  // missiles gained during the run; the start count is not in it
    int currentLevel = 0;
    int currentLevelNo = 0;
    int powerLevel = 0;
    int currentPowerNo = 0;
    int selectedRocketNo = 0;
    int currentRocketVariation = 0;
    int rocketStartPower = 0;
    float rocketStartCount = 0;
    float rocketAccuracy = 0;     // percent
    float rocketCriticalHit = 0;  // percent
    bool reachedMaxCapacity = false;
    bool StartDropRocket = false;
    bool isAttackLevel = false;
    bool isDead = false;
    eng::Ref<planeCntrlr> pC;

    // The equipped missile's abilities, from the armory at scene start and on equip.
    void GetAbilities(float rocketPower, float startCount, float accuracy, float criticalHit);
    void AddRocket(float Count, eng::Vec3 Pos, bool isMenu, bool isStart);
    void RemoveRocket(float Count, eng::Vec3 Pos);
    void SetStartRockeLevel(int startVal);
    void SetPower();
    void SetMaxCapacity(bool on);
    void ChangeRocket(int rocketNo);
    bool stopMovement = true;
    void StartRocket();
    void Dead();

    bool writeState(nlohmann::ordered_json& out) const override;
};
