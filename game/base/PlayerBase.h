#pragma once
// The controller of the home-base scene, so far as the base's buildings need it: the landing
// counter (the building under construction, the bricks laid in it and its cost), the bricks one
// landing and one throw add, the current base of the sequence, the base's name on screen and the
// way back to the missile levels. The brick thrower, the repair and the revenge list come with the
// player-base work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Text;
}
class Base;
class MetaDataSaver;

class PlayerBase : public eng::Component {
    ENG_COMPONENT(PlayerBase)
public:
    PlayerBase();

    // Authored: what a new player's store starts from.
    int prevBaseHealthpref = 85;
    int brickValPref = 1;

    int PlayerBasePartNoPref = 0;
    int PlayerBaseHealthPref = 0;
    int totalBaseHealth = 0;
    int baseLevelNopref = 0;
    int baseBrickVal = 1;
    int brickPartNo = 0;
    int brickBasehealth = 0;
    int brickNoPref = 0;
    int playerBaseNoPref = 0;

    eng::Ref<Base> cLBase;
    eng::Ref<MetaDataSaver> revengeData;
    eng::Ref<eng::SceneObject> currentPart;
    eng::Ref<eng::Text> BaseNameText, BaseLevelText;
    eng::Ref<eng::SceneObject> revengeObj, LoadingPanel;

    void SetBaseName();
    // The revenge list shows while opponents are stored.
    void CheckRevengeObj();
    void DisableRevengeObject();
    // Back to the missile levels.
    void LoadLevel();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    bool leaving_ = false;
};
