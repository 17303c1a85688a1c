#pragma once
// Chooses the level layout from the persisted counters and answers the run's questions about it.
// Laying out the gate groups along the track comes with the gates.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/run/levelmanager.h"

class newrocketContrlr;
class gamemanager;
class IngameUI;

class ringmanager : public eng::Component {
    ENG_COMPONENT(ringmanager)
public:
    ringmanager();

    std::vector<levelmanager> levels, attacklevels;  // set by the scene builder from content
    levelmanager l;
    int rocketLevelNoPref = 0;  // authored start values; the keys override them
    int randomNoPref = 16;
    int attackLevelPref = 0;
    int attackrandomNoPref = 0;
    bool isAttackLevel = false;
    int startSpawnRings = 4;
    int levelNo = 1;
    int layoutIndex = -1;  // which entry `l` is, for reports
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<gamemanager> gM;
    eng::Ref<IngameUI> UI;
    eng::Ref<eng::SceneObject> EndPart;

    void SetPowers();
    void SpawnFirstRocket();
    void StartRocketDrop();
    void SaveParts();
    void EnableNextRing();
    void SetRingIcon();
    void SetRingPos(eng::Vec3 position);
    void SavePrefs(std::string name, int value);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void chooseLayout();
    void layOutTrack();
};
