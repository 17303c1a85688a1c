#pragma once
// The base-attack clock of the home base, so far as the base's attack waves need it: the main
// level index the repair cost grows with, and the wave itself. A base left in danger by the level
// scenes is attacked when the scene opens; the wave strikes once per pending attack (at most 4),
// the first strike 3 s before the second and the others 1.5 s apart. The clock's timing and the
// attack level's clock come with the attack-clock work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Base;
class PlayerBase;

class TimeCalculater : public eng::Component {
    ENG_COMPONENT(TimeCalculater)
public:
    static constexpr int kMostAttacks = 4;

    TimeCalculater();

    int levelNoPref = 0;
    int BaseAttackLeftNoPref = 0;
    int isBaseDangerpref = 0;
    bool FuncCalled = false;
    eng::Ref<Base> cLBase;
    eng::Ref<PlayerBase> pB;

    // Starts the wave of BaseAttackLeftNoPref attacks (one when none is pending).
    void StartAttackWave();
    void WaveStrike();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void saveLeft();
};
