#pragma once
// The boss of a boss level. So far it answers the plane's calls with the steps of its fight: the
// intro starts, the fight proper starts once the player is granted it, or the level is won without
// one; the intro, the throws and the death sequence come with the boss fight.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class IngameUI;

class Boss : public eng::Component {
    ENG_COMPONENT(Boss)
public:
    Boss();

    eng::Ref<IngameUI> UI;
    bool isIntro = false;  // StartFight was called
    bool isFight = false;  // the fight proper runs
    bool isStopped = false;

    void StartFight();
    void PlayBossFIghtButton();
    void StopBossFight();

    bool writeState(nlohmann::ordered_json& out) const override;
};
